#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <new>
#include <stdexcept>

// Every callback that SQLite calls runs its body through one of these guards,
// so no C++ exception crosses into SQLite: std::bad_alloc becomes SQLite's
// out-of-memory result, anything else an SQL error carrying the message.
namespace KivoSql {

// A failure of an SQL function or table with its own message and SQLite code.
class SqlFailure : public std::runtime_error
{
public:
    explicit SqlFailure(const QString& message, int code = SQLITE_ERROR)
        : std::runtime_error(message.toStdString())
        , m_code(code)
    {
    }
    int code() const { return m_code; }

private:
    int m_code;
};

inline QByteArray qualifiedMessage(const char* name, const char* message)
{
    return QByteArray(name) + ": " + message;
}

// Scalar and aggregate callbacks: a failure becomes sqlite3_result_error
// (code 1), so the calling statement fails and returns no row.
template <typename Body>
void guardFunction(sqlite3_context* context, const char* name, Body&& body) noexcept
{
    try {
        body();
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& e) {
        const QByteArray message = qualifiedMessage(name, e.what());
        sqlite3_result_error(context, message.constData(), message.size());
    } catch (...) {
        const QByteArray message = qualifiedMessage(name, "unexpected failure");
        sqlite3_result_error(context, message.constData(), message.size());
    }
}

// Virtual-table callbacks: returns the SQLite code and leaves the message in
// the table's zErrMsg, where SQLite picks it up for the statement.
template <typename Body>
int guardTable(sqlite3_vtab* table, const char* name, Body&& body) noexcept
{
    auto setMessage = [table](const QByteArray& message) {
        sqlite3_free(table->zErrMsg);
        table->zErrMsg = sqlite3_mprintf("%s", message.constData());
    };
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    } catch (const SqlFailure& e) {
        setMessage(qualifiedMessage(name, e.what()));
        return e.code();
    } catch (const std::exception& e) {
        setMessage(qualifiedMessage(name, e.what()));
        return SQLITE_ERROR;
    } catch (...) {
        setMessage(qualifiedMessage(name, "unexpected failure"));
        return SQLITE_ERROR;
    }
}

} // namespace KivoSql

/*
 * Gives each test its own in-memory SQLite database with the extension registered, and turns
 * statement results into plain Qt values. The constructor can also create the metadata tables and
 * a preferredLanguage() SQL function. query() prepares, binds, steps and finalizes in one call and
 * returns code, message and rows, so tests can check failures as easily as results. The helpers at
 * the end parse hex blobs and let gtest print Qt values.
 */
#include "SqlTestConnection.h"

#include "sqlext/KivoSqlExtension.h"
#include "sqlext/Statement.h"

#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Registration comes before the open. Each ":memory:" database belongs to one connection, so tests
// cannot see each other's rows.
Database openTestDatabase()
{
    registerKivoSqlExtension();
    return Database::open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
}

// Tables only, without rows; a test inserts what it needs.
const char* const kMetadataSchema = R"(
    create table translatable_text (key text, language text, text text);
    create table event (event_code integer, event_subcode integer, name text, msg text, id integer,
                        type integer, payload_query text);
    create table metaparameter (parameter_id integer, name text, data_type text, profiled integer);
    create table napi (id integer primary key, type integer, version integer);
    create table param_napi (parameter_id integer, napi_id integer);
    create table virtual_input (id integer, base_id integer, supported_activation text, user_function_id integer);
    create table virtual_output (id integer, base_id integer, supported_activation text, user_function_id integer);
    create table virtual_input__napi (virtual_input_id integer, napi_id integer);
    create table virtual_output__napi (virtual_output_id integer, napi_id integer);
)";

} // namespace

// A query that ran to its end leaves SQLITE_DONE, not SQLITE_OK, so both count as success.
bool QueryResult::ok() const
{
    return code == SQLITE_OK || code == SQLITE_DONE;
}

// For statements that give exactly one row with one column. Any other shape records a test failure
// and returns an invalid QVariant, which avoids indexing a row that is not there.
QVariant QueryResult::value() const
{
    EXPECT_TRUE(ok()) << message.toStdString();
    EXPECT_EQ(rows.size(), 1u);
    if (rows.size() != 1 || rows[0].size() != 1)
        return QVariant();
    return rows[0][0];
}

SqlTestConnection::SqlTestConnection(bool withMetadataTables)
    : m_database(openTestDatabase())
{
    // A bare connection also goes without preferredLanguage(), which is registered further down.
    if (!withMetadataTables)
        return;
    m_database.execute(QString::fromLatin1(kMetadataSchema));
    // The lambda captures nothing, as it must to convert to the C function pointer SQLite takes.
    // Its state comes in through the user data pointer instead.
    auto preferredLanguage = [](sqlite3_context* context, int, sqlite3_value**) {
        const auto* language = static_cast<const QByteArray*>(sqlite3_user_data(context));
        // SQLITE_TRANSIENT makes SQLite copy the text, so a later change of the language cannot
        // touch a result already returned.
        sqlite3_result_text(context, language->constData(), language->size(), SQLITE_TRANSIENT);
    };
    // SQLite keeps the address of m_language, not its value. Each call therefore sees the current
    // language, and the member has to stay at that address while the connection is in use.
    sqlite3_create_function_v2(handle(), "preferredLanguage", 0, SQLITE_UTF8, &m_language, preferredLanguage, nullptr,
                               nullptr, nullptr);
}

void SqlTestConnection::execute(const QString& sql)
{
    m_database.execute(sql);
}

QueryResult SqlTestConnection::query(const QString& sql, const std::vector<QVariant>& parameters)
{
    QueryResult result;
    sqlite3_stmt* statement = nullptr;
    // Kept in a local variable because the prepare call reads from its buffer.
    const QByteArray text = sql.toUtf8();
    result.code = sqlite3_prepare_v2(handle(), text.constData(), text.size(), &statement, nullptr);
    if (result.code != SQLITE_OK) {
        result.message = QString::fromUtf8(sqlite3_errmsg(handle()));
        sqlite3_finalize(statement);
        return result;
    }
    for (size_t i = 0; i < parameters.size(); ++i) {
        const QVariant& p = parameters[i];
        // SQLite numbers parameters from 1.
        const int index = int(i) + 1;
        switch (p.userType()) {
        case QMetaType::QByteArray: {
            const QByteArray bytes = p.toByteArray();
            // A null pointer would bind SQL NULL, so the "" keeps an empty array a zero-length
            // blob. Tests rely on that difference.
            sqlite3_bind_blob(statement, index, bytes.constData() ? bytes.constData() : "", bytes.size(),
                              SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString: {
            const QByteArray utf8 = p.toString().toUtf8();
            sqlite3_bind_text(statement, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
            break;
        }
        // An invalid QVariant, as made by QVariant(), stands for SQL NULL.
        case QMetaType::UnknownType:
            sqlite3_bind_null(statement, index);
            break;
        default:
            sqlite3_bind_int64(statement, index, p.toLongLong());
        }
    }
    // The loop ends on SQLITE_DONE or on an error, and that last code stays in the result. Rows
    // read before an error are kept, which is why failure tests also check that there are none.
    while ((result.code = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                row.emplace_back(qlonglong(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT:
                row.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c))));
                break;
            case SQLITE_BLOB:
                // Copies the bytes, since SQLite's pointer is valid only until the next step. A
                // zero-length blob still becomes a QByteArray value and so differs from NULL.
                row.emplace_back(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, c)),
                                            sqlite3_column_bytes(statement, c)));
                break;
            default:
                // SQL NULL becomes an invalid QVariant, matching the binding above.
                row.emplace_back();
            }
        }
        result.rows.push_back(std::move(row));
    }
    if (result.code != SQLITE_DONE)
        result.message = QString::fromUtf8(sqlite3_errmsg(handle()));
    sqlite3_finalize(statement);
    return result;
}

// Spaces and bars just group the digits for the reader: "01 0001 | 00 0023" becomes six bytes.
QByteArray hexBytes(const char* hex)
{
    QString digits = QString::fromLatin1(hex);
    digits.remove(QRegularExpression(QStringLiteral("[\\s|]")));
    return QByteArray::fromHex(digits.toLatin1());
}

// Prints the text in quotes, so an empty string or trailing spaces show up in a failure message.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << "x'" << bytes.toHex().toStdString() << "'";
}

void PrintTo(const QVariant& value, std::ostream* out)
{
    // Tested first because an invalid value converts to an empty string and would print as
    // nothing.
    if (!value.isValid())
        *out << "NULL";
    else if (value.userType() == QMetaType::QByteArray)
        PrintTo(value.toByteArray(), out);
    else
        *out << value.toString().toStdString();
}

#include "sqlext/Database.h"

#include <sqlite3.h>

#include <utility>

Database::Exception::Exception(int code, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_code(code)
{
}

Database::Database(sqlite3* handle)
    : Database(handle, false)
{
}

Database::Database(sqlite3* handle, bool owned)
    : m_handle(handle)
    , m_owned(owned)
{
}

Database::~Database()
{
    if (m_owned)
        sqlite3_close_v2(m_handle);
}

Database::Database(Database&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
    , m_owned(std::exchange(other.m_owned, false))
{
}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        if (m_owned)
            sqlite3_close_v2(m_handle);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_owned = std::exchange(other.m_owned, false);
    }
    return *this;
}

Database Database::open(const QString& path, int flags)
{
    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    Database db(handle, true);
    if (code != SQLITE_OK) {
        const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory");
        throw Exception(code, QStringLiteral("cannot open %1: %2").arg(path, message));
    }
    sqlite3_extended_result_codes(handle, 1);
    return db;
}

void Database::execute(const QString& sql)
{
    char* message = nullptr;
    const int code = sqlite3_exec(m_handle, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(code));
        sqlite3_free(message);
        throw Exception(code, text);
    }
}

QString Database::errorMessage() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_handle));
}

void Database::check(int code, const QString& what) const
{
    if (code != SQLITE_OK)
        throw Exception(code, QStringLiteral("%1: %2").arg(what, errorMessage()));
}

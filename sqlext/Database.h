#pragma once

#include <QString>

#include <stdexcept>

struct sqlite3;

// Thin RAII wrapper over an SQLite connection. Either non-owning, over a
// handle someone else opened and closes (the calling connection inside an SQL
// function), or owning, made by open(), which closes the handle when it goes.
// Failures throw Database::Exception with SQLite's code and message.
//
// Thread affinity: none of its own; SQLite's serialized mode lets several
// threads use one connection. Move-only.
class Database
{
public:
    class Exception : public std::runtime_error
    {
    public:
        Exception(int code, const QString& message);
        // SQLite's (extended) result code.
        int code() const { return m_code; }

    private:
        int m_code;
    };

    explicit Database(sqlite3* handle);
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens a connection with sqlite3_open_v2 flags and turns on extended
    // result codes, so a malformed blob shows as 267 rather than 11.
    static Database open(const QString& path, int flags);

    sqlite3* handle() const { return m_handle; }
    // Runs SQL text with no parameters and no rows (may hold several statements).
    void execute(const QString& sql);
    // SQLite's latest message for the connection.
    QString errorMessage() const;
    // Throws for code unless it is SQLITE_OK, naming what was being done.
    void check(int code, const QString& what) const;

private:
    Database(sqlite3* handle, bool owned);

    sqlite3* m_handle = nullptr;
    bool m_owned = false;
};

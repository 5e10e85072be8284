#include "KivoCommon/qdx/SqlBinding.h"

#include <sqlite3.h>

namespace KivoQdxSql {

bool bindBlob(sqlite3_stmt* statement, int index, const QByteArray& blob)
{
    // constData() of a null array is "" (not null), so this is a zero-length blob.
    return sqlite3_bind_blob(statement, index, blob.constData(), blob.size(), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(statement, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT) == SQLITE_OK;
}

namespace {

template<typename Values>
bool bindAll(sqlite3_stmt* statement, int firstIndex, const Values& values)
{
    int index = firstIndex;
    for (int64_t value : values) {
        if (sqlite3_bind_int64(statement, index++, value) != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace

bool bindInts(sqlite3_stmt* statement, int firstIndex, std::initializer_list<int64_t> values)
{
    return bindAll(statement, firstIndex, values);
}

bool bindIntList(sqlite3_stmt* statement, int firstIndex, const std::vector<int64_t>& values)
{
    return bindAll(statement, firstIndex, values);
}

} // namespace KivoQdxSql

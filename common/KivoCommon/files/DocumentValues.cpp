/*
 * Converts between QVariant and SQLite's storage classes, and column names to dictionary keys. A
 * round trip keeps the value's storage class but not always its C++ type: a bool comes back as an
 * int, and a 64-bit integer loses its high half.
 */
#include "KivoCommon/files/DocumentValues.h"

#include "sqlext/Statement.h"

#include <sqlite3.h>

#include <limits>

namespace DocumentValues {

void bind(Statement& statement, int index, const QVariant& value)
{
    switch (int(value.type())) {
    case QMetaType::Bool:
    case QMetaType::Int:
        statement.bindInt64(index, value.toInt());
        return;
    case QMetaType::UInt:
        statement.bindInt64(index, int64_t(value.toUInt()));
        return;
    case QMetaType::LongLong:
        statement.bindInt64(index, value.toLongLong());
        return;
    case QMetaType::ULongLong: {
        const quint64 unsignedValue = value.toULongLong();
        // 2^63 - 1 is still bound as an integer; 2^63 no longer fits and becomes a double, which
        // may round it and is read back as a double.
        if (unsignedValue <= quint64(std::numeric_limits<int64_t>::max()))
            statement.bindInt64(index, int64_t(unsignedValue));
        else
            sqlite3_bind_double(statement.handle(), index, double(unsignedValue));
        return;
    }
    case QMetaType::Double:
        sqlite3_bind_double(statement.handle(), index, value.toDouble());
        return;
    case QMetaType::QString:
        statement.bindText(index, value.toString());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // A null array is swapped for an empty one that is not null, to keep it apart from the
        // NULL of an absent value.
        statement.bindBlob(index, bytes.isNull() ? QByteArray("", 0) : bytes);
        return;
    }
    default:
        statement.bindNull(index);
        return;
    }
}

QVariant read(const Statement& statement, int column)
{
    switch (statement.columnType(column)) {
    case SQLITE_INTEGER:
        // A uint of 4294967295 is stored as that number and comes back as -1; a caller that wants
        // it unsigned must cast the int back.
        return QVariant(int(uint32_t(uint64_t(statement.columnInt64(column)))));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement.handle(), column));
    case SQLITE_TEXT:
        return QVariant(statement.columnText(column));
    case SQLITE_BLOB:
        return QVariant(statement.columnBlob(column));
    default:
        return QVariant();
    }
}

QString camelCase(QString name)
{
    if (name.startsWith(QLatin1Char('_')))
        return name;
    // Each pass replaces an underscore and the character after it by that character in upper case,
    // so the name shrinks and the loop ends: "hw_version_min", "hwVersion_min", "hwVersionMin".
    // The bound on at + 1 leaves a trailing underscore alone.
    for (int at = name.indexOf(QLatin1Char('_'), 1); at > 0 && at + 1 < name.size();
         at = name.indexOf(QLatin1Char('_'), 1)) {
        name.replace(at, 2, name.at(at + 1).toUpper());
    }
    return name;
}

} // namespace DocumentValues

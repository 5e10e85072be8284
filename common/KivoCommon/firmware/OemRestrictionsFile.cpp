#include "KivoCommon/firmware/OemRestrictionsFile.h"

#include "KivoCommon/files/DocumentValues.h"
#include "sqlext/Database.h"
#include "sqlext/Statement.h"

OemRestrictionsFile::OemRestrictionsFile(const QString& path)
    : KivoSQL(path)
{
}

bool OemRestrictionsFile::texts(const QString& sql, const QStringList& parameters, QStringList& values)
{
    sqlite3* db = connection();
    if (!isValid() || !db)
        return false;
    try {
        Statement statement(db, sql.toUtf8(), Statement::Reprepare::Never);
        if (statement.isEmpty() || !statement.isReadOnly() || statement.columnCount() < 1
            || statement.parameterCount() != parameters.size())
            return false;
        for (int i = 0; i < parameters.size(); ++i)
            statement.bindText(i + 1, parameters.at(i));
        QStringList read;
        while (statement.step())
            read << DocumentValues::read(statement, 0).toString();
        values = read;
        return true;
    } catch (const Database::Exception&) {
        return false;
    }
}

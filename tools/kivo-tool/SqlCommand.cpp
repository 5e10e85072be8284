// kivo-tool sql: one SELECT over a database with the program's SQL extension.
//   sql <sqlite file or :memory:> "<select ...>"
// The file is opened read-only, and a statement that would write anything
// (VACUUM INTO, a PRAGMA that sets) is refused as a usage error. Rows go to stdout, one per line, values
// separated by tabs: NULL as NULL, blobs as x'hex'. A failing statement
// prints SQLite's message and code on stderr and exits with 1.
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "sqlext/Database.h"
#include "sqlext/KivoSqlExtension.h"
#include "sqlext/Statement.h"

#include <QStringList>

#include <sqlite3.h>

#include <cstdio>

namespace {

QString valueText(const Statement& statement, int column)
{
    switch (statement.columnType(column)) {
    case SQLITE_NULL:
        return QStringLiteral("NULL");
    case SQLITE_BLOB:
        return QStringLiteral("x'%1'").arg(QString::fromLatin1(statement.columnBlob(column).toHex()));
    default:
        return statement.columnText(column);
    }
}

int run(const QStringList& args, QTextStream& out)
{
    const QString path = ToolArgs::at(args, 0, "database (a file or :memory:)");
    const QString sql = ToolArgs::at(args, 1, "SQL statement");
    if (args.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(2)));

    if (path != QLatin1String(":memory:"))
        ToolArgs::regularFile(path);
    registerKivoSqlExtension();
    try {
        const int flags = SQLITE_OPEN_READONLY | (path == QLatin1String(":memory:") ? SQLITE_OPEN_MEMORY : 0);
        const Database db = Database::open(path, flags);
        Statement statement(db, sql);
        if (statement.isEmpty())
            throw ToolUsageError(QStringLiteral("no SQL statement given"));
        if (!Statement(db.handle(), statement.tail()).isEmpty())
            throw ToolUsageError(QStringLiteral("give exactly one SQL statement"));
        // Read-only opening does not stop every write: VACUUM INTO makes a new file.
        if (!statement.isReadOnly())
            throw ToolUsageError(QStringLiteral("only statements that read are run"));
        while (statement.step()) {
            QStringList values;
            for (int c = 0; c < statement.columnCount(); ++c)
                values << valueText(statement, c);
            out << values.join(QLatin1Char('\t')) << "\n";
        }
    } catch (const Database::Exception& e) {
        out.flush();
        ToolConsole::printError(QStringLiteral("sql"),
                                QStringLiteral("%1 (code %2)").arg(QString::fromStdString(e.what())).arg(e.code()));
        return 1;
    }
    return 0;
}

const char* const kHelp = R"help(One SELECT over a database, with the program's SQL extension.
  <sqlite file or :memory:> "<select ...>"
      the file is opened read-only; rows go to stdout, one per line, values
      separated by tabs: NULL as NULL, blobs as x'hex'. A failing statement
      prints SQLite's message and code and exits 1.
Example:
  kivo-tool sql :memory: "select * from napi_versions(x'0101010105')"
)help";

const ToolCommandRegistration registration({
    QStringLiteral("sql"),
    QStringLiteral("sql <sqlite file or :memory:> \"<select ...>\"   (read-only, with the SQL extension)"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace

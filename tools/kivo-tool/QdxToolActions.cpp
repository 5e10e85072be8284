#include "QdxToolActions.h"

#include "ToolConsole.h"

#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/ProgramFolder.h"

#include <QFileInfo>
#include <QLocale>

int runQdxToolAction(const char* group, const std::vector<QdxToolAction>& actions, const QStringList& arguments,
                     QTextStream& out)
{
    QStringList args = arguments;
    QString database;
    if (!args.isEmpty() && args.first() == QLatin1String("--db")) {
        // Absolute before anything can change the current directory.
        database = QFileInfo(ToolArgs::at(args, 1, "database file")).absoluteFilePath();
        args = args.mid(2);
    }
    QStringList names;
    for (const QdxToolAction& action : actions)
        names.append(QLatin1String(action.name));
    const QString wanted =
        ToolArgs::at(args, 0, QStringLiteral("action (%1)").arg(names.join(QStringLiteral(", "))).toUtf8().constData());
    const QdxToolAction* chosen = nullptr;
    for (const QdxToolAction& action : actions)
        if (wanted == QLatin1String(action.name))
            chosen = &action;
    if (!chosen)
        throw ToolUsageError(QStringLiteral("unknown action: %1").arg(wanted));
    const QStringList rest = args.mid(1);
    if (rest.size() > chosen->maxArguments)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(rest.at(chosen->maxArguments)));

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    KivoQDX qdx(database.isEmpty() ? qdxProgramCopyPath() : database);
    if (!qdx.isOpen()) {
        ToolConsole::printError(QLatin1String(group),
                                QStringLiteral("cannot open the metadata database %1").arg(qdx.databasePath()));
        return 1;
    }
    return chosen->handler(qdx, rest, out);
}

uint32_t toolNumber(const QStringList& args, int index, const char* what, uint32_t maximum)
{
    const QString text = ToolArgs::at(args, index, what);
    bool ok = false;
    const uint32_t value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                                       : text.toUInt(&ok, 10);
    if (!ok || value > maximum)
        throw ToolUsageError(QStringLiteral("not a %1: %2").arg(QLatin1String(what), text));
    return value;
}

// kivo-tool: exercises each layer of the program by hand.
//   kivo-tool [-v|--verbose] <group> <arguments...>
// Results go to stdout, one per line; errors to stderr, one line each; the exit
// codes are those of ToolCommand.h. "kivo-tool <group> --help" (or -h) explains
// that group on stdout and exits 0, "kivo-tool <group> <action> ... --help" that
// action; "kivo-tool --version" prints the version.
#include "ToolCommand.h"
#include "ToolConsole.h"
#include "ToolHelp.h"

#include "KivoCommon/BluezProbeWarningFilter.h"
#include "KivoCommon/qdx/Translators.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <exception>

namespace {

bool isHelpOption(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

} // namespace

int main(int argc, char** argv)
{
    Kivo::installBluezProbeWarningFilter();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kivo"));
    QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KIVO_TOOL_VERSION));
    // As the program does: the texts of the i18n folder beside it, for the
    // "language" setting, before any text is looked up.
    installTranslators();

    QTextStream out(stdout);
    QStringList args = QCoreApplication::arguments().mid(1);
    ToolConsole::install(ToolConsole::takeVerbose(args));
    if (args.isEmpty() || isHelpOption(args.first()) || args.first() == QLatin1String("help")) {
        if (args.isEmpty()) {
            QTextStream err(stderr);
            ToolHelp::printOverview(err);
            return 2;
        }
        ToolHelp::printOverview(out);
        return 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out << "kivo-tool " << QCoreApplication::applicationVersion() << "\n";
        return 0;
    }
    const ToolCommand* command = ToolCommandRegistry::find(args.first());
    if (!command) {
        ToolConsole::printError(QString(),
                                QStringLiteral("unknown command: %1 (kivo-tool --help lists them)").arg(args.first()));
        return 2;
    }
    if (args.size() > 1 && isHelpOption(args.at(1))) {
        ToolHelp::printGroup(out, *command);
        return 0;
    }
    // "<group> <action> ... --help": that action's help, or the group's when
    // no form names it.
    if (args.size() > 2 && std::any_of(args.begin() + 2, args.end(), isHelpOption)) {
        if (!ToolHelp::printAction(out, *command, args.at(1)))
            ToolHelp::printGroup(out, *command);
        return 0;
    }
    int code = 1;
    try {
        code = command->run(args.mid(1), out);
    } catch (const ToolUsageError& e) {
        out.flush();
        ToolConsole::printError(command->name, QString::fromStdString(e.what()));
        return 2;
    } catch (const std::exception& e) {
        // ToolFailure, or a failure a layer threw: the work failed.
        out.flush();
        ToolConsole::printError(command->name, QString::fromStdString(e.what()));
        return 1;
    }
    out.flush();
    return code;
}

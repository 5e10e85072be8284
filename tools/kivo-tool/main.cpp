// kivo-tool: exercises each layer of the program by hand.
//   kivo-tool <group> <arguments...>
// Results go to stdout, one per line; a bad argument gives one line on stderr
// and exit code 2. "kivo-tool <group> --help" (or -h) prints that group's usage
// on stdout and exits 0.
#include "ToolCommand.h"

#include "KivoCommon/BluezProbeWarningFilter.h"
#include "KivoCommon/qdx/Translators.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

void printUsage(QTextStream& err)
{
    std::vector<const ToolCommand*> commands;
    for (const ToolCommand& command : ToolCommandRegistry::commands())
        commands.push_back(&command);
    std::sort(commands.begin(), commands.end(),
              [](const ToolCommand* a, const ToolCommand* b) { return a->name < b->name; });
    err << "usage: kivo-tool <command> <arguments...>\n";
    for (const ToolCommand* command : commands)
        for (const QString& line : command->usage.split(QLatin1Char('\n')))
            err << "  kivo-tool " << line << "\n";
}

bool isHelpOption(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

// One command group's usage, for "kivo-tool <group> --help".
void printGroupUsage(QTextStream& out, const ToolCommand& command)
{
    out << "usage: kivo-tool " << command.name << " <arguments...>\n";
    for (const QString& line : command.usage.split(QLatin1Char('\n')))
        out << "  kivo-tool " << line << "\n";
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
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || isHelpOption(args.first()) || args.first() == QLatin1String("help")) {
        printUsage(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    const ToolCommand* command = ToolCommandRegistry::find(args.first());
    if (!command) {
        err << "kivo-tool: unknown command: " << args.first() << "\n";
        return 2;
    }
    if (args.size() > 1 && isHelpOption(args.at(1))) {
        printGroupUsage(out, *command);
        return 0;
    }
    try {
        const int code = command->run(args.mid(1), out);
        out.flush();
        return code;
    } catch (const ToolUsageError& e) {
        out.flush();
        err << "kivo-tool " << command->name << ": " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        out.flush();
        err << "kivo-tool " << command->name << ": " << e.what() << "\n";
        return 2;
    }
}

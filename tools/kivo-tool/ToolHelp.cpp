#include "ToolHelp.h"

#include "ToolCommand.h"

#include "KivoCommon/logging/LogFileSet.h"
#include "simulator/ChairRadioSpec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace ToolHelp {
namespace {

// What the groups that take a NAPI table say of it (NapiTableData.h).
const char* const kNapiTableHelp =
    "A <napi table hex> is a chair's NAPI table as hex bytes (blanks and colons\n"
    "allowed; quote it as one argument): the format byte 01, the number of vectors,\n"
    "then each vector as its entry count n and n pairs of NAPI name and version\n"
    "byte. \"kivo-tool napi vectors\" lists the vectors of the market releases; a\n"
    "table of one of them is 01 01 followed by that vector.\n";

// The sample image next to the build's tool (<build>/samples/sample.kci).
QString samplePath()
{
    const QFileInfo sample(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../samples/sample.kci")));
    return sample.exists() ? QDir::cleanPath(sample.absoluteFilePath()) : QStringLiteral("<build>/samples/sample.kci");
}

void printCommon(QTextStream& out)
{
    out << "\n"
           "Every group:\n"
           "  -v, --verbose  also the program's own log lines (debug included) on stderr\n"
           "  --kit simulated|bluez\n"
           "                 the radio of the groups that talk to a chair (bt, chair, engine,\n"
           "                 diagnostics, registers, rename, store): the simulated one with the\n"
           "                 sample chair, or the machine's through BlueZ; default the setting\n"
           "                 \"Bluetooth/Kit\", else simulated\n"
           "  exit code 0: done; 1: the work failed (a file, a chair, a task); 2: a wrong\n"
           "  command line or a value the command cannot take. Results go to stdout,\n"
           "  errors and progress to stderr.\n"
           "Files:\n"
        << "  settings  " << QSettings().fileName() << "\n"
        << "  logs      " << Kivo::LogFileSet::defaultFolder() << "\n"
        << "  exports   " << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        << " (log bundles; saved images go where --save says)\n";
}

// Whether the text names the action as a form: "store", "store|restore",
// "clear-store|clear-log <address>", "..., migrate <file.kci>".
QRegularExpression actionForm(const QString& action)
{
    return QRegularExpression(QStringLiteral("(^|[\\s,|])%1($|[\\s,|])").arg(QRegularExpression::escape(action)));
}

bool namesAction(const QString& text, const QString& action)
{
    return actionForm(action).match(text).hasMatch();
}

// The entries of a help text that name the action. An entry is a run of
// lines indented by two (the forms it explains), then the lines indented
// further (the explanation).
QStringList actionEntries(const QString& help, const QString& action)
{
    QStringList entries;
    QStringList heads;
    QStringList body;
    const auto close = [&] {
        // Lines without an explanation (examples) count one by one.
        if (body.isEmpty())
            heads = heads.filter(actionForm(action));
        if (!heads.isEmpty() && namesAction(heads.join(QLatin1Char(' ')), action))
            entries << (heads + body).join(QLatin1Char('\n'));
        heads.clear();
        body.clear();
    };
    for (const QString& line : help.split(QLatin1Char('\n'))) {
        const bool head = line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   "));
        const bool deeper = line.startsWith(QLatin1String("   "));
        if (head && !body.isEmpty())
            close();
        if (head)
            heads << line;
        else if (deeper && !heads.isEmpty())
            body << line;
        else
            close();
    }
    close();
    return entries;
}

} // namespace

QString expanded(const QString& text)
{
    QString result = text;
    result.replace(QLatin1String("%CHAIR%"), KivoChairSim::ChairRadioSpec::defaultAddress().toString());
    result.replace(QLatin1String("%SAMPLE%"), samplePath());
    result.replace(QLatin1String("%NAPITABLE%\n"), QLatin1String(kNapiTableHelp));
    return result;
}

void printOverview(QTextStream& out)
{
    std::vector<const ToolCommand*> commands;
    for (const ToolCommand& command : ToolCommandRegistry::commands())
        commands.push_back(&command);
    std::sort(commands.begin(), commands.end(),
              [](const ToolCommand* a, const ToolCommand* b) { return a->name < b->name; });
    out << "usage: kivo-tool [-v|--verbose] <command> <arguments...>\n";
    for (const ToolCommand* command : commands)
        for (const QString& line : command->usage.split(QLatin1Char('\n')))
            out << "  kivo-tool " << line << "\n";
    out << "\n"
           "kivo-tool <command> --help explains a command; kivo-tool --version prints the version.\n"
           "For example: kivo-tool engine read "
        << KivoChairSim::ChairRadioSpec::defaultAddress().toString()
        << " (the simulated chair's program, read as the program reads it)\n";
    printCommon(out);
}

void printGroup(QTextStream& out, const ToolCommand& command)
{
    out << "usage: kivo-tool " << command.name << " <arguments...>\n";
    for (const QString& line : command.usage.split(QLatin1Char('\n')))
        out << "  kivo-tool " << line << "\n";
    if (!command.help.isEmpty()) {
        out << "\n" << expanded(command.help);
        if (!command.help.endsWith(QLatin1Char('\n')))
            out << "\n";
    }
    if (command.details) {
        const QString details = command.details();
        out << "\n" << details;
        if (!details.endsWith(QLatin1Char('\n')))
            out << "\n";
    }
    printCommon(out);
}

bool printAction(QTextStream& out, const ToolCommand& command, const QString& action)
{
    QStringList forms;
    for (const QString& line : command.usage.split(QLatin1Char('\n')))
        if (namesAction(line.section(QLatin1Char(' '), 1, 1), action))
            forms << line;
    if (forms.isEmpty())
        return false;
    out << "usage:\n";
    for (const QString& line : forms)
        out << "  kivo-tool " << line << "\n";
    const QStringList entries = actionEntries(expanded(command.help), action);
    if (!entries.isEmpty())
        out << "\n" << entries.join(QLatin1Char('\n')) << "\n";
    out << "\nkivo-tool " << command.name << " --help explains every action of the group.\n";
    printCommon(out);
    return true;
}

} // namespace ToolHelp

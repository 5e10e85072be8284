// kivo-tool engine substitute, channel-add, channel-delete and migrate: the
// engine's document edit tasks on a configuration image, as the program runs
// them, the result saved to another file (EngineCommand.cpp's help text says
// what each takes).
#include "EngineDocumentCommands.h"
#include "EngineEditCommand.h"
#include "EngineMachine.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/system/System.h"
#include "DocumentKeyOverride.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QTemporaryDir>

#include <map>
#include <optional>

namespace {

// Applies one of four edits to a configuration image and writes the result to another file. parse
// checks the arguments and converts most of them to numbers on the tool's thread; runEngineEdit
// then copies the input to a scratch folder and has the engine open that copy. When the open has
// finished, edit makes the change on the engine thread, and the document is written to the output
// only if edit returned true. A channel deletion first turns the section and its prefix or sort
// order into a tree node, since the engine deletes by node.
struct EditOptions
{
    QString form;
    // The input image comes first. The second is a language table, a channel type or a section,
    // depending on the form; migrate has none.
    QStringList positional;
    QString out;
    QString key;
    int level = Enums::AccessLevel_OEM;
    std::map<QString, QString> named; // --language, --module, --prefix, --sort-order, --to
    // Checked on the tool's thread before the engine runs (a usage error
    // thrown on the engine thread would not reach the user).
    uint channelType = 0;
    // Stays 0 when --module is not given, and is passed to the engine as it is.
    uint moduleKey = 0;
    int section = 0;
    // 0 marks the module section, which is found by sortOrder; any other value is looked up
    // together with prefix.
    uint32_t marker = 0;
    uint8_t prefix = 0;
    uint sortOrder = 0;
};

// Serves as the list of known forms as well as of their options: isEngineEditForm tests its keys.
// A new form needs an entry here and its own branch in parse and edit.
const std::map<QString, QStringList>& formOptions()
{
    static const std::map<QString, QStringList> options = {
        {QStringLiteral("substitute"), {QStringLiteral("--language")}},
        {QStringLiteral("channel-add"), {QStringLiteral("--module")}},
        {QStringLiteral("channel-delete"), {QStringLiteral("--prefix"), QStringLiteral("--sort-order")}},
        {QStringLiteral("migrate"), {QStringLiteral("--to")}},
    };
    return options;
}

// Declared early because parse uses these helpers, which are defined below it.
QString required(const EditOptions& options, const char* name);
uint channelType(const QString& text);
struct Section
{
    int displayType;
    uint32_t marker; // 0 for the module section
};
Section sectionOf(const QString& text);

EditOptions parse(const QStringList& args)
{
    EditOptions options;
    options.form = args.at(0);
    // std::map::at throws for an unknown key, so the form must have passed isEngineEditForm
    // before.
    const QStringList& own = formOptions().at(options.form);
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--out")) {
            options.out = ToolArgs::at(args, ++i, "file of --out");
        } else if (arg == QLatin1String("--key")) {
            options.key = ToolArgs::at(args, ++i, "value of --key");
            DocumentKeyOverride::checkShape(options.key);
        } else if (arg == QLatin1String("--level")) {
            options.level = int(ToolArgs::number(ToolArgs::at(args, ++i, "value of --level"), "access level", 0, 64));
        } else if (own.contains(arg)) {
            // Only options of the current form get here; one of another form falls to the next
            // branch. If an option is repeated, the last value wins.
            options.named[arg] = ToolArgs::at(args, ++i, "value of the option");
        } else if (arg.startsWith(QLatin1String("--"))) {
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
        } else {
            options.positional << arg;
        }
    }
    // migrate takes only the image, the other forms one more argument.
    const int wanted = options.form == QLatin1String("migrate") ? 1 : 2;
    if (options.positional.size() != wanted)
        throw ToolUsageError(QStringLiteral("engine %1 takes %2 file or value argument(s)").arg(options.form).arg(wanted));
    if (options.out.isEmpty())
        throw ToolUsageError(QStringLiteral("engine %1 needs --out <file.kci>").arg(options.form));
    const bool substitute = options.form == QLatin1String("substitute");
    // Only substitute has two input files. For channel-add and channel-delete the second argument
    // is a name or number, so just the first is compared with the output.
    ToolArgs::distinctOutput(options.out, substitute ? options.positional : options.positional.mid(0, 1));
    if (substitute) {
        // Called only for its usage error; edit fetches the value again later.
        required(options, "--language");
    } else if (options.form == QLatin1String("channel-add")) {
        options.channelType = channelType(options.positional.at(1));
        const auto module = options.named.find(QStringLiteral("--module"));
        if (module != options.named.end())
            options.moduleKey = uint(ToolArgs::number(module->second, "module key", 0, 255));
    } else if (options.form == QLatin1String("channel-delete")) {
        const Section section = sectionOf(options.positional.at(1));
        options.section = section.displayType;
        options.marker = section.marker;
        // The section decides which option is needed: "module" has marker 0 and takes
        // --sort-order, while "motion" has a marker and takes --prefix.
        if (section.marker == 0)
            options.sortOrder =
                uint(ToolArgs::number(required(options, "--sort-order"), "module sort order", 0, 0x7FFFFFFF));
        else
            options.prefix = uint8_t(ToolArgs::number(required(options, "--prefix"), "channel prefix", 1, 255));
    } else {
        required(options, "--to");
    }
    return options;
}

// Looks up an option that the form cannot do without. Present but empty counts as given, since
// only a missing entry throws.
QString required(const EditOptions& options, const char* name)
{
    const auto found = options.named.find(QLatin1String(name));
    if (found == options.named.end())
        throw ToolUsageError(QStringLiteral("engine %1 needs %2").arg(options.form, QLatin1String(name)));
    return found->second;
}

// A channel type by its name in CommonDefs (Motion, ZOR7xxModule, ...) or its number.
uint channelType(const QString& text)
{
    const QMetaEnum types = QMetaEnum::fromType<CommonDefs::AddRemoveChannelType>();
    // keyToValue returns -1 for an unknown key, which could also be a real value, so the flag
    // decides.
    bool named = false;
    const int value = types.keyToValue(text.toLatin1().constData(), &named);
    // The key LAST_CHANNEL_FIRST_MODULE is not accepted as a type; it goes on to the number parse
    // like any unknown name.
    if (named && value != CommonDefs::LAST_CHANNEL_FIRST_MODULE)
        return uint(value);
    const qint64 number = ToolArgs::number(text, "channel type (a name such as Motion, or its number)", 1, 0x7FFFFFFF);
    return uint(number);
}

// The lookup ignores case, so "Motion" finds "motion". The display type and marker it returns are
// what channelNode later searches with.
Section sectionOf(const QString& text)
{
    static const std::map<QString, Section> sections = {
        {QStringLiteral("motion"), {CommonDefs::TreeNodeDisplayType_Motion, 0x80002B}},
        {QStringLiteral("trigger-angle"), {CommonDefs::TreeNodeDisplayType_TriggerAngle, 0x800035}},
        {QStringLiteral("position"), {CommonDefs::TreeNodeDisplayType_Position, 0x800036}},
        {QStringLiteral("chair-angle"), {CommonDefs::TreeNodeDisplayType_ChairAngle, 0x800037}},
        {QStringLiteral("module"), {CommonDefs::TreeNodeDisplayType_Module, 0}},
    };
    const auto found = sections.find(text.toLower());
    if (found == sections.end())
        throw ToolUsageError(
            QStringLiteral("not a section (motion, trigger-angle, position, chair-angle or module): %1").arg(text));
    return found->second;
}

// The tree node of the section that holds the marker at the prefix; 0 for none.
unsigned channelNode(const Kivo::ParameterSet& set, const Section& section, uint8_t prefix)
{
    const std::shared_ptr<Kivo::Parameter> marker = set.findParameter(Kivo::PId(section.marker, prefix, false));
    // Climbs from the marker's own node towards the root until a node has the section's display
    // type. A missing marker parameter starts the loop at null, and a node without data ends it;
    // both give 0.
    for (const Kivo::TreeNodeSource* node = marker ? marker->treeNodeSource() : nullptr; node && node->data();
         node = node->parent()) {
        if (node->data()->displayType() == section.displayType)
            return node->uid();
    }
    return 0;
}

// The module node shown for the module of that sort order; 0 for none.
unsigned moduleNode(const Kivo::TreeNodeSource* node, int sortOrder)
{
    // Covers a tree without a root as well as an empty child pointer.
    if (!node)
        return 0;
    // Two uids are in play: the one in the node's data is compared with the sort order, and the
    // node's own uid is returned.
    if (node->data() && node->data()->displayType() == CommonDefs::TreeNodeDisplayType_Module
        && node->data()->uid() == sortOrder)
        return node->uid();
    // Searches depth first and stops at the first match. Since 0 means none, a child's result can
    // be tested directly.
    for (const auto& child : node->children()) {
        if (const unsigned found = moduleNode(child.get(), sortOrder))
            return found;
    }
    return 0;
}

// The edit on the opened document; false (with a line on stderr) when it did not happen.
bool edit(KivoEngine& engine, uint handle, const EditOptions& options, QTextStream& out)
{
    const std::shared_ptr<Kivo::ParameterSet> set = engine.parameterSet(handle);
    if (!set) {
        ToolConsole::printError(QStringLiteral("engine"), QStringLiteral("the image holds no program"));
        return false;
    }
    const QString& form = options.form;
    // Prints the engine's stored error and returns false, so a branch can report and leave in one
    // return statement.
    const auto failed = [&engine](const QString& what) {
        printEngineFailure(what, engine.taskErrorCode(), engine.taskErrorData(), engine.taskErrorString());
        return false;
    };
    if (form == QLatin1String("substitute")) {
        const QString table = options.positional.at(1);
        // The mapping has to be loaded before substituteStrings below, which is given only the
        // document.
        if (!engine.setSubstitutionMapping(table, required(options, "--language"), false)) {
            ToolConsole::printError(QStringLiteral("engine"), QStringLiteral("cannot load the language table %1").arg(table));
            return false;
        }
        engine.substituteStrings(size_t(handle), false);
        // The right side runs only when the task did not succeed, so the error is printed just in
        // that case.
        return engine.taskSucceeded() || failed(QStringLiteral("the substitution failed"));
    }
    if (form == QLatin1String("channel-add")) {
        engine.addChannel(handle, options.channelType, options.moduleKey, false);
        if (engine.taskFailed())
            return failed(QStringLiteral("no channel added"));
        const uint uid = engine.taskResult().toUInt();
        // The task can end without an error and still add nothing; a uid of 0, which is also what
        // an unconvertible result gives, shows that.
        if (uid == 0) {
            ToolConsole::printError(QStringLiteral("engine"),
                                    QStringLiteral("no channel added: the program has no room for it or does not take it"));
            return false;
        }
        // The bare number is the only thing this branch writes to out; the sentence about it goes
        // through ToolConsole.
        out << uid << "\n";
        out.flush();
        ToolConsole::printLine(QStringLiteral("added a channel, uid to select %1").arg(uid));
        return true;
    }
    if (form == QLatin1String("channel-delete")) {
        const Section section{options.section, options.marker};
        // Kept across the deletion, so the same tree can be asked afterwards whether the node has
        // gone.
        const std::shared_ptr<Kivo::TreeSource> tree = set->treeSource();
        const uint sortOrder = options.sortOrder;
        // A module is searched from the tree's root by sort order, any other section from its
        // marker upwards. A program without a tree gives 0 for a module.
        const unsigned node = section.marker == 0 ? (tree ? moduleNode(tree->root(), int(sortOrder)) : 0)
                                                  : channelNode(*set, section, options.prefix);
        if (node == 0) {
            ToolConsole::printError(QStringLiteral("engine"), QStringLiteral("the program has no such channel"));
            return false;
        }
        engine.deleteChannel(handle, section.displayType, node, sortOrder, false);
        if (engine.taskFailed())
            return failed(QStringLiteral("no channel deleted"));
        // The task state alone is not taken as proof: if the node's uid is still found in the
        // tree, the command fails.
        if (tree && tree->nodeByUid(node)) {
            ToolConsole::printError(QStringLiteral("engine"), QStringLiteral("the channel was not deleted"));
            return false;
        }
        ToolConsole::printLine(QStringLiteral("deleted the channel, uid to select %1").arg(engine.taskResult().toUInt()));
        return true;
    }
    // migrate
    const QString target = required(options, "--to");
    // A false result has two meanings. With a task error the migration failed; without one, no
    // migration to the target applied.
    if (!engine.migrateConfiguration(size_t(handle), target, KivoEngine::MigrationType::CLI)) {
        if (engine.taskFailed())
            return failed(QStringLiteral("the migration failed"));
        ToolConsole::printError(QStringLiteral("engine"),
                                QStringLiteral("no migration to %1 applies to this program at this level").arg(target));
        return false;
    }
    ToolConsole::printLine(QStringLiteral("migrated to %1").arg(target));
    return true;
}

} // namespace

bool isEngineEditForm(const QString& form)
{
    // Looks only at the name. Whether the remaining arguments fit is left to parse.
    return formOptions().count(form) != 0;
}

int runEngineEdit(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const EditOptions options = parse(args);
    const DocumentKeyOverride key(options.key);
    // Set on the shared instance before the engine is started, so the level is in place when the
    // image is opened and edited.
    AccessLevels::instance()->setKeyAccessLevel(options.level);
    // The engine works on a copy: whatever it does, the input stays as it was.
    QTemporaryDir scratch;
    const QString input = options.positional.at(0);
    ToolArgs::regularFile(input);
    // Only here is the second argument a file. It is checked before the engine runs and is read
    // from its own place, not copied.
    if (options.form == QLatin1String("substitute"))
        ToolArgs::regularFile(options.positional.at(1));
    // The copy keeps the input's file name; only the folder differs.
    const QString copy = scratch.filePath(QFileInfo(input).fileName());
    // An invalid scratch folder stops the command before any copy is tried, and a failed copy
    // before the machine is built.
    if (!scratch.isValid() || !QFile::copy(input, copy))
        throw ToolFailure(QStringLiteral("cannot copy %1 to a scratch folder").arg(input));
    // Built after the scratch folder and so destroyed before it: the folder with the copy is
    // removed only once the machine is gone.
    EngineMachine machine(kit);
    // The engine's report lines go to stderr as the tool's own, escaped:
    // they quote what the language table holds.
    machine.engine().setConsoleSink([](const QString& text) {
        // Each line is printed on its own and blank ones are dropped, so "a\n\nb" gives two lines.
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            ToolConsole::printLine(line);
    });
    // The engine opens the copy, but the failure text names the input, the path the user gave.
    return runDocumentTask(
        machine, QStringLiteral("open"), {copy}, QStringLiteral("cannot open %1").arg(input),
        [&options, &out](KivoEngine& engine, bool ok, uint handle) {
            // A failed open skips the edit, and a failed edit skips the save, so in neither case
            // is the output file written.
            if (!ok || !edit(engine, handle, options, out))
                return false;
            const std::shared_ptr<Kivo::System> system = engine.getSystem(handle);
            // Written by the system object itself and not through the engine's saveAs, so the
            // message below carries no engine error details.
            if (!system || !system->writeToFile(options.out)) {
                ToolConsole::printError(QStringLiteral("engine"), QStringLiteral("cannot save %1").arg(options.out));
                return false;
            }
            ToolConsole::printLine(QStringLiteral("saved: %1").arg(QFileInfo(options.out).absoluteFilePath()));
            return true;
        },
        out);
}

// kivo-tool program: the channels and positions of a configuration image's program; nothing is
// saved.
// What each action does and takes is the group's help text (kHelp below).
#include "QdxToolActions.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/system/System.h"


namespace {

struct Arguments
{
    QStringList rest;
    int level = Enums::AccessLevel_OEM;
};

Arguments parse(const QStringList& args)
{
    Arguments parsed;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--level")) {
            parsed.level = int(toolNumber(args, i + 1, "level", 64));
            ++i;
        } else {
            parsed.rest << args.at(i);
        }
    }
    return parsed;
}

std::shared_ptr<Kivo::ParameterSet> openProgram(const QString& path, std::shared_ptr<Kivo::System>& system)
{
    system = Kivo::System::create();
    if (!system->openFile(path) || !system->parameterSet())
        throw ToolFailure(QStringLiteral("no program in %1: not a readable configuration image").arg(path));
    return system->parameterSet();
}

void printNext(const Kivo::ParameterSet& set, QTextStream& out)
{
    const std::pair<const char*, CommonDefs::AddRemoveChannelType> kinds[] = {
        {"motion", CommonDefs::Motion},
        {"trigger angle", CommonDefs::TriggerAngle},
        {"position", CommonDefs::Position},
        {"chair angle", CommonDefs::ChairAngle},
    };
    for (const auto& [name, type] : kinds) {
        const std::optional<unsigned> prefix = set.getNextChannelPrefix(type);
        out << name << ": " << (prefix ? QString::number(*prefix) : QStringLiteral("none")) << "\n";
    }
}

// The uid of the channel node (motion, trigger angle, position or chair
// angle) that holds the marker at the prefix; 0 when there is none.
unsigned channelNode(const Kivo::ParameterSet& set, uint32_t marker, uint8_t prefix)
{
    const std::shared_ptr<Kivo::Parameter> parameter = set.findParameter(Kivo::PId(marker, prefix, false));
    const Kivo::TreeNodeSource* node = parameter ? parameter->treeNodeSource() : nullptr;
    for (; node && node->data(); node = node->parent()) {
        const int32_t kind = node->data()->displayType();
        if (kind >= CommonDefs::TreeNodeDisplayType_Motion && kind <= CommonDefs::TreeNodeDisplayType_ChairAngle
            && kind != CommonDefs::TreeNodeDisplayType_Module)
            return node->uid();
    }
    return 0;
}

uint32_t markerOf(int type)
{
    switch (type) {
    case CommonDefs::Motion: return 0x80002B;
    case CommonDefs::TriggerAngle: return 0x800035;
    case CommonDefs::Position: return 0x800036;
    case CommonDefs::ChairAngle: return 0x800037;
    default: throw ToolUsageError(QStringLiteral("not a channel type: %1").arg(type));
    }
}

int run(const QStringList& arguments, QTextStream& out)
{
    const QString action = ToolArgs::at(arguments, 0, "action (next, add, delete or teach)");
    const Arguments a = parse(arguments.mid(1));
    AccessLevels::instance()->setKeyAccessLevel(a.level);
    std::shared_ptr<Kivo::System> system;
    if (action == QLatin1String("next")) {
        printNext(*openProgram(ToolArgs::at(a.rest, 0, "image"), system), out);
        return 0;
    }
    if (action == QLatin1String("add")) {
        const auto set = openProgram(ToolArgs::at(a.rest, 0, "image"), system);
        const int type = int(toolNumber(a.rest, 1, "channel type", 0x7FFFFFFF));
        const int key = a.rest.size() > 2 ? int(toolNumber(a.rest, 2, "module key", 255)) : 0;
        const unsigned uid = set->addChannel(type, key);
        out << (uid ? QStringLiteral("added, select %1").arg(uid) : QStringLiteral("nothing added")) << "\n";
        printNext(*set, out);
        if (!uid)
            throw ToolFailure(QStringLiteral("nothing added: the program has no room for it or the level does not allow it"));
        return 0;
    }
    if (action == QLatin1String("delete")) {
        const auto set = openProgram(ToolArgs::at(a.rest, 0, "image"), system);
        const int type = int(toolNumber(a.rest, 1, "channel type", 16));
        const uint8_t prefix = uint8_t(toolNumber(a.rest, 2, "prefix", 255));
        const unsigned node = channelNode(*set, markerOf(type), prefix);
        const bool existed = node != 0;
        const unsigned select = existed ? set->deleteChannel(type, node) : 0;
        const bool gone = existed && !set->findParameter(Kivo::PId(markerOf(type), prefix, false));
        out << (gone ? QStringLiteral("deleted, select %1").arg(select) : QStringLiteral("nothing deleted")) << "\n";
        printNext(*set, out);
        if (!gone)
            throw ToolFailure(QStringLiteral("nothing deleted: no such channel, or the level does not allow it"));
        return 0;
    }
    if (action == QLatin1String("teach")) {
        const auto set = openProgram(ToolArgs::at(a.rest, 0, "image"), system);
        const uint8_t prefix = uint8_t(toolNumber(a.rest, 1, "position prefix", 255));
        const unsigned uid = channelNode(*set, markerOf(CommonDefs::Position), prefix);
        if (!uid)
            throw ToolUsageError(QStringLiteral("no position at prefix %1").arg(prefix));
        out << "issues: " << set->canUpdatePosition(uid) << "\n";
        std::vector<Kivo::LiveStreamEntry> streams;
        for (int i = 2; i < a.rest.size(); ++i)
            streams.push_back({0, uint16_t(toolNumber(a.rest, i, "stream id", 0xFFFF))});
        if (streams.empty())
            return 0;
        int issues = 0;
        const std::vector<Kivo::PositionUpdateEntry> entries = set->computePositionUpdate(uid, streams, issues);
        out << "with the streams given: issues " << issues << "\n";
        for (const Kivo::PositionUpdateEntry& entry : entries)
            out << "  stream " << entry.streamId << " -> " << entry.target.baseId()
                << (entry.target.isVirtual() ? " (derived)" : "") << " at " << entry.target.prefix() << "\n";
        return 0;
    }
    throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
}

const char* const kHelp = R"help(The channels and positions of a configuration image's program; nothing is saved.
  next <image>                                 the next prefix of each addable channel kind
  add <image> <type> [module key] [--level <n>]
                                               adds a channel (or a module's channels)
  delete <image> <type> <prefix> [--level <n>] deletes the channel whose marker is at the prefix
  teach <image> <position prefix> [stream id ...] [--level <n>]
                                               whether and how the position can be taught
<type> is a channel kind's number (the add/remove channel types: motion,
trigger angle, position, chair angle, or a module); --level is the user's
access level (default 32, OEM).
Example:
  kivo-tool program next %SAMPLE%
)help";

const ToolCommandRegistration registration({
    QStringLiteral("program"),
    QStringLiteral("program next <image>\n"
                   "program add <image> <type> [module key] [--level <n>]\n"
                   "program delete <image> <type> <prefix> [--level <n>]\n"
                   "program teach <image> <position prefix> [stream id ...] [--level <n>]"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace

// kivo-tool rename: the access key's friendly name, over the simulated radio with the sample chair.
// What each action does and takes is the group's help text (kHelp below).
#include "EngineMachine.h"
#include "ToolCommand.h"

#include "engine/core/KivoEngine.h"

#include "simulator/SimulatedChair.h"

namespace {

const char* const kUsage = "rename <name>";

int run(const QStringList& given, QTextStream& out)
{
    QStringList args = given;
    const ToolKit::Kind kit = ToolKit::take(args);
    const QString name = ToolArgs::at(args, 0, "name");
    if (args.size() > 1)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(1)));
    EngineMachine machine(kit);
    KivoChairSim::SimulatedChair& chair = machine.chair();
    const QString address = machine.chairAddress();
    return machine.runStep([&](KivoEngine* engine) {
        const bool ok = engine->connectWithoutOpening(address) && engine->setFriendlyName(name);
        out << "rename " << (ok ? "ok" : "failed") << "\n";
        const std::string taken = chair.friendlyName();
        out << "name " << QString::fromStdString(taken) << "\n";
        out << "bytes " << taken.size() << "\n";
        engine->clearTaskError();
        engine->disconnectRemoteConnection(false);
        return ok;
    }, out, "the rename");
}

const char* const kHelp = R"help(The access key's friendly name, over the simulated radio with the sample chair.
  <name>   runs the engine's setFriendlyName and prints "rename ok" or "rename
           failed", then the name the key took ("name <text>") and its length in
           UTF-8 bytes ("bytes <n>")
Example:
  kivo-tool rename "Chair A"
)help";

ToolCommandRegistration registration({QStringLiteral("rename"), QString::fromLatin1(kUsage), run, QString::fromUtf8(kHelp)});

} // namespace

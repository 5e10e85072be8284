// kivo-tool registers: a controller of the register family, over the simulated radio with the
// simulated register controller in reach.
// What each action does and takes is the group's help text (kHelp below).
#include "EngineMachine.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"
#include "simulator/SimulatedChair.h"

#include <optional>

namespace {

const char* const kUsage =
    "registers read\n"
    "registers write <full id> <raw word>";

QString idText(uint32_t id)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')).toUpper();
}

uint32_t number(const QString& text, const char* what)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 0);
    if (!ok || value > 0xFFFFFFFFull)
        throw ToolUsageError(QStringLiteral("%1 must be a 32-bit number: %2").arg(QLatin1String(what), text));
    return uint32_t(value);
}

void printProgram(const Kivo::ParameterSet& set, QTextStream& out)
{
    for (const auto& parameter : set.parameters()) {
        if (!parameter || parameter->pid().isVirtual())
            continue;
        const uint32_t id = parameter->pid().fullId();
        if (parameter->pid().isBlob()) {
            const QByteArray bytes = parameter->blobValue();
            out << idText(id) << " blob " << hexText(KivoComms::ByteVector(bytes.begin(), bytes.end())) << "\n";
        } else {
            out << idText(id) << " " << parameter->wordValue().toUInt() << "\n";
        }
    }
}

// Connects and sets up; the program read, or null after the failure line.
std::shared_ptr<Kivo::ParameterSet> readProgram(KivoEngine& engine, const QString& address, QTextStream& out,
                                                bool print)
{
    const bool setUp = engine.connectWithoutOpening(address) && engine.init_zephraSystem();
    out << "setup " << (setUp ? "ok" : "failed") << "\n";
    if (!setUp) {
        out.flush();
        ToolConsole::printError(QStringLiteral("registers"),
                                engineFailureSentence(QStringLiteral("the controller was not set up"),
                                                      engine.taskErrorCode(), engine.taskErrorData()));
        return nullptr;
    }
    bool populated = false;
    auto set = engine.readZephraProgram(populated);
    if (!set) {
        out.flush();
        ToolConsole::printError(QStringLiteral("registers"),
                                engineFailureSentence(QStringLiteral("the program was not read"), engine.taskErrorCode(),
                                                      engine.taskErrorData()));
        return nullptr;
    }
    if (print)
        printProgram(*set, out);
    out << "populated " << (populated ? "yes" : "no") << "\n";
    return set;
}

int runCommand(ToolKit::Kind kit, const std::optional<std::pair<uint32_t, uint32_t>>& change, QTextStream& out)
{
    EngineMachine machine(kit, KivoChairSim::ChairProfile::registerSample());
    KivoChairSim::SimulatedChair& chair = machine.chair();
    const QString address = machine.chairAddress();
    // Printed from the engine thread; the tool's thread only waits.
    return machine.runStep([&](KivoEngine* engine) {
        bool ok = false;
        if (const auto set = readProgram(*engine, address, out, !change)) {
            ok = true;
            if (change) {
                const auto parameter = set->findParameter(Kivo::PId::fromFullId(change->first, false));
                if (!parameter || parameter->pid().isBlob()) {
                    out.flush();
                    ToolConsole::printError(QStringLiteral("registers"),
                                            QStringLiteral("no scalar %1 in the program").arg(idText(change->first)));
                    ok = false;
                } else {
                    parameter->setWordValue(Kivo::ScalarValue::fromRaw(int32_t(change->second)));
                    ok = engine->writeZephraProgram(set, KivoComms::WriteOptions());
                    if (ok) {
                        out << "write ok\n";
                    } else {
                        out.flush();
                        ToolConsole::printError(QStringLiteral("registers"),
                                                engineFailureSentence(QStringLiteral("the write failed"),
                                                                      engine->taskErrorCode(), engine->taskErrorData()));
                    }
                    const auto registers = chair.registers();
                    const auto value = registers ? registers->scalar(change->first) : std::nullopt;
                    if (value)
                        out << "register " << idText(change->first) << " " << *value << "\n";
                }
            }
        }
        engine->clearTaskError();
        engine->disconnectRemoteConnection(false);
        return ok;
    }, out, "the register steps");
}

int run(const QStringList& given, QTextStream& out)
{
    QStringList args = given;
    const ToolKit::Kind kit = ToolKit::take(args);
    const QString sub = ToolArgs::at(args, 0, "read or write");
    if (sub == QLatin1String("read")) {
        if (args.size() > 1)
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(1)));
        return runCommand(kit, std::nullopt, out);
    }
    if (sub == QLatin1String("write")) {
        const uint32_t id = number(ToolArgs::at(args, 1, "full id"), "full id");
        const uint32_t value = number(ToolArgs::at(args, 2, "raw word"), "raw word");
        if (args.size() > 3)
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(3)));
        return runCommand(kit, std::make_pair(id, value), out);
    }
    throw ToolUsageError(QStringLiteral("unknown registers command: %1").arg(sub));
}

const char* const kHelp = R"help(A controller of the register family, over the simulated radio with the
simulated register controller in reach.
  read                      sets the controller up (handshake and heartbeat, no
                            ladder) and reads its program: "setup ok|failed",
                            one line per stored parameter ("<full id> <raw
                            word>", "<full id> blob <hex>"), "populated yes|no"
  write <full id> <raw word>
                            gives that scalar the raw word, writes the changed
                            values ("write ok|failed") and prints the register as
                            the controller now holds it
Example:
  kivo-tool registers read
)help";

ToolCommandRegistration registration({QStringLiteral("registers"), QString::fromLatin1(kUsage), run, QString::fromUtf8(kHelp)});

} // namespace

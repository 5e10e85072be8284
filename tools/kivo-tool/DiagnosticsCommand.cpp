// kivo-tool diagnostics: the chair's diagnostics, over the simulated radio with the sample chair
// in reach.
// What each action does and takes is the group's help text (kHelp below).
#include "EngineMachine.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "engine/core/EngineException.h"
#include "engine/core/KivoEngine.h"

#include "KivoCommon/system/Statistic.h"
#include "KivoCommon/system/System.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>

namespace {

const char* const kUsage =
    "diagnostics read\n"
    "diagnostics reset <group>\n"
    "diagnostics stream <ms>";

void printStatistics(const Kivo::System& system, QTextStream& out, const QString& group = QString())
{
    for (const auto& statistic : system.statistics()->snapshot())
        if (group.isEmpty() || statistic->group() == group)
            out << "statistic " << statistic->id() << " " << statistic->group() << ": " << statistic->value() << "\n";
}

// Runs the step on the engine thread once the chair is connected and in
// normal mode; the exit code is 0 when the step says so.
int onConnectedChair(ToolKit::Kind kit, const std::function<bool(KivoEngine*)>& step, QTextStream& out,
                     const char* what)
{
    EngineMachine machine(kit);
    const QString address = machine.chairAddress();
    return machine.runStep([&](KivoEngine* engine) {
        bool ok = engine->connectWithoutOpening(address);
        try {
            if (ok) {
                engine->init_normalMode(true);
                engine->init_certificate();
                engine->init_versionInfoFeatures();
                engine->init_versionInfoLiveDiagnostics();
            }
        } catch (const EngineException& failure) {
            out.flush();
            ToolConsole::printError(QStringLiteral("diagnostics"),
                                    engineFailureSentence(QStringLiteral("the chair did not answer"), failure.code(), QVariant()));
            ok = false;
        }
        ok = ok && step(engine);
        engine->clearTaskError();
        engine->disconnectRemoteConnection(false);
        return ok;
    }, out, what);
}

int read(ToolKit::Kind kit, QTextStream& out)
{
    return onConnectedChair(
        kit,
        [&out](KivoEngine* engine) {
            const bool diagnostics = engine->readDiagnostics(true);
            // The error and configuration logs follow as tasks of their own.
            engine->readLog(true, KivoComms::ErrorLog);
            const bool statistics = engine->readStatistics();
            const bool configs = engine->readChairConfigs();
            const auto system = engine->remoteSystem();
            if (!system)
                return false;
            for (const auto& error : system->activeErrors()->snapshot()) {
                const auto node = error->node();
                out << "error " << (error->rawCode() & 0xFF) << ":" << (error->rawCode() >> 8) << " node "
                    << (node ? int(node->nodeId()) : -1) << "\n";
            }
            out << "log 1 " << system->errorLog()->size() << "\n";
            out << "log 2 " << system->eventLog()->size() << "\n";
            out << "log 3 " << system->configurationLog()->size() << "\n";
            printStatistics(*system, out);
            for (const auto& slot : system->chairConfigs()->snapshot())
                out << "slot " << slot->chairConfigSlotID() << " "
                    << (slot->isChairConfigSlotEmpty() ? QStringLiteral("(empty)") : slot->chairConfigSlotName()) << "\n";
            if (!configs)
                out << "chair configurations: error " << engine->taskErrorCode() << "\n";
            return diagnostics && statistics;
        },
        out, "the diagnostics read");
}

// The statistics groups as the user sees them, in the definitions' order.
QStringList statisticsGroups()
{
    QStringList groups;
    for (const auto& definition : Kivo::Statistic::definitions())
        if (!definition.grouping.isEmpty() && !groups.contains(definition.grouping))
            groups << definition.grouping;
    return groups;
}

int reset(ToolKit::Kind kit, const QString& group, QTextStream& out)
{
    const QStringList groups = statisticsGroups();
    if (!groups.contains(group))
        throw ToolUsageError(QStringLiteral("not a statistics group (%1): %2").arg(groups.join(QStringLiteral(", ")), group));
    return onConnectedChair(
        kit,
        [&](KivoEngine* engine) {
            const bool ok = engine->resetStats(group, true);
            if (!ok) {
                out.flush();
                ToolConsole::printError(QStringLiteral("diagnostics"),
                                        engineFailureSentence(QStringLiteral("cannot reset the statistics group %1").arg(group),
                                                              engine->taskErrorCode(), engine->taskErrorData(),
                                                              engine->taskErrorString()));
                return false;
            }
            out << "reset ok\n";
            if (const auto system = engine->remoteSystem())
                printStatistics(*system, out, group);
            return true;
        },
        out, "the reset");
}

int stream(ToolKit::Kind kit, int ms, QTextStream& out)
{
    return onConnectedChair(
        kit,
        [&](KivoEngine* engine) {
            std::map<LD_Dictionary, StreamInfo> drive;
            for (const auto& [id, info] : ldStreamDescriptors())
                if (info.screen == CommonDefs::LD_Drive)
                    drive.emplace(id, info);
            const auto streams = engine->availableStreamsForLDScreen(drive);
            out << "streams " << streams.size() << "\n";
            std::atomic<int> batches{0};
            std::atomic<int> values{0};
            const auto connection = QObject::connect(
                engine, &KivoEngine::newLDValues, engine,
                [&](std::vector<KivoComms::LDValue> data, double) {
                    ++batches;
                    values += int(data.size());
                },
                Qt::DirectConnection);
            if (!engine->setupLDSession(streams)) {
                QObject::disconnect(connection);
                out << "no session\n";
                return false;
            }
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < ms)
                QThread::msleep(10);
            const bool stopped = engine->stopLDSession();
            QObject::disconnect(connection);
            out << "batches " << batches << "\n";
            out << "values " << values << "\n";
            out << "stop " << (stopped ? "ok" : "failed") << "\n";
            return stopped && batches > 0;
        },
        out, "the stream");
}

int run(const QStringList& given, QTextStream& out)
{
    QStringList args = given;
    const ToolKit::Kind kit = ToolKit::take(args);
    const QString what = ToolArgs::at(args, 0, "read, reset or stream");
    if (what == QLatin1String("read") && args.size() == 1)
        return read(kit, out);
    if (what == QLatin1String("reset") && args.size() == 2)
        return reset(kit, args.at(1), out);
    if (what == QLatin1String("stream") && args.size() == 2) {
        bool ok = false;
        const int ms = args.at(1).toInt(&ok);
        if (!ok || ms <= 0 || ms > 60000)
            throw ToolUsageError(QStringLiteral("stream takes 1 to 60000 ms: %1").arg(args.at(1)));
        return stream(kit, ms, out);
    }
    throw ToolUsageError(QStringLiteral("unexpected arguments: %1").arg(args.join(QLatin1Char(' '))));
}

const char* const kHelp = R"help(The chair's diagnostics, over the simulated radio with the sample chair in reach.
  read           connects, climbs to normal mode, reads the active errors, the
                 logs, the statistics and the chair-configuration slots:
                 "error <code>:<subcode> node <id>", "log <type> <entries>",
                 "statistic <id> <group>: <value>", "slot <n> <name>|(empty)"
  reset <group>  resets one statistics group, named as the user sees it (the
                 list below), without asking; prints "reset ok" and the group's
                 statistics as read afterwards. A group whose dealer-data stamp
                 cannot be written (no program read) fails.
  stream <ms>    streams every drive value the modules offer for 1 to 60000 ms:
                 "streams <n>", "batches <n>", "values <n>", "stop ok|failed"
Example:
  kivo-tool diagnostics reset Service
)help";

ToolCommandRegistration registration({QStringLiteral("diagnostics"), QString::fromLatin1(kUsage), run, QString::fromUtf8(kHelp), [] {
    return QStringLiteral("The statistics groups: %1").arg(statisticsGroups().join(QStringLiteral(", ")));
}});

} // namespace

// kivo-tool engine: the engine's task queue, in command-line mode, over the radio every group
// uses (ToolKit.h, --kit) with the sample chair (no disclaimer: a command line has nobody to agree).
// What each action does and takes is the group's help text (kHelp below).
#include "EngineBundleCommand.h"
#include "EngineDocumentCommands.h"
#include "EngineDumpCommand.h"
#include "EngineEditCommand.h"
#include "EngineImportCommand.h"
#include "EngineMachine.h"
#include "EngineQuestions.h"
#include "EnginePairCommand.h"
#include "EngineSaveCommand.h"
#include "EngineTuneCommand.h"
#include "EngineUpgradeCommand.h"
#include "EngineWriteCommand.h"
#include "ToolCommand.h"
#include "ToolConsole.h"
#include "ToolProgress.h"

#include "engine/core/EngineException.h"
#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/generators/ParamsSearchV2Generator.h"
#include "comms/link/Connection.h"
#include "comms/messages/HandshakeMessages.h"
#include "simulator/SimulatedChair.h"

#include <QMetaMethod>

#include <atomic>
#include <memory>

namespace {

const char* const kUsage =
    "engine tasks\n"
    "engine link [address]\n"
    "engine ladder [--firmware-upgrade-mode] [address]\n"
    "engine check [address]\n"
    "engine read <address> [--profile <chair profile .json>] [--save <file.kci>] [--key <key string>] [--values]\n"
    "engine open <file.kci> [--key <key string>] [--values]\n"
    "engine live <address> [--profile <chair profile .json>] --set 0xPPIIIIII=0xVVVVVVVV [--set ...] [--values]\n"
    "engine state <address> [--profile <chair profile .json>]\n"
    "engine write <address> <file.kci> [--profile <chair profile .json>] [--key <key string>] [--full] [--values] [--yes]\n"
    "engine store|restore|delete <address> <slot> [--profile <chair profile .json>] [--yes]\n"
    "engine clear-store|clear-log <address> [--profile <chair profile .json>] [--yes]\n"
    "engine upgrade <address> [--profile <chair profile .json>] (--all | --node <id>) [--firmware <folder>]\n"
    "engine upgrade <address> [--profile <chair profile .json>] (--file <image or file: URL> | --folder <folder>)\n"
    "engine import <firmware file or folder>...\n"
    "engine pair|unpair <address>\n"
    "engine reboot <address> [--profile <chair profile .json>]\n"
    "engine show <address> [--nodes] [--params] [--slots] [--profile <chair profile .json>]\n"
    "engine bt-bench <address> [--size <bytes>] [--latency <ms>] [--count <n>] [--profile <chair profile .json>]\n"
    "engine task <slot> [arguments...]\n"
    "engine <task> [arguments...]\n"
    "engine substitute <file.kci> <table.csv> --language <column> --out <file.kci> [--key <key string>] [--level <n>]\n"
    "engine channel-add <file.kci> <channel type> [--module <key>] --out <file.kci> [--key <key string>] [--level <n>]\n"
    "engine channel-delete <file.kci> <section> (--prefix <n> | --sort-order <n>) --out <file.kci> [--key <key string>] [--level <n>]\n"
    "engine migrate <file.kci> --to <release> --out <file.kci> [--key <key string>] [--level <n>]\n"
    "engine bundle-create <out.kcb> <file.kci>... [--firmware <file.kfiz>...]\n"
    "engine bundle-write <address> <file.kcb> [--profile <chair profile .json>]\n"
    "engine save <address> <out.kci|out.csv> [--profile <chair profile .json>]\n"
    "engine export-csv <file.kci> <out.csv>";

// The engine's own slots that a queue item may name: not the loop's own
// start, nor those answering through a reference.
std::vector<QMetaMethod> taskMethods()
{
    KivoEngine::registerMetaTypes();
    const QMetaObject& meta = KivoEngine::staticMetaObject;
    std::vector<QMetaMethod> methods;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        const QByteArray name = method.name();
        const bool byReference = method.methodSignature().contains('&');
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public && !byReference
            && name != "setup" && name != "run")
            methods.push_back(method);
    }
    return methods;
}

int listTasks(const QStringList& args, QTextStream& out)
{
    if (args.size() > 1)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(1)));
    QStringList lines;
    for (const QMetaMethod& method : taskMethods())
        lines << QString::fromLatin1(method.methodSignature());
    lines.sort();
    for (const QString& line : lines)
        out << line << "\n";
    return 0;
}

// The arguments as values of the first slot of that name that takes as many.
QVariantList taskArguments(const QString& task, const QStringList& texts)
{
    for (const QMetaMethod& method : taskMethods()) {
        if (QString::fromLatin1(method.name()) != task || method.parameterCount() != texts.size())
            continue;
        QVariantList values;
        for (int i = 0; i < texts.size(); ++i) {
            QVariant value(texts.at(i));
            const int type = method.parameterType(i);
            if (type == QMetaType::Bool && texts.at(i) != QLatin1String("true") && texts.at(i) != QLatin1String("false"))
                throw ToolUsageError(QStringLiteral("argument %1 of %2 must be true or false").arg(i + 1).arg(task));
            if (type == QMetaType::UnknownType || !value.convert(type))
                throw ToolUsageError(QStringLiteral("argument %1 of %2 does not convert to %3")
                                         .arg(i + 1)
                                         .arg(task, QString::fromLatin1(method.parameterTypes().at(i))));
            values << value;
        }
        return values;
    }
    throw ToolUsageError(QStringLiteral("no engine task %1 with %2 arguments").arg(task).arg(texts.size()));
}

// The chair's store as the store information read would find it: its NAPI
// table (empty when it does not decode).
KivoComms::Blobs::NapiTableData storeNapiTable(const KivoChairSim::ParameterStore& store)
{
    const auto bytes = store.blob(KivoChairSim::StoreProfile::NapiTableId);
    const auto table = bytes ? KivoComms::Blobs::NapiTableData::decode(bytes->data(), bytes->size()) : std::nullopt;
    return table.value_or(KivoComms::Blobs::NapiTableData());
}

int runTask(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const QString task = args.at(0);
    const QVariantList values = taskArguments(task, args.mid(1));
    EngineMachine machine(kit);
    KivoEngine& engine = machine.engine();
    std::atomic<int> exitCode{-1};
    const auto direct = Qt::DirectConnection;
    // Printed from the engine thread; the tool's thread only waits.
    ToolProgress& progress = machine.progress();
    followEngineMessages(engine, [&out](const QString& sentence) { out << sentence << "\n"; });
    QObject::connect(&engine, &KivoEngine::taskFinished, &engine,
                     [&out, &exitCode, &progress, task](bool ok, QVariant, int code, QString text, QVariant data,
                                                        QString name) {
                         if (name != task)
                             return;
                         progress.end();
                         if (ok) {
                             printFinished(out, name);
                         } else {
                             out.flush();
                             printEngineFailure(QStringLiteral("%1 failed").arg(name), code, data, text);
                         }
                         exitCode = ok ? 0 : 1;
                     },
                     direct);
    QObject::connect(&engine, &KivoEngine::readyForApplicationClose, &engine,
                     [&out, &exitCode](int result) {
                         out << "ready " << result << "\n";
                         exitCode = result == 0 ? 0 : 1;
                     },
                     direct);
    if (!machine.startOrReport(out))
        return 1;
    engine.enqueue(QueueItem::fromVariants(task, QueuePriority::DEFAULT, QueueNotify::NOTIFY, values));
    return waitForExitCode(exitCode, out, "the task");
}

int runLink(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    if (args.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(2)));
    EngineMachine machine(kit);
    const QString address = args.size() > 1 ? ToolArgs::bluetoothAddress(args.at(1)) : machine.chairAddress();
    // Printed from the engine thread; the tool's thread only waits.
    return machine.runStep([&out, address](KivoEngine* engine) {
        const auto step = [&out](const char* name, bool ok) {
            out << name << (ok ? " ok" : " failed") << "\n";
            return ok;
        };
        bool ok = step("connect", engine->connectWithoutOpening(address));
        ok = ok && step("handshake", engine->performHandshake());
        ok = ok && step("heartbeat", engine->startHeartbeat());
        if (ok) {
            step("clock", engine->syncClock());
            step("heartbeat on request", engine->requestHeartbeat());
            out << "powered " << (engine->chairPowered() ? "yes" : "no") << "\n";
        }
        if (!ok) {
            out.flush();
            printEngineFailure(QStringLiteral("the link steps failed"), engine->taskErrorCode(), engine->taskErrorData());
        }
        // The close reports its own outcome, not that of the steps before.
        engine->clearTaskError();
        step("closed", engine->disconnectRemoteConnection(false));
        return ok;
    }, out, "the link steps");
}

int runLadder(ToolKit::Kind kit, QStringList args, QTextStream& out)
{
    KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
    if (args.removeAll(QStringLiteral("--firmware-upgrade-mode")) > 0) {
        if (kit != ToolKit::Kind::Simulated)
            throw ToolUsageError(QStringLiteral("--firmware-upgrade-mode starts the simulated chair so (--kit simulated)"));
        profile.mode = 0;
    }
    if (args.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(2)));
    EngineMachine machine(kit, profile);
    const QString address = args.size() > 1 ? ToolArgs::bluetoothAddress(args.at(1)) : machine.chairAddress();
    const int code = machine.runStep([&out, address](KivoEngine* engine) {
        bool ok = engine->connectWithoutOpening(address);
        if (ok) {
            try {
                engine->init_normalMode(true);
                engine->init_certificate();
                engine->init_versionInfoHardwareParams(-1);
                engine->init_versionInfoNAPI();
                engine->init_AngleSensorVersionInfo();
                engine->init_versionInfoLiveDiagnostics();
                engine->init_writeVersion();
            } catch (const EngineException& failure) {
                failure.saveTo(engine);
            }
            ok = engine->taskSucceeded();
        }
        if (ok) {
            out << "ladder ok\n";
        } else {
            out.flush();
            printEngineFailure(QStringLiteral("the ladder failed"), engine->taskErrorCode(), engine->taskErrorData());
        }
        if (const auto record = engine->connectionRecord()) {
            out << "mode " << record->mode << "\n";
            out << "key node " << (record->keyNode ? int(record->keyNode->nodeId()) : -1) << "\n";
            out << "write version " << record->writeVersion.load() << "\n";
        }
        if (const auto system = engine->remoteSystem())
            for (const auto& node : system->nodeSnapshot())
                out << "node " << node->nodeId() << " " << node->variantName() << " " << node->serialNumberText()
                    << "\n";
        engine->clearTaskError();
        engine->disconnectRemoteConnection(false);
        return ok;
    }, out, "the ladder");
    if (machine.hasSimulatedChair())
        out << "mode switches " << machine.chair().requestCount(KivoComms::RequestModeSwitch::Type) << "\n";
    return code;
}

int runCheck(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    if (args.size() > 2)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args.at(2)));
    EngineMachine machine(kit);
    // The check compares with the simulated chair's own store.
    const KivoChairSim::ParameterStore store = machine.chair().store();
    const QString address = args.size() > 1 ? ToolArgs::bluetoothAddress(args.at(1)) : machine.chairAddress();
    const KivoComms::Blobs::NapiTableData table = storeNapiTable(store);
    const KivoComms::Blobs::CentralDirectory directory = store.directory();
    return machine.runStep([&out, address, table, directory](KivoEngine* engine) {
        bool ok = engine->connectWithoutOpening(address);
        if (ok) {
            try {
                engine->init_normalMode(true);
                engine->init_versionInfoNAPI();
            } catch (const EngineException& failure) {
                failure.saveTo(engine);
            }
            ok = engine->taskSucceeded();
        }
        const std::shared_ptr<Kivo::System> system = engine->remoteSystem();
        std::shared_ptr<Kivo::ParameterSet> set = ok && system ? Kivo::ParameterSet::create(table) : nullptr;
        ok = set && engine->readProgramWithGenerator(std::make_unique<KivoComms::ParamsSearchV2Generator>(directory), set);
        if (!ok) {
            out.flush();
            printEngineFailure(QStringLiteral("the program was not read"), engine->taskErrorCode(), engine->taskErrorData());
        } else {
            system->setParameterSet(set);
            out << "read ok " << set->parameters().size() << "\n";
            out << "status " << configurationLoadStatusWord(engine->checkConfigurationStatus(set)) << "\n";
            out << "oversized " << (engine->isConfigOverSized(set) ? "yes" : "no") << "\n";
            ok = engine->checkWritable(system->handle());
            out << "writable " << (ok ? engine->taskResult().toString() : QStringLiteral("failed")) << "\n";
            out << "compatibility " << engine->checkWriteCompatibility(system->handle()) << "\n";
        }
        engine->clearTaskError();
        engine->disconnectRemoteConnection(false);
        return ok;
    }, out, "the check");
}

int run(const QStringList& given, QTextStream& out)
{
    QStringList args = given;
    const ToolKit::Kind kit = ToolKit::take(args);
    EngineQuestions::take(args);
    const QString sub = ToolArgs::at(args, 0, "task");
    if (sub == QLatin1String("tasks"))
        return listTasks(args, out);
    if (sub == QLatin1String("link"))
        return runLink(kit, args, out);
    if (sub == QLatin1String("ladder"))
        return runLadder(kit, args, out);
    if (sub == QLatin1String("check"))
        return runCheck(kit, args, out);
    if (sub == QLatin1String("read"))
        return runEngineRead(kit, args, out);
    if (sub == QLatin1String("open"))
        return runEngineOpen(kit, args, out);
    if (sub == QLatin1String("live"))
        return runEngineLive(kit, args, out);
    if (sub == QLatin1String("state"))
        return runEngineState(kit, args, out);
    if (sub == QLatin1String("write"))
        return runEngineWrite(kit, args, out);
    if (isEngineChairTask(sub))
        return runEngineChairTask(kit, args, out);
    if (sub == QLatin1String("import"))
        return runEngineImport(kit, args, out);
    if (isEngineBundleForm(sub))
        return runEngineBundle(kit, args, out);
    if (isEngineSaveForm(sub))
        return runEngineSave(kit, args, out);
    if (sub == QLatin1String("upgrade"))
        return runEngineUpgrade(kit, args, out);
    if (isEngineEditForm(sub))
        return runEngineEdit(kit, args, out);
    if (isEnginePairTask(sub))
        return runEnginePairTask(kit, args, out);
    if (isEngineDumpTask(sub))
        return runEngineDumpTask(kit, args, out);
    if (sub == QLatin1String("tune"))
        return runEngineTune(kit, args, out);
    if (sub == QLatin1String("task")) {
        if (args.size() < 2)
            throw ToolUsageError(QStringLiteral("engine task needs a slot name (see engine tasks)"));
        return runTask(kit, args.mid(1), out);
    }
    return runTask(kit, args, out);
}

const char* const kHelp = R"help(The engine's task queue, in command-line mode, over the simulated radio with the
sample chair (no disclaimer: a command line has nobody to agree).
  tasks          the tasks the queue runs, one signature a line
  link [address] connects, runs the handshake, starts the heartbeat, checks the
                 chair clock, asks one heartbeat and closes, a line per step
  ladder [--firmware-upgrade-mode] [address]
                 climbs the read's initialisation ladder and prints what it
                 recorded (mode, key node, write version, "node <id> <variant>
                 <serial>"); the option starts the chair in firmware-upgrade
                 mode, so the ladder switches it once ("mode switches <n>")
  check [address]
                 reads the program by parameter search and prints its checks:
                 "read ok <n>", "status", "oversized", "writable", "compatibility"
  read <address> [--profile <chair profile .json>] [--save <file.kci>] [--key <key>] [--values]
                 the engine's own connect-and-read task. Progress on stderr, then
                 a summary: the chair's name and address, its modules, the
                 program (parameters, invalid ones, well formed or the first
                 issue) and where it was saved. --values prints the values on
                 stdout ("0xPPIIIIII 0xVVVVVVVV", "0xPPIIIIII blob <hex>"), and
                 nothing else goes there. --profile: simulator/PROFILES.md.
  open <file.kci> [--key <key>] [--values]
                 the engine's open of a configuration image, with the same summary
  state <address> [--profile <chair profile .json>]
                 reads the chair as read does, then prints on stdout what the
                 program's views show of it, one "name value" line each: state
                 (0 not connected, 2 live update, 3 bulk edit, 4 powered off),
                 connected, accessLevel, highestAccessLevel, kskName,
                 remoteDocument (its handle), hasKSKUpgrade, writeEnabled,
                 inInterrupt, foundRadio, btStack, qdxVersion, oemVersion (an
                 empty text as "-"); the chair and its state on stderr
  live <address> [--profile <chair profile .json>] --set 0xPPIIIIII=0xVVVVVVVV [--set ...] [--values]
                 reads the chair (live update on), makes each edit through the
                 program as the views do and waits until the chair acknowledged
                 every packet; --values then reads the chair again and prints its
                 values as read does. A parameter of a drive profile is
                 live-updatable while its profile is the chair's active one,
                 which the next heartbeat tells: the edit waits for it at most two
                 heartbeat periods ("live-update state not known yet" after).
                 An edit the program refuses (unknown id, not live-updatable, a
                 value it does not take) is a line on stderr naming the id, and
                 the exit code is 1. Forward speed of drive profile 1, the
                 sample chair's active one: --set 0x0100000A=0x00280000
  write <address> <file.kci> [--profile <chair profile .json>] [--key <key>] [--full] [--values]
                 opens the image, connects and reads the chair, then writes the
                 image's program (only what differs; --full clears the store and
                 writes it all), reboots and reads the chair. --values reads the
                 chair again and prints its values as read --values does.
                 Progress and a summary on stderr
  store|restore|delete <address> <slot>, clear-store|clear-log <address>
                 connects and reads the chair, then stores its configuration into
                 a slot (1 to 8, made the default), restores a slot, deletes one,
                 clears its parameter store or its event log; each needs the
                 access level its menu does. A restore and a log clear ask
                 first: without --yes the answer is no, "restore on the chair at
                 <address>: not restored (answered no)", exit status 1
  task <slot> [arguments...]
                 the same for any slot, also one that a named form above replaces
  <task> [arguments...]
                 queues any task of "engine tasks" with the arguments converted to
                 its parameter types; "finished <task> ok", "ready <result>" for a
                 close request, a line for each result the task reports (the file
                 it wrote, whether the configuration fits the chair, ...)
  upgrade <address> [--profile <chair profile .json>] (--all | --node <id>) [--firmware <folder>]
                 connects and reads the chair, then upgrades the access key and
                 every module (--all) or one node from the firmware catalogue, or
                 from the folder's "*.kfiz" files for this run; only files the
                 catalogue accepted, unchanged since, are sent. Progress on
                 stderr; afterwards one line per module on stdout, "node <id>
                 <hardware variant> <application version>", read back from the
                 chair (fw make writes images to try it with)
  substitute <file.kci> <table.csv> --language <column>, channel-add <file.kci> <type>
  [--module <key>], channel-delete <file.kci> <section> (--prefix <n> | --sort-order <n>),
  migrate <file.kci> --to <release>, each with --out <file.kci> [--level <n>]
                 opens the image (a copy: the input is never written), runs the
                 edit task on it as the program does and saves the result to
                 --out. substitute puts the language table's texts (the column
                 named by --language, any letter case) into the program's text
                 parameters; channel-add adds a channel (Motion, Position,
                 ChairAngle, TriggerAngle or a module type, by name or number)
                 and prints the uid it selects on stdout; channel-delete deletes
                 the channel of a section (motion, trigger-angle, position,
                 chair-angle: by its prefix; module: by its sort order); migrate
                 converts the program to the market release. --level is the
                 user's access level (default 32, OEM); below an edit's level it
                 is refused. A failure ends with one line on stderr, exit status 1
  pair|unpair <address>
                 pairs the computer with the key at the address, or removes the
                 pairing; "pair done: the key at <address>" on stderr
  reboot <address> [--profile <chair profile .json>]
                 connects and reads the chair, then restarts it in the mode it is
                 in and waits (bounded) for it to come back
  show <address> [--nodes] [--params] [--slots] [--profile <chair profile .json>]
                 connects and reads the chair, then prints the engineer's dump of
                 its document on stdout: the chosen sections (the nodes, the
                 parameters, the chair-configuration slots), every section without
                 a choice
  bt-bench <address> [--size <bytes>] [--latency <ms>] [--count <n>] [--profile <chair profile .json>]
                 connects and reads the chair, then times count benchmark exchanges
                 (default 10 of 64 bytes) and prints "benchmark <n> exchanges of
                 <size> bytes: total <ms> ms, mean <ms> ms" on stdout
  tune <address> alc|gyro|joystick [--node <id>]|sip-and-puff [--profile <chair profile .json>]
       [--for <seconds>] [--commit]
                 connects and reads the chair (live update on), runs one tuning
                 procedure and prints each change of its status on stderr, its
                 results on stdout ("name value"). Gyro runs until the chair has
                 finished; the others until interrupted after --for seconds (3).
                 joystick takes the first shapeable joystick unless --node names
                 one; --commit writes its shaping values into the chair's program.
                 Exit 0 only when the procedure ran to its end; one that cannot
                 run prints its code and meaning
  upgrade <address> (--file <image or file: URL> | --folder <folder>) [--profile <chair profile .json>]
                 connects and reads the chair, then writes one firmware image
                 file into the module it fits (none fits: success, "no module of
                 the chair fits the firmware file"), or the "*.kfiz" files of a
                 folder into every module they upgrade, the access key first.
                 Below OEM level the OEM limit holds. Output as for --all
  import <firmware file or folder>...
                 copies the firmware files (a folder's "*.kfiz" files) into the
                 program's firmware folder (a file of the same content stays,
                 another of the same name is replaced) and rescans the
                 catalogue; stdout: "<file name> in place" or "<file name>
                 failed" per file; exit status 1 when a file failed
  bundle-create <out.kcb> <file.kci>... [--firmware <file.kfiz>...]
                 makes a bundle file of the images (at most eight, in slots 1 to 8)
                 and the firmware files (one per application, each must verify);
                 nothing else is left open. Prints "created: <file> (<n>
                 configurations, <m> firmware sets)"
  bundle-write <address> <file.kcb> [--profile <chair profile .json>]
                 connects and reads the chair, then writes the bundle: its
                 firmware, every configuration into its slot (the primary one
                 last), a reboot and a read back. A failure once the chair was
                 changed disconnects it and ends with code 45
  save <address> <out.kci|out.csv> [--profile <chair profile .json>]
                 connects and reads the chair and saves its program: an image,
                 or its parameters as CSV for a name ending in ".csv"
  export-csv <file.kci> <out.csv>
                 the image's parameters as CSV, at the current access level
--yes answers each question the engine asks in this run with its action's button
(Overwrite, Yes, Write, Convert ...), the question and the answer on stderr; without
it every question takes its answer that changes nothing (No, Cancel).
--key is the document key ("aes256:" and 32 printable characters) for this run only;
without it the "Security/DocumentKey" setting's. link, ladder and check default the
address to the chair in reach, %CHAIR%; every other action that talks to a chair takes
its address first. A task that fails ends with one line on stderr: what failed,
the engine's text for its code and the code.
Examples:
  kivo-tool engine read %CHAIR% --save chair.kci
  kivo-tool engine open %SAMPLE% --values
  kivo-tool engine state %CHAIR%
  kivo-tool engine live %CHAIR% --set 0x0100000A=0x00280000
)help";

ToolCommandRegistration registration({QStringLiteral("engine"), QString::fromLatin1(kUsage), run, QString::fromUtf8(kHelp)});

} // namespace

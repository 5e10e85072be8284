// kivo-tool engine pair, unpair and reboot: the engine's own tasks on the
// chair at an address, in command-line mode. The outcome goes to stderr as
// one line; stdout stays empty.
#include "EnginePairCommand.h"

#include "EngineMachine.h"
#include "ToolCommand.h"
#include "ToolConsole.h"


#include <optional>

namespace {

struct Options
{
    QString form;
    QString address; // the radio's form
    QString profile;
};

Options parse(const QStringList& args)
{
    Options options;
    options.form = args.at(0);
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--profile") && options.form == QLatin1String("reboot"))
            options.profile = ToolArgs::at(args, ++i, "chair profile");
        else if (arg.startsWith(QLatin1String("--")))
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
        else
            positional << arg;
    }
    if (positional.isEmpty())
        throw ToolUsageError(QStringLiteral("missing chair address"));
    if (positional.size() > 1)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(positional.at(1)));
    options.address = ToolArgs::bluetoothAddress(positional.at(0));
    return options;
}

KivoChairSim::ChairProfile profileOf(const Options& options)
{
    if (options.profile.isEmpty())
        return KivoChairSim::ChairProfile::sample();
    QString error;
    const std::optional<KivoChairSim::ChairProfile> loaded
        = KivoChairSim::ChairProfile::fromFile(options.profile, &error);
    if (!loaded)
        throw ToolUsageError(QStringLiteral("not a chair profile: %1").arg(error));
    return *loaded;
}

// The recent device of that address, or a key known by its address alone.
KivoComms::KivoWheelchair chairAt(const KivoEngine& engine, const QString& address)
{
    KivoComms::KivoWheelchair chair = engine.chairForAddress(address);
    chair.address = address.toStdString();
    chair.transport = KivoComms::KivoWheelchair::Bluetooth;
    return chair;
}

} // namespace

bool isEnginePairTask(const QString& form)
{
    return form == QLatin1String("pair") || form == QLatin1String("unpair") || form == QLatin1String("reboot");
}

int runEnginePairTask(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const Options options = parse(args);
    EngineMachine machine(kit, profileOf(options));
    const int code = machine.runStep(
        [&options](KivoEngine* engine) {
            const QString& form = options.form;
            bool ok = false;
            QString failing;
            if (form == QLatin1String("reboot")) {
                ok = engine->connect(options.address, true);
                failing = QStringLiteral("cannot read the chair at %1").arg(options.address);
                if (ok) {
                    ok = engine->reboot();
                    failing = QStringLiteral("reboot failed on the chair at %1").arg(options.address);
                }
            } else {
                const KivoComms::KivoWheelchair chair = chairAt(*engine, options.address);
                ok = form == QLatin1String("pair") ? engine->pair(chair) : engine->unpair(chair);
                failing = QStringLiteral("%1 failed for the key at %2").arg(form, options.address);
            }
            if (ok) {
                ToolConsole::printLine(QStringLiteral("%1 done: the key at %2").arg(form, options.address));
            } else {
                printEngineFailure(failing, engine->taskErrorCode(), engine->taskErrorData(), engine->taskErrorString());
            }
            engine->clearTaskError();
            engine->disconnectRemoteConnection(true);
            return ok;
        },
        out, "the task");
    out.flush();
    return code;
}

// kivo-tool engine show and bt-bench: the engineer's dump of the chair's
// document, and the Bluetooth benchmark, after the engine's connect-and-read
// task, in command-line mode. The dump and the result line go to stdout; the
// progress and a failure to stderr.
#include "EngineDumpCommand.h"

#include "EngineMachine.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "engine/diagnostics/SystemTextDump.h"

#include "KivoCommon/system/System.h"


#include <cmath>
#include <optional>

namespace {

// Reads a chair and then either writes its text dump or runs a benchmark over the link. The
// arguments are parsed in full before the machine is built, and one step on the engine does the
// rest: connect, dump or measure, clear the task error, disconnect. The benchmark's figures do not
// come back as a return value but through a signal, which fills a local that the step reads
// afterwards.
struct Options
{
    QString form;
    QString address;
    QString profile;
    KivoEngine::ShowOptions show;
    // This and the next two are the benchmark's values when its options are not given: 64 bytes,
    // no latency, 10 exchanges.
    uint size = 64;
    uint latency = 0;
    uint count = 10;
};

// Reads a decimal unsigned value. Text such as "-1", "4k", an empty string or a number too large
// for uint fails the conversion and becomes a usage error, while 0 passes.
uint number(const QStringList& args, int index, const char* what)
{
    const QString text = ToolArgs::at(args, index, what);
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok)
        throw ToolUsageError(QStringLiteral("not a number for %1: %2").arg(QLatin1String(what), text));
    return value;
}

Options parse(const QStringList& args)
{
    Options options;
    options.form = args.at(0);
    // Whatever is not "show" is parsed as the benchmark, so callers ask isEngineDumpTask first.
    const bool isShow = options.form == QLatin1String("show");
    // Collected first and counted after the loop, so options may stand before or after the
    // address.
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Each form sees only its own options. "show --size 64" matches none of the branches that
        // take a value and ends at the unexpected argument.
        if (arg == QLatin1String("--profile"))
            options.profile = ToolArgs::at(args, ++i, "chair profile");
        else if (isShow && arg == QLatin1String("--nodes"))
            options.show.nodes = true;
        else if (isShow && arg == QLatin1String("--params"))
            options.show.parameters = true;
        else if (isShow && arg == QLatin1String("--slots"))
            options.show.chairConfigs = true;
        else if (!isShow && arg == QLatin1String("--size"))
            options.size = number(args, ++i, "--size");
        else if (!isShow && arg == QLatin1String("--latency"))
            options.latency = number(args, ++i, "--latency");
        else if (!isShow && arg == QLatin1String("--count"))
            options.count = number(args, ++i, "--count");
        else if (arg.startsWith(QLatin1String("--")))
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
        else
            positional << arg;
    }
    if (positional.isEmpty())
        throw ToolUsageError(QStringLiteral("missing chair address"));
    // Names the first surplus argument: for "A B C" the message quotes B.
    if (positional.size() > 1)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(positional.at(1)));
    options.address = ToolArgs::bluetoothAddress(positional.at(0));
    const KivoEngine::ShowOptions& s = options.show;
    // A plain show asks for everything. With --nodes alone this is skipped, and only the chosen
    // section flag is set.
    if (isShow && !s.nodes && !s.parameters && !s.chairConfigs)
        options.show.all = true;
    return options;
}

KivoChairSim::ChairProfile profileOf(const Options& options)
{
    if (options.profile.isEmpty())
        return KivoChairSim::ChairProfile::sample();
    // Filled by the loader when it returns no profile, and shown to the user as the reason.
    QString error;
    const std::optional<KivoChairSim::ChairProfile> loaded
        = KivoChairSim::ChairProfile::fromFile(options.profile, &error);
    if (!loaded)
        throw ToolUsageError(QStringLiteral("not a chair profile: %1").arg(error));
    return *loaded;
}

} // namespace

// Must accept exactly the forms that parse and the step below tell apart. A third name added here
// would run as a benchmark.
bool isEngineDumpTask(const QString& form)
{
    return form == QLatin1String("show") || form == QLatin1String("bt-bench");
}

int runEngineDumpTask(ToolKit::Kind kit, const QStringList& args, QTextStream& out)
{
    const Options options = parse(args);
    EngineMachine machine(kit, profileOf(options));
    // Stays empty until the signal arrives, which tells a benchmark without a result from one
    // whose total is 0.
    std::optional<std::pair<double, double>> result; // engine thread
    // A direct connection stores the figures during the emit itself, with no event loop in
    // between, so they are there when the step looks at result.
    QObject::connect(&machine.engine(), &KivoEngine::benchmarkResultReady, &machine.engine(),
                     [&result](double sum, double mean) { result = std::make_pair(sum, mean); },
                     Qt::DirectConnection);
    // The step works on options, out and result of this frame by reference, and its outcome
    // decides the exit code.
    const int code = machine.runStep(
        [&](KivoEngine* engine) {
            bool ok = engine->connect(options.address, true);
            const auto remote = engine->remoteSystem();
            if (!ok || !remote) {
                printEngineFailure(QStringLiteral("cannot read the chair at %1").arg(options.address),
                                   engine->taskErrorCode(), engine->taskErrorData(), engine->taskErrorString());
            } else if (options.form == QLatin1String("show")) {
                // The dump itself, not through the log.
                out << SystemTextDump::text(*remote, options.show);
                // Flushed before the closing line, so the dump has left the buffer when "shown"
                // appears on stderr.
                out.flush();
                ToolConsole::printLine(QStringLiteral("shown: the chair at %1").arg(options.address));
            } else {
                engine->runBluetoothBenchmark(options.size, options.latency, options.count);
                // Success needs both the task's own state and a delivered result; either one
                // missing makes the command fail.
                ok = engine->taskSucceeded() && result;
                // A result that did arrive is printed even when the task failed. The signal's
                // values 50 and 5 give "total 50 ms, mean 5 ms", and a mean that is not a number
                // is shown as "-".
                if (result)
                    out << QStringLiteral("benchmark %1 of %2: total %3 ms, mean %4 ms\n")
                               .arg(counted(options.count, "exchange", "exchanges"))
                               .arg(counted(options.size, "byte", "bytes"))
                               .arg(result->first)
                               .arg(std::isnan(result->second) ? QStringLiteral("-") : QString::number(result->second));
                out.flush();
                // The error is read here, before clearTaskError below wipes it.
                if (!ok)
                    printEngineFailure(QStringLiteral("the benchmark failed on the chair at %1").arg(options.address),
                                       engine->taskErrorCode(), engine->taskErrorData(), engine->taskErrorString());
            }
            engine->clearTaskError();
            // Reached on every branch, so the link is closed after a failure as well.
            engine->disconnectRemoteConnection(true);
            return ok;
        },
        out, "the task");
    out.flush();
    return code;
}

// kivo-tool sim: the simulated chair on a Unix socket, for the link group.
// What each action does and takes is the group's help text (kHelp below).
#include "ToolCommand.h"

#include "simulator/ChairSocketServer.h"
#include "simulator/SimulatedChair.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

using namespace KivoChairSim;

// Written by the signal handler and read by the wait loop in serve(), hence atomic.
std::atomic<bool> interrupted{false};

// Does nothing but set the flag, because very little is allowed inside a signal handler; printing
// and closing the socket are left to serve().
extern "C" void onInterrupt(int)
{
    interrupted.store(true);
}

// Accepts 0 to max, both included. Text that is no number, or too large for 64 bits, clears ok and
// ends in the same error as a value out of range.
int64_t number(const QStringList& args, int index, const char* what, int64_t max)
{
    const QString text = ToolArgs::at(args, index, what);
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < 0 || value > max)
        throw ToolUsageError(QStringLiteral("%1 must be 0 to %2: %3").arg(QLatin1String(what)).arg(max).arg(text));
    return value;
}

int serve(const QStringList& args, QTextStream& out)
{
    QString socketPath;
    QString profilePath;
    int64_t latencyMs = 0;
    int64_t rate = 0;
    // -1 means no time limit. number() refuses negatives, so only this default can produce it; an
    // explicit 0 ends the wait at once.
    int64_t seconds = -1;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Each option takes the next argument by advancing i, so a value is never read as an
        // option. When an option is repeated, the last one wins.
        if (arg == QLatin1String("--socket"))
            socketPath = ToolArgs::at(args, ++i, "socket path");
        else if (arg == QLatin1String("--profile"))
            profilePath = ToolArgs::at(args, ++i, "profile file");
        else if (arg == QLatin1String("--latency"))
            latencyMs = number(args, ++i, "latency", 60000);
        else if (arg == QLatin1String("--rate"))
            rate = number(args, ++i, "rate", int64_t(1) << 40);
        else if (arg == QLatin1String("--seconds"))
            seconds = number(args, ++i, "seconds", 86400);
        else
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
    }
    if (socketPath.isEmpty())
        throw ToolUsageError(QStringLiteral("missing --socket <path>"));

    ChairProfile profile = ChairProfile::sample();
    if (!profilePath.isEmpty()) {
        QString error;
        std::optional<ChairProfile> loaded = ChairProfile::fromFile(profilePath, &error);
        if (!loaded) {
            throw ToolUsageError(QStringLiteral("not a chair profile: %1").arg(error));
        }
        profile = std::move(*loaded);
    }
    // Copied now because the profile is moved into the chair on the next line.
    const QString name = QString::fromStdString(profile.name);
    auto chair = std::make_shared<SimulatedChair>(std::move(profile));
    // Set before the server listens, so the first connection already meets the chosen latency and
    // rate.
    chair->setLinkModel(LinkModel::of(std::chrono::milliseconds(latencyMs), uint64_t(rate)));
    ChairSocketServer server(chair);
    std::string error;
    if (!server.listen(socketPath.toStdString(), &error)) {
        throw ToolFailure(QStringLiteral("cannot serve on %1: %2").arg(socketPath, QString::fromStdString(error)));
    }
    out << "serving " << name << " on " << socketPath << "\n";
    // Without the flush the line could sit in the buffer for the whole run, and a script waiting
    // for it would never start.
    out.flush();

    // Cleared before the handlers are installed; the other order could wipe out a signal that came
    // in between.
    interrupted.store(false);
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    // Uses the steady clock, so setting the system time does not stretch or cut the run. Without a
    // limit this value is not consulted.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds < 0 ? 0 : seconds);
    // The flag is polled, so an interrupt takes effect after about 50 ms at most.
    while (!interrupted.load() && (seconds < 0 || std::chrono::steady_clock::now() < end))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Back to the default action before stopping, so a second Ctrl-C ends the process even if
    // stop() takes long.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    server.stop();
    // The chair is held by a shared pointer here, so its count can still be read after the server
    // has stopped.
    out << "received " << chair->requestCount() << " requests\n";
    return 0;
}

const char* const kHelp = R"help(The simulated chair on a Unix socket, for the link group.
  --socket <path> [--profile <file>] [--latency <ms>] [--rate <bits/s>] [--seconds <n>]
      prints "serving <chair> on <path>" once it listens and runs until it is
      interrupted (or for n seconds), then removes the socket and prints how many
      requests it received. Without --profile it is the sample chair that matches
      the sample metadata database; the profile format is in simulator/PROFILES.md.
Exit 1 when the socket cannot be used.
Example:
  kivo-tool sim --socket /tmp/chair.sock --seconds 60
)help";

// Registers serve() directly: with a single action there is no table of names to go through.
const ToolCommandRegistration registration({
    QStringLiteral("sim"),
    QStringLiteral("sim --socket <path> [--profile <file>] [--latency <ms>] [--rate <bits/s>] [--seconds <n>]"),
    &serve,
    QString::fromUtf8(kHelp),
});

} // namespace

// kivo-tool store: the parameter read generators and the write-version probe against the sample
// chair, in this process over a socket pair, on the real link and its worker.
// What each action does and takes is the group's help text (kHelp below).
#include "ToolCommand.h"
#include "ToolConsole.h"
#include "ToolKit.h"

#include "simulator/ChairStreamEndpoint.h"
#include "simulator/SimulatedChair.h"

#include "comms/generators/CheckWriteVersionGenerator.h"
#include "comms/generators/ParamsSearchGenerator.h"
#include "comms/generators/ParamsSearchV2Generator.h"
#include "comms/generators/ReadParamsGenerator.h"
#include "comms/generators/WriteParamsGenerator.h"
#include "comms/link/Connection.h"
#include "comms/link/StreamConnection.h"

#include "KivoCommon/ReadyFlag.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/Version.h"

#include <QElapsedTimer>

#include <chrono>
#include <map>
#include <memory>

namespace {

using namespace KivoComms;
using KivoChairSim::SimulatedChair;

// Bounds each wait in StreamChair::run, not a whole command: write runs four transactions one
// after the other, so it can wait up to four times this.
constexpr std::chrono::seconds RunLimit{120};

// The sample chair at the far end of a stream connection, both running.
class StreamChair
{
public:
    // Sets up both ends of the link. The member order matters: chair is declared before
    // m_endpoint, so it exists when the endpoint is built on it.
    explicit StreamChair(KivoChairSim::ChairProfile profile)
        : chair(std::make_shared<SimulatedChair>(std::move(profile)))
        , m_endpoint(chair)
    {
        // The far end is started first, so that it is already being served when the connection's
        // worker connects to it through connector().
        m_endpoint.runOnOwnThread();
        connection = std::make_shared<StreamConnection>(
            std::weak_ptr<IncomingLinkBroker>(),
            KivoWheelchair{"Simulated chair", "02:11:22:33:44:55", KivoWheelchair::Bluetooth, 0},
            m_endpoint.connector());
        connection->startWorker();
        connection->connect({});
    }

    // Ends the connection while the endpoint behind it still exists. Left to the members' own
    // order, m_endpoint would be destroyed before the connection, whose connector came from it.
    ~StreamChair()
    {
        connection.reset();
        m_endpoint.stop();
    }

    // Runs one transaction to its end; its error, or -1 when it did not end.
    int run(std::unique_ptr<PacketGenerator> generator, std::unique_ptr<PacketGenerator>& back)
    {
        // On any end, good or bad, back receives the generator with whatever it gathered, so a
        // caller can still look at partial results. After a timeout back is left as it was, so it
        // must not be taken for the result of this run.
        auto transaction = std::make_shared<KivoTransaction>();
        transaction->setGenerator(std::move(generator));
        // The callback holds its own share of the flag. If the transaction ends after the time
        // limit, when this method has long returned, it still sets a live object.
        auto finished = std::make_shared<ReadyFlag>();
        transaction->setOnFinished([finished](KivoTransaction&) { finished->set(); });
        // Queued only after the callback is in place, otherwise a quick transaction could end
        // unnoticed and the wait would run into the limit.
        connection->enqueue(transaction);
        if (!finished->wait(RunLimit))
            return -1;
        back = transaction->takeGenerator();
        return transaction->error();
    }

    // Shared with the endpoint, which serves it from its own thread. The commands use it to set
    // the link model and to read the request count, the log and the store.
    const std::shared_ptr<SimulatedChair> chair;
    std::shared_ptr<StreamConnection> connection;

private:
    KivoChairSim::ChairStreamEndpoint m_endpoint;
};

// The cast is unchecked: the caller names the same generator class it passed to run and makes sure
// that the pointer is not null. The reference lives only as long as that generator.
template <typename Generator>
const Generator& as(const std::unique_ptr<PacketGenerator>& generator)
{
    return static_cast<const Generator&>(*generator);
}

// The last line of a run, "error N"; a run that failed also says so on stderr.
int finished(QTextStream& out, int error)
{
    // Written for failed runs too, so the output ends with the code in either case; -1 stands for
    // a transaction that did not end within RunLimit.
    out << "error " << error << "\n";
    if (error == 0)
        return 0;
    // Pushes the results out before the error line goes to stderr, so the two keep their order
    // when both streams go to the same place.
    out.flush();
    ToolConsole::printError(QStringLiteral("store"), QStringLiteral("the last transaction failed (error %1)").arg(error));
    return 1;
}

void report(QTextStream& out, const char* what, const ParameterReadResults& results)
{
    out << what << ": scalars " << results.scalars.size() << ", blobs " << results.blobs.size() << "\n";
}

// The chair's directory, then its whole store by the bulk read; false when
// either fails.
bool readStore(StreamChair& link, ParameterReadResults& results, int& error)
{
    // Two transactions, the second built from the first: the directory blob is read by its id and
    // decoded, and the bulk read is then made from that directory. False can come with error 0,
    // when the answer held no blob or the blob did not decode, so callers test the return value
    // and not error.
    std::unique_ptr<PacketGenerator> back;
    error = link.run(std::make_unique<ReadParamsGenerator>(std::vector<uint32_t>{0x0180002F}), back);
    // Stays false when the read fails or brings no blob, so the single test below covers those
    // cases and a failed decode.
    bool decoded = false;
    Blobs::CentralDirectory directory;
    if (error == 0 && back && !as<ReadParamsGenerator>(back).results().blobs.empty())
        directory
            = Blobs::CentralDirectory::decode(as<ReadParamsGenerator>(back).results().blobs.front().value, &decoded);
    if (!decoded)
        return false;
    error = link.run(std::make_unique<ParamsSearchV2Generator>(directory), back);
    if (error != 0 || !back)
        return false;
    results = as<ParamsSearchV2Generator>(back).results();
    return true;
}

int read(const QStringList& args, QTextStream& out)
{
    // Zero, the default, means no second read by id, so "--ids 0" is the same as leaving it out.
    int ids = 0;
    bool search = false;
    int latencyMs = 0;
    for (int i = 0; i < args.size(); ++i) {
        // The index moves on inside the call, so the value is consumed with its option. With
        // "--ids" as the last argument the index equals the list size, and at() throws the usage
        // error.
        if (args[i] == QLatin1String("--ids"))
            ids = int(ToolArgs::number(ToolArgs::at(args, ++i, "scalar count"), "--ids", 0, 100000));
        else if (args[i] == QLatin1String("--search"))
            search = true;
        else if (args[i] == QLatin1String("--latency"))
            latencyMs = int(ToolArgs::number(ToolArgs::at(args, ++i, "latency in ms"), "--latency", 0, 60000));
        else
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(args[i]));
    }

    StreamChair link(KivoChairSim::ChairProfile::sample());
    // Set before the first transaction is queued, so all the reads below run under the chosen
    // latency.
    link.chair->setLinkModel(KivoChairSim::LinkModel::of(std::chrono::milliseconds(latencyMs), 0));
    QElapsedTimer elapsed;
    elapsed.start();
    std::unique_ptr<PacketGenerator> back;
    int error = 0;
    // The search needs no directory, so it runs on its own in place of the bulk read; ids plays no
    // part here.
    if (search) {
        error = link.run(std::make_unique<ParamsSearchGenerator>(), back);
        // Reported even when the error is not 0, as the generator then still holds what was found.
        // back is null only when the run did not end.
        if (back)
            report(out, "search", as<ParamsSearchGenerator>(back).results());
    } else {
        ParameterReadResults bulk;
        if (!readStore(link, bulk, error)) {
            throw ToolFailure(QStringLiteral("the store was not read (transaction error %1)").arg(error));
        }
        report(out, "bulk read", bulk);
        if (ids > 0) {
            std::vector<uint32_t> wanted;
            // Takes the first ids in the order of the bulk read, or all of them when there are
            // fewer: with ids 15, a store of 200 scalars gives 15 and a store of 10 gives 10.
            for (const auto& value : bulk.scalars)
                if (int(wanted.size()) < ids)
                    wanted.push_back(value.pid.fullId());
            error = link.run(std::make_unique<ReadParamsGenerator>(wanted), back);
            if (error == 0 && back) {
                const auto& again = as<ReadParamsGenerator>(back).results().scalars;
                std::size_t same = 0;
                // Compares position by position. This works because wanted was filled from the
                // start of bulk.scalars, so answer i belongs to bulk scalar i. Each pair adds 1
                // only when both id and value agree.
                for (std::size_t i = 0; i < again.size(); ++i)
                    same += again[i].pid == bulk.scalars[i].pid && again[i].value == bulk.scalars[i].value;
                out << "read by id: scalars " << again.size() << ", as in the bulk read " << same << "\n";
            }
        }
    }
    // The count covers the whole life of this link, so it includes the directory read and the bulk
    // read, not just the last transaction.
    out << "requests " << link.chair->requestCount() << ", modelled link "
        << std::chrono::duration_cast<std::chrono::milliseconds>(link.chair->modelledLinkTime()).count()
        << " ms, taken " << elapsed.elapsed() << " ms\n";
    return finished(out, error);
}

int writeVersion(const QStringList& args, QTextStream& out)
{
    KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
    // Stands in for the interface versions of a key. The options below change it or the profile,
    // and both must be complete before the session and the chair are built from them.
    auto record = std::make_shared<Kivo::InterfaceVersionRecord>();
    record->programming = 1;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--v2-only"))
            profile.store.writeParamsV2Only = true;
        else if (arg == QLatin1String("--no-programming"))
            record->programming = Kivo::InterfaceVersionRecord::Absent;
        else
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
    }
    // The probe's answer comes back through this shared session, in writeVersion, and not through
    // the returned generator; back is there only because run needs somewhere to put it.
    auto session = std::make_shared<Kivo::Connection>();
    session->version = std::make_shared<Kivo::Version>(record);
    StreamChair link(std::move(profile));
    std::unique_ptr<PacketGenerator> back;
    const int error = link.run(std::make_unique<CheckWriteVersionGenerator>(session), back);
    out << "write version " << session->writeVersion.load() << "\n";
    return finished(out, error);
}

int write(const QStringList& args, QTextStream& out)
{
    // Options that concern the chair go into the profile, which is moved into the link below and
    // cannot be changed from here afterwards. Options that concern the write go to the generator.
    KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
    WriteOptions options;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--full"))
            options.fullWrite = true;
        else if (arg == QLatin1String("--keep-stamp"))
            options.keepOriginStamp = true;
        else if (arg == QLatin1String("--renew-stamp"))
            options.renewOriginStamp = true;
        else if (arg == QLatin1String("--v2-only"))
            profile.store.writeParamsV2Only = true;
        else
            throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(arg));
    }
    StreamChair link(std::move(profile));
    ParameterReadResults read;
    int error = 0;
    if (!readStore(link, read, error)) {
        throw ToolFailure(QStringLiteral("the store was not read (transaction error %1)").arg(error));
    }
    // Stays null when the chair has no blob with the id tested below, which ends the command.
    // Should the id occur more than once, the last one counts.
    std::shared_ptr<Kivo::ParameterSet> set;
    for (const Kivo::BlobParameterValue& blob : read.blobs)
        if (blob.pid.fullId() == 0x01800006)
            set = Kivo::ParameterSet::createFromNapiTableBytes(
                QByteArray(reinterpret_cast<const char*>(blob.value.data()), int(blob.value.size())));
    if (!set) {
        throw ToolFailure(QStringLiteral("no parameter set for the chair's NAPI table"));
    }
    // Only the ids are passed on, not the values read, so the set covers the same parameters as
    // the chair but does not copy its contents.
    for (const Kivo::ScalarParameterValue& value : read.scalars)
        set->addParameterById(value.pid);
    for (const Kivo::BlobParameterValue& value : read.blobs)
        set->addParameterById(value.pid);
    // Comes after the last addParameterById and before the set is handed to the write generator.
    set->finalise();

    auto record = std::make_shared<Kivo::InterfaceVersionRecord>();
    record->programming = 1;
    auto session = std::make_shared<Kivo::Connection>();
    session->version = std::make_shared<Kivo::Version>(record);
    std::unique_ptr<PacketGenerator> back;
    // Probe and write share one session, so the write generator finds the write version that the
    // probe has stored there. The error reported at the end is that of the write.
    link.run(std::make_unique<CheckWriteVersionGenerator>(session), back);
    // Marks where the write begins in the chair's request log. If 40 requests were logged before
    // and 52 after, the loop below counts entries 40 to 51, so the reads and the probe stay out of
    // the table.
    const std::size_t before = link.chair->requestCount();
    error = link.run(std::make_unique<WriteParamsGenerator>(session, set, options), back);
    const auto requests = link.chair->requests();
    // Ordered by message type, so the printed table has the same order whatever order the requests
    // came in.
    std::map<uint8_t, int> kinds;
    for (std::size_t i = before; i < requests.size(); ++i)
        ++kinds[requests[i].type];
    out << "set: " << set->parameters().size() << " parameters; write version " << session->writeVersion.load()
        << "\n";
    for (const auto& [type, count] : kinds)
        out << "  " << messageKindName(type) << " " << count << "\n";
    // A copy taken after the write has ended, so all comparisons below look at one state of the
    // chair.
    const KivoChairSim::ParameterStore store = link.chair->store();
    std::size_t same = 0, scalars = 0;
    for (const auto& parameter : set->parameters()) {
        // Virtual parameters and blobs are left out of both counts, so a full match reads as "N of
        // N".
        if (parameter->pid().isVirtual() || parameter->pid().isBlob())
            continue;
        ++scalars;
        // Both sides are compared as 32-bit patterns: a raw value of -1 counts as 0xFFFFFFFF.
        same += store.scalar(parameter->pid().fullId()) == uint32_t(parameter->wordValue().raw());
    }
    out << "chair holds " << same << " of " << scalars << " scalars as the set has them\n";
    // A mismatch in the counts above does not change the exit code; only the transaction's error
    // does.
    return finished(out, error);
}

int store(const QStringList& given, QTextStream& out)
{
    // A copy, because ToolKit::take needs a list it can change and the one given is const.
    QStringList args = given;
    // The kit choice of every group; these generators reach the sample chair in
    // this process, not over a radio.
    if (ToolKit::take(args) != ToolKit::Kind::Simulated)
        throw ToolUsageError(QStringLiteral("store works on the simulated chair only (--kit simulated)"));
    const QString action = ToolArgs::at(args, 0, "action (read, write-version, write)");
    // The action is dropped, so each handler sees only its own options and refuses anything else.
    const QStringList rest = args.mid(1);
    if (action == QLatin1String("read"))
        return read(rest, out);
    if (action == QLatin1String("write-version"))
        return writeVersion(rest, out);
    if (action == QLatin1String("write"))
        return write(rest, out);
    throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
}

const char* const kHelp = R"help(The parameter read generators and the write-version probe against the sample
chair, in this process over a socket pair, on the real link and its worker.
  read [--ids <n>] [--search] [--latency <ms>]
      the chair's directory, then the whole store by the bulk read; --ids reads
      the first n (0 to 100000) scalar ids again, 15 at a time, and compares;
      --search walks the store by parameter search instead; --latency (0 to
      60000 ms) slows the simulated link. Prints the values read, the requests,
      the modelled link time, the time taken, then "error N" of the last read.
  write-version [--v2-only] [--no-programming]
      the probe, on a chair that accepts only WriteParamsV2, through a key
      without programming interface; prints "write version N"
  write [--full] [--keep-stamp] [--renew-stamp] [--v2-only]
      reads the store, makes a set of its NAPI table at its defaults, probes the
      write version and writes the set; prints the requests by kind and how many
      values the chair then holds as the set has them
Exit 1 when a run fails (with a line on stderr).
Example:
  kivo-tool store read --ids 15
)help";

// Its constructor runs during static initialisation and puts the group in the registry, so no list
// of groups has to name it.
const ToolCommandRegistration registration({
    QStringLiteral("store"),
    QStringLiteral("store read [--ids <n>] [--search] [--latency <ms>]\n"
                   "store write-version [--v2-only] [--no-programming]\n"
                   "store write [--full] [--keep-stamp] [--renew-stamp] [--v2-only]"),
    &store,
    QString::fromUtf8(kHelp),
});

} // namespace

// kivo-tool kci: configuration image files.
//   kci dump <file> [--key <key string>]        the tables, one row per line
//   kci roundtrip <in> <out> [--key <key>]      opens an image into a system and saves it again
//   kci sample <out> [--profile <chair.json>]   the image of a simulated chair's program
// The key is the document key of the settings unless --key gives another (for
// this run only). A file that is no configuration image (damaged, of another
// kind, another key) or cannot be written: one line on stderr, exit 1. An
// output that exists already is refused (exit 2) and left as it is.
// Nodes come back ordered by node id, the key of their table.
#include "DocumentKeyOverride.h"
#include "ToolCommand.h"
#include "ToolConsole.h"

#include "KivoCommon/files/KivoKCI.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/NodeRecordAdapters.h"
#include "simulator/ChairProfile.h"
#include "simulator/ParameterStore.h"

#include <QFileInfo>

#include <memory>
#include <set>

namespace {

class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

struct Arguments
{
    QStringList paths;
    QString key;
    QString profile;
};

Arguments parse(const QStringList& args, int pathCount, bool takesProfile)
{
    Arguments parsed;
    bool haveKey = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--key")) {
            parsed.key = ToolArgs::at(args, ++i, "value of --key");
            haveKey = true;
        } else if (takesProfile && arg == QLatin1String("--profile")) {
            parsed.profile = ToolArgs::at(args, ++i, "profile file");
        } else if (arg.startsWith(QLatin1String("--"))) {
            throw ToolUsageError(QStringLiteral("unknown option: %1").arg(arg));
        } else {
            parsed.paths << arg;
        }
    }
    if (parsed.paths.size() < pathCount)
        throw ToolUsageError(parsed.paths.isEmpty() ? QStringLiteral("missing file") : QStringLiteral("missing output file"));
    if (parsed.paths.size() > pathCount)
        throw ToolUsageError(QStringLiteral("unexpected argument: %1").arg(parsed.paths.at(pathCount)));
    if (haveKey)
        DocumentKeyOverride::checkShape(parsed.key);
    return parsed;
}

const char* const tableOrder[] = {"meta",      "scalar",      "blob",      "node",      "firmware",     "assets",
                                  "angle_sensor", "error_state", "event_log", "statistic", "hw_parameters"};

QString valueText(const QVariant& value)
{
    switch (int(value.type())) {
    case QMetaType::QByteArray:
        return QStringLiteral("x'%1'").arg(QString::fromLatin1(value.toByteArray().toHex().toUpper()));
    case QMetaType::QString:
        return QLatin1Char('"') + value.toString().replace(QLatin1Char('"'), QLatin1String("\\\"")) + QLatin1Char('"');
    case QMetaType::UnknownType:
        return QStringLiteral("NULL");
    default:
        return value.toString();
    }
}

int dump(const Arguments& a, QTextStream& out)
{
    const DocumentKeyOverride key(a.key);
    KivoKCI image(a.paths.at(0));
    QVariantHash tables;
    if (!image.readTables(tables))
        throw Failure(QStringLiteral("not a readable configuration image (damaged, another kind of file or "
                                     "another key): %1")
                          .arg(a.paths.at(0)));
    for (const char* table : tableOrder) {
        if (!tables.contains(QLatin1String(table))) {
            out << table << ": absent\n";
            continue;
        }
        const QVariantList rows = tables.value(QLatin1String(table)).toList();
        out << table << ": " << rows.size() << (rows.size() == 1 ? " row\n" : " rows\n");
        for (const QVariant& row : rows) {
            const QVariantHash hash = row.toHash();
            QStringList names = hash.keys();
            names.sort();
            QStringList cells;
            for (const QString& name : names)
                cells << name + QLatin1Char('=') + valueText(hash.value(name));
            out << "  " << cells.join(QLatin1Char(' ')) << "\n";
        }
    }
    out << "time stamps: firmware " << image.firmwareTimeStampType() << ", event_log " << image.eventLogTimeStampType()
        << "\n";
    return 0;
}

// The output must be a new file; a link counts as taken, even one to nothing.
void refuseExisting(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        throw ToolUsageError(QStringLiteral("the output exists already: %1").arg(path));
}

void save(Kivo::System& system, const QString& path)
{
    if (!system.writeToFile(path))
        throw Failure(QStringLiteral("cannot write %1").arg(path));
}

QString programState(const Kivo::System& system)
{
    if (system.parameterSet())
        return QStringLiteral("program installed");
    return system.invalidParameterSet() ? QStringLiteral("program kept aside (not well formed)")
                                        : QStringLiteral("no program");
}

int roundTrip(const Arguments& a, QTextStream& out)
{
    refuseExisting(a.paths.at(1));
    const DocumentKeyOverride key(a.key);
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    if (!system->openFile(a.paths.at(0))) {
        if (!system->readAttempted())
            throw Failure(QStringLiteral("not a readable configuration image (damaged, another kind of file or "
                                         "another key): %1")
                              .arg(a.paths.at(0)));
        throw Failure(QStringLiteral("no program can be made of the image's NAPI table: %1").arg(a.paths.at(0)));
    }
    save(*system, a.paths.at(1));
    out << a.paths.at(1) << ": " << system->nodes()->size() << " nodes, " << programState(*system) << "\n";
    return 0;
}

// What a read of the simulated chair gives: its nodes, logs, errors,
// statistics and the values of its store.
std::shared_ptr<Kivo::System> systemOf(const KivoChairSim::ChairProfile& profile)
{
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    for (const KivoChairSim::NodeProfile& node : profile.nodes) {
        KivoComms::VersionInformation::AssetRecord assets;
        assets.assets = node.assets;
        assets.numberOfAssets = uint8_t(node.assets.size());
        KivoComms::VersionInformation::AngleSensorRecord sensors;
        sensors.sensors = node.angleSensors;
        sensors.numberOfAngleSensors = uint8_t(node.angleSensors.size());
        auto made = std::make_shared<Kivo::Node>(KivoComms::toNodeIdentity(KivoComms::NodeIdEntry{node.id, node.name}),
                                                 KivoComms::toAppVersions(node.version),
                                                 KivoComms::toAssetVersions(assets),
                                                 KivoComms::toAngleSensors(sensors));
        system->addNode(made);
        KivoComms::VersionInformation::HardwareParametersRecord hardware;
        hardware.parameters = node.hardwareParameters;
        for (const auto& parameter : KivoComms::toFactoryParameters(hardware))
            made->addHardwareParameter(parameter);
    }
    const auto logOf = [&profile](int type) {
        std::vector<std::shared_ptr<Kivo::SystemLog>> entries;
        const auto found = profile.logs.find(type);
        if (found == profile.logs.end())
            return entries;
        for (const KivoComms::EventRecord& record : found->second)
            entries.push_back(std::make_shared<Kivo::SystemLog>(KivoComms::toEventLogRecord(KivoComms::EventRecord(record)),
                                                                int(entries.size())));
        std::sort(entries.begin(), entries.end(), Kivo::systemLogBySortOrderDescending);
        return entries;
    };
    system->setEventLog(logOf(2), false);
    system->setErrorLog(logOf(1));
    system->setConfigurationLog(logOf(3));
    std::vector<std::shared_ptr<Kivo::ActiveError>> errors;
    for (const KivoComms::ErrorRecord& error : profile.errors)
        errors.push_back(std::make_shared<Kivo::ActiveError>(KivoComms::toActiveErrorRecord(error),
                                                             system->findNodeById(error.address)));
    system->setActiveErrors(std::move(errors), true);
    std::vector<std::shared_ptr<Kivo::Statistic>> statistics;
    for (const auto& statistic : profile.statistics)
        statistics.push_back(std::make_shared<Kivo::Statistic>(statistic.first, statistic.second));
    system->setStatistics(std::move(statistics));

    const KivoChairSim::ParameterStore store(profile.store);
    std::vector<KivoComms::ScalarParameter> scalars;
    std::set<uint32_t> seen;
    for (const KivoChairSim::StoreObject& object : profile.store.objects) {
        const std::vector<uint8_t> functions =
            object.kind == KivoChairSim::StoreObject::PerFunction ? object.functions : std::vector<uint8_t>{0};
        for (const uint8_t function : functions) {
            // A parameter that two NAPIs list comes once, as a read of the store gives it.
            for (const KivoComms::ScalarParameter& value : store.groupValues(object.napiName, function)) {
                if (seen.insert(value.id).second)
                    scalars.push_back(value);
            }
        }
    }
    std::vector<KivoComms::BlobParameter> blobs;
    for (const auto& blob : profile.store.blobs)
        blobs.push_back({blob.first, std::vector<uint8_t>(blob.second.begin(), blob.second.end())});
    if (const std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::create(Kivo::napiTableFromRows(blobs))) {
        if (set->populate(scalars, blobs, store.directory(), 3))
            system->setParameterSet(set);
        else
            system->setInvalidParameterSet(set);
    }
    system->setDiagnosticsReadTime(QDateTime(QDate(2024, 7, 3), QTime(9, 0), Qt::UTC), 0);
    return system;
}

int sample(const Arguments& a, QTextStream& out)
{
    refuseExisting(a.paths.at(0));
    const DocumentKeyOverride key(a.key);
    KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
    if (!a.profile.isEmpty()) {
        QString error;
        const std::optional<KivoChairSim::ChairProfile> read = KivoChairSim::ChairProfile::fromFile(a.profile, &error);
        if (!read)
            throw Failure(QStringLiteral("not a chair profile: %1: %2").arg(a.profile, error));
        profile = *read;
    }
    const std::shared_ptr<Kivo::System> system = systemOf(profile);
    save(*system, a.paths.at(0));
    out << a.paths.at(0) << ": " << system->nodes()->size() << " nodes, " << programState(*system) << "\n";
    return 0;
}

int run(const QStringList& args, QTextStream& out)
{
    const QString action = ToolArgs::at(args, 0, "action (dump, roundtrip or sample)");
    try {
        if (action == QLatin1String("dump"))
            return dump(parse(args.mid(1), 1, false), out);
        if (action == QLatin1String("roundtrip"))
            return roundTrip(parse(args.mid(1), 2, false), out);
        if (action == QLatin1String("sample"))
            return sample(parse(args.mid(1), 1, true), out);
    } catch (const Failure& failure) {
        out.flush();
        ToolConsole::printError(QStringLiteral("kci"), QString::fromStdString(failure.what()));
        return 1;
    }
    throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
}

const char* const kHelp = R"help(Configuration image files (.kci).
  dump <file> [--key <key string>]         the tables, one row per line (nodes by node id)
  roundtrip <in> <out> [--key <key>]       opens an image into a system and saves it again
  sample <out> [--profile <chair .json>]   the image of a simulated chair's program
The key is the "Security/DocumentKey" setting's unless --key gives another
("aes256:" and 32 printable characters) for this run only. A file that is no configuration
image (damaged, of another kind, another key) or cannot be written: one line
on stderr, exit 1.
Example:
  kivo-tool kci dump %SAMPLE%
)help";

const ToolCommandRegistration registration({
    QStringLiteral("kci"),
    QStringLiteral("kci dump <image file> [--key <key string>]\n"
                   "kci roundtrip <image file> <new image file> [--key <key string>]\n"
                   "kci sample <new image file> [--profile <chair profile json>] [--key <key string>]"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace

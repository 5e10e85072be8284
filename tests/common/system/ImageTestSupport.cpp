/*
 * Builds the chair systems that the image tests work on, with fixed values throughout so that
 * results can be compared from run to run. fullImageSystem() puts the pieces together: a richly
 * filled main node, a second plain node, three logs, active errors, statistics, a parameter set
 * and the time of reading. The helpers in the unnamed namespace make single records and the main
 * node. setLogFeatureVersion() changes a finished system afterwards.
 */
#include "tests/common/system/ImageTestSupport.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/FeatureVersion.h"

namespace KivoTest {

namespace {

// The code also shapes the subcode and the data, so entries can be told apart: code 10 gives
// subcode 11 and the data bytes 0x0A, 0x0A. The cast wraps, so code 255 would give subcode 0.
Kivo::EventLogRecord logRecord(uint32_t seconds, uint8_t code, uint32_t serial)
{
    Kivo::EventLogRecord record;
    record.seconds = seconds;
    record.milliseconds = 250;
    record.hardwareVariant = 108;
    record.moduleKey = 1;
    record.manufactureYear = 13;
    record.manufactureMonth = 11;
    record.serial = serial;
    record.shown = true;
    record.clockSet = true;
    record.code = code;
    record.subcode = uint8_t(code + 1);
    record.data = {0x0A, uint8_t(code)};
    return record;
}

std::shared_ptr<Kivo::SystemLog> logEntry(uint32_t seconds, uint8_t code, int sortOrder)
{
    // Serials such as 0xF000000A exceed the signed 32-bit range, so a reader that treats them as
    // signed shows up.
    return std::make_shared<Kivo::SystemLog>(logRecord(seconds, code, 0xF0000000u + code), sortOrder);
}

std::shared_ptr<Kivo::Node> mainNode()
{
    std::vector<Kivo::AppSlot> applications = {appSlot(0, 1, {1, 1, 0, 5}), appSlot(1, 2, {7, 2, 3, 301}),
                                        appSlot(2, 7, {0, 0, 0, 0})};
    applications[1].supportsFug = 1;
    applications[1].fugVersion = 2;
    applications[1].timeStampSeconds = 458000000;
    applications[1].timeStampMilliseconds = 999;
    applications[1].uncommitted = 1;
    applications[1].notProductionRelease = 1;
    for (Kivo::AppSlot& slot : applications)
        slot.flags = (slot.major | slot.minor | slot.revision | slot.build) != 0 ? 1 : 0;
    // Makes an own copy of what versions() returns, so the fields below can be set without
    // touching the returned record.
    auto versionRecord = std::make_shared<Kivo::AppVersions>(*versions(108, applications, 1));
    versionRecord->moduleType = 108;
    versionRecord->moduleKey = 2;
    versionRecord->hardwareVersionMajor = 2;
    versionRecord->hardwareVersionMinor = 513;
    auto assets = std::make_shared<Kivo::AssetVersions>();
    assets->assets = {appSlot(4, 40, {1, 0, 0, 9}), appSlot(5, 41, {2, 0, 1, 0})};
    assets->assets[0].timeStampSeconds = 1234;
    auto sensors = std::make_shared<Kivo::AngleSensors>();
    Kivo::AngleSensor sensor;
    sensor.portPrefix = 1;
    sensor.protocolVersion = 1;
    sensor.softwareMajor = 1;
    sensor.softwareMinor = 2;
    sensor.softwareRevision = 3;
    sensor.hardwareVariant = 63;
    sensor.hardwareMajor = 1;
    sensor.manufactureYear = 13;
    sensor.manufactureMonth = 5;
    sensor.serial = 4242;
    sensors->sensors = {sensor};
    Kivo::NodeIdentity id = identity(1, 52001, 1, 13);
    // Variant 108 and module key 2 repeat the values in the version record; change them together
    // to keep the two descriptions of the node consistent.
    id.cpuIndex = 1;
    id.hardwareVariant = 108;
    id.moduleKey = 2;
    return std::make_shared<Kivo::Node>(id, versionRecord, assets, sensors);
}

} // namespace

std::shared_ptr<Kivo::ParameterSet> chairValueSet(const KivoComms::Blobs::NapiTableData& table)
{
    sampleQdx();
    return populatedSet(table);
}

QDateTime imageReadTime()
{
    // Fixed and in UTC, so neither the clock nor the time zone of the machine matters.
    // fullImageSystem() uses the same function, which lets a test compare against it.
    return QDateTime(QDate(2024, 7, 3), QTime(10, 20, 30, 400), Qt::UTC);
}

std::shared_ptr<Kivo::System> fullImageSystem()
{
    sampleQdx();
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    // Kept in a variable because the first active error below must refer to this same node object.
    const std::shared_ptr<Kivo::Node> main = mainNode();
    system->addNode(main);
    main->addHardwareParameter(std::make_shared<Kivo::FactoryParameter>(std::make_pair(116u, 4096u)));
    // The largest 32-bit value, which a signed type would show as -1.
    main->addHardwareParameter(std::make_shared<Kivo::FactoryParameter>(std::make_pair(1u, 0xFFFFFFFFu)));
    system->addNode(node(2, 61002, 7, {appSlot(1, 2, {5, 0, 4, 88})}));

    system->setEventLog({logEntry(400000000, 10, 1), logEntry(399000000, 11, 0)}, true);
    system->setErrorLog({logEntry(300000000, 20, 0)});
    system->setConfigurationLog({logEntry(200000000, 30, 0)});

    // Never added to the system: the second active error refers to a node that the system does not
    // list.
    const std::shared_ptr<Kivo::Node> gone = node(9, 99, 60);
    system->setActiveErrors({std::make_shared<Kivo::ActiveError>(Kivo::ActiveErrorRecord{3, 1, 1}, main),
                             std::make_shared<Kivo::ActiveError>(Kivo::ActiveErrorRecord{4, 2, 9}, gone)},
                            true);
    // Covers an ordinary value, one just below the 32-bit maximum, and an id, 999, for which the
    // sample database has no definition.
    system->setStatistics({std::make_shared<Kivo::Statistic>(1, 12345), std::make_shared<Kivo::Statistic>(2, 0xFFFFFFFEu),
                           std::make_shared<Kivo::Statistic>(999, 5)});
    system->setParameterSet(chairValueSet(Kivo::Napis::vosk2NapiTable()));
    system->setDiagnosticsReadTime(imageReadTime(), 3);
    return system;
}

// Needs a system that already has a main node, since the pointer is used unchecked. The new object
// replaces the node's feature version with a usable record holding one entry, number 2 at the
// given version.
void setLogFeatureVersion(Kivo::System& system, uint8_t version)
{
    auto record = std::make_shared<Kivo::FeatureVersionRecord>();
    record->status = Kivo::FeatureVersionRecord::Usable;
    record->entries = {{2, version}};
    system.mainNode()->setFeatureVersion(std::make_shared<Kivo::FeatureVersion>(record));
}

} // namespace KivoTest

/*
 * Fills decoded message records by hand, passes them through the adapter functions and compares
 * the Kivo records that come out. No bytes are decoded here: the tests pin down which source field
 * feeds which target field, also where the names differ, and how flags and signed numbers change
 * on the way. The tests share no state and can run in any order.
 */
#include "comms/messages/NodeRecordAdapters.h"

#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"

#include <gtest/gtest.h>

using namespace KivoComms;

// Every field gets a value of its own, so two fields swapped in the copy show.
TEST(NodeRecordAdapters, NodeIdentityCarriesEveryNameField)
{
    NodeIdEntry entry;
    entry.nodeId = 7;
    entry.name.cpuIndex = 2;
    entry.name.hardwareVariant = 108;
    entry.name.moduleKey = 3;
    entry.name.manufactureYear = 12;
    entry.name.manufactureMonth = 4;
    entry.name.serial = 4711;
    entry.name.nameManagementSupported = true;
    const Kivo::NodeIdentity identity = toNodeIdentity(entry);
    EXPECT_EQ(identity.nodeId, 7);
    EXPECT_EQ(identity.cpuIndex, 2);
    EXPECT_EQ(identity.hardwareVariant, 108);
    EXPECT_EQ(identity.moduleKey, 3);
    EXPECT_EQ(identity.manufactureYear, 12);
    EXPECT_EQ(identity.manufactureMonth, 4);
    EXPECT_EQ(identity.serial, 4711u);
    // The bool nameManagementSupported arrives as the number 1.
    EXPECT_EQ(identity.nmSupported, 1);
    // The text must be the one nodeIdToString() gives for the source entry, so a change of its
    // format carries over to logText. The start is checked on its own as well, with the id padded
    // by spaces.
    EXPECT_EQ(identity.logText, QString::fromStdString(nodeIdToString(&entry)));
    EXPECT_TRUE(identity.logText.startsWith(QStringLiteral("Node: id:   7")));
}

TEST(NodeRecordAdapters, VersionRecordsKeepSlotsInOrder)
{
    // 300, 700, 913 and 4000 do not fit in a byte, so a field that is too narrow on either side
    // would change them and fail the test.
    VersionInformation::NodeVersionRecord record;
    record.moduleType = 300;
    record.moduleKey = 5;
    record.description = "Power module A";
    record.hardwareVariant = 63;
    record.hardwareVersionMajor = 9;
    record.hardwareVersionMinor = 700;
    record.cpuIndex = 1;
    record.applicationSlotsUsed = 2;
    record.currentApplicationSlot = 3;
    VersionInformation::ApplicationRecord application;
    application.slot = 3;
    application.flagBit0 = true;
    application.supportsFirmwareUpgrade = true;
    application.firmwareUpgradeVersion = 6;
    application.applicationId = 56;
    application.softwareVersionMajor = 11;
    application.softwareVersionMinor = 12;
    application.softwareRevision = 913;
    // This flag arrives as notProductionRelease, and flagBit0 as flags. uncommitted must stay 0,
    // so a flag copied into the wrong place shows.
    application.flag7Bit1 = true;
    application.softwareBuild = 4000;
    application.timeStamp.seconds = 123456;
    application.timeStamp.milliseconds = 789;
    // The second record is left at its defaults and must still come through: the result has two
    // slots, with the filled one first.
    record.applications = {application, VersionInformation::ApplicationRecord{}};
    const auto versions = toAppVersions(record);
    EXPECT_EQ(versions->moduleType, 300);
    EXPECT_EQ(versions->moduleKey, 5);
    EXPECT_EQ(versions->description, QStringLiteral("Power module A"));
    EXPECT_EQ(versions->hardwareVariant, 63);
    EXPECT_EQ(versions->hardwareVersionMajor, 9);
    EXPECT_EQ(versions->hardwareVersionMinor, 700);
    // applicationSlotsUsed and currentApplicationSlot arrive under other names; their values 2 and
    // 3 differ, so a swap shows.
    EXPECT_EQ(versions->appSlotsUsed, 2);
    EXPECT_EQ(versions->currentRunningApp, 3);
    EXPECT_EQ(versions->logText, QString::fromStdString(versionInfoToString(&record)));
    ASSERT_EQ(versions->applications.size(), 2u);
    const Kivo::AppSlot& slot = versions->applications[0];
    EXPECT_EQ(slot.slot, 3);
    EXPECT_EQ(slot.flags, 1);
    EXPECT_EQ(slot.supportsFug, 1);
    EXPECT_EQ(slot.fugVersion, 6);
    EXPECT_EQ(slot.applicationId, 56);
    EXPECT_EQ(slot.major, 11);
    EXPECT_EQ(slot.minor, 12);
    EXPECT_EQ(slot.revision, 913);
    EXPECT_EQ(slot.build, 4000);
    EXPECT_EQ(slot.timeStampSeconds, 123456u);
    EXPECT_EQ(slot.timeStampMilliseconds, 789);
    EXPECT_EQ(slot.uncommitted, 0);
    EXPECT_EQ(slot.notProductionRelease, 1);
}

TEST(NodeRecordAdapters, SensorsNapisAndHardwareParameters)
{
    VersionInformation::AngleSensorRecord sensors;
    VersionInformation::AngleSensorEntry entry;
    entry.portPrefix = 4;
    entry.protocolVersion = 1;
    entry.softwareVersionMajor = 2;
    entry.softwareVersionMinor = 3;
    entry.softwareRevision = 5;
    entry.notForProduction = true;
    entry.hardwareVariant = 61;
    entry.hardwareVersionMajor = 6;
    entry.hardwareVersionMinor = 7;
    entry.manufactureYear = 8;
    entry.manufactureMonth = 9;
    entry.serial = 99999;
    sensors.sensors = {entry};
    const auto adapted = toAngleSensors(sensors);
    ASSERT_EQ(adapted->sensors.size(), 1u);
    const Kivo::AngleSensor& s = adapted->sensors[0];
    // One comparison covers eleven fields, so the numbers below must stay in the same order as the
    // fields here. notForProduction arrives as the 1 after the software revision 5.
    EXPECT_EQ(std::vector<int>({s.portPrefix, s.protocolVersion, s.softwareMajor, s.softwareMinor, s.softwareRevision,
                                s.notProductionRelease, s.hardwareVariant, s.hardwareMajor, s.hardwareMinor,
                                s.manufactureYear, s.manufactureMonth}),
              std::vector<int>({4, 1, 2, 3, 5, 1, 61, 6, 7, 8, 9}));
    EXPECT_EQ(s.serial, 99999u);

    VersionInformation::NapiInfoRecord napis;
    // The list of pairs is taken over as it is, names, numbers and order alike.
    napis.napis = {{Blobs::NapiName(3), 2}, {Blobs::NapiName(7), 1}};
    EXPECT_EQ(toNodeNapis(napis)->napis, napis.napis);

    VersionInformation::HardwareParametersRecord hardware;
    // 0x00350000 is 53 * 65536, so parameter 2 reads as 53.0 in 16.16 fixed point. -1 keeps its
    // bits and comes out as the unsigned raw value 0xFFFFFFFF.
    hardware.parameters = {{2, 0x00350000}, {150, -1}};
    const auto parameters = toFactoryParameters(hardware);
    ASSERT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters[0]->id(), 2u);
    EXPECT_DOUBLE_EQ(parameters[0]->doubleValue(), 53.0);
    EXPECT_EQ(parameters[1]->id(), 150u);
    EXPECT_EQ(parameters[1]->rawValue(), 0xFFFFFFFFu);
}

TEST(NodeRecordAdapters, LogAndErrorRecords)
{
    // The braces fill the record in the order code, subcode, address, and address arrives as
    // nodeAddress.
    const Kivo::ActiveErrorRecord error = toActiveErrorRecord(ErrorRecord{9, 8, 7});
    EXPECT_EQ(std::vector<int>({error.code, error.subcode, error.nodeAddress}), std::vector<int>({9, 8, 7}));

    EventRecord event;
    event.timeStamp.seconds = 90061;
    event.timeStamp.milliseconds = 12;
    event.nodeName.variant = 60;
    event.nodeName.moduleKey = 2;
    event.nodeName.manufactureYear = 13;
    event.nodeName.manufactureMonth = 5;
    event.nodeName.serial = 321;
    // state, firstPower and timeStampValid arrive as shown, firstPowerUp and clockSet. The middle
    // one is false between two that are true, so swapping it with either neighbour shows.
    event.state = true;
    event.firstPower = false;
    event.timeStampValid = true;
    event.code = 6;
    event.subcode = 2;
    event.data = {0x0A, 0x1B};
    // The event is handed over by move, so its fields should not be read after this; the checks
    // compare with written-out numbers instead.
    const Kivo::EventLogRecord log = toEventLogRecord(std::move(event));
    EXPECT_TRUE(log.hasTimeStamp);
    EXPECT_EQ(log.seconds, 90061u);
    EXPECT_EQ(log.milliseconds, 12);
    // The nested nodeName is flattened into the log record, where its variant is called
    // hardwareVariant.
    EXPECT_EQ(std::vector<int>({log.hardwareVariant, log.moduleKey, log.manufactureYear, log.manufactureMonth}),
              std::vector<int>({60, 2, 13, 5}));
    EXPECT_EQ(log.serial, 321u);
    EXPECT_TRUE(log.shown);
    EXPECT_FALSE(log.firstPowerUp);
    EXPECT_TRUE(log.clockSet);
    EXPECT_EQ(log.code, 6);
    EXPECT_EQ(log.subcode, 2);
    EXPECT_EQ(log.data, (std::vector<uint8_t>{0x0A, 0x1B}));
}

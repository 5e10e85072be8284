// Writing a bundle to the simulated chair: every configuration checked
// before any slot is touched, each written and stored in its slot with the
// primary one last, then one reboot; the wrappers' outcome when the chair
// was changed or not, a stale task result, and a whole write that loses its
// link on the way.
#include "tests/engine/program/WriteSession.h"

#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"

#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/files/DocumentValues.h"
#include "KivoCommon/firmware/KivoKFI.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/ChairConfigMessages.h"
#include "comms/messages/FirmwareUpgradeMessages.h"
#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using KivoChairSim::ChairFault;

namespace {

constexpr uint8_t StoreType = KivoComms::StoreChairConfig::Type;
constexpr uint8_t DeleteType = KivoComms::DeleteChairConfig::Type;
constexpr uint8_t WriteV2Type = KivoComms::WriteParamsV2::Type;
constexpr uint8_t ModeSwitchType = KivoComms::RequestModeSwitch::Type;
// A scalar the dealer edits; each configuration carries its own value.
constexpr uint32_t MarkerId = 0x0100000A;
constexpr qint64 EndBoundMs = 120000;

// The marker's raw value of the configuration for a slot.
int32_t markerFor(int slot)
{
    return (40 + slot) << 16;
}

// A bundle of sample configurations for the slotOrder in this order, each with
// its own marker value, made through a bundle file's tables so that any
// order of slotOrder can be had; its handle. Engine thread.
uint addBundle(KivoEngine* e, const std::vector<int>& slotOrder, int primary,
               const std::function<void(Kivo::ParameterSet&, int slot)>& edit = {},
               const KivoComms::Blobs::NapiTableData& table = KivoTest::sampleChairNapiTable(),
               const Kivo::FirmwareSet& firmware = {})
{
    Kivo::Bundle made;
    for (size_t i = 0; i < slotOrder.size(); ++i) {
        const auto set = KivoTest::populatedSet(table, KivoTest::sampleChairOptions());
        EXPECT_TRUE(made.addConfiguration(set));
    }
    QVariantHash tables = made.toDict();
    // The tables as a file gives them: rows with camelCase keys.
    for (auto table = tables.begin(); table != tables.end(); ++table) {
        QVariantList rows;
        for (const QVariant& row : table.value().toList()) {
            QVariantHash renamed;
            const QVariantHash hash = row.toHash();
            for (auto column = hash.begin(); column != hash.end(); ++column)
                renamed.insert(DocumentValues::camelCase(column.key()), column.value());
            rows.append(renamed);
        }
        table.value() = rows;
    }
    QVariantList configs = tables.value(QStringLiteral("config")).toList();
    for (int i = 0; i < configs.size(); ++i) {
        QVariantHash row = configs.at(i).toHash();
        row.insert(QStringLiteral("slot"), slotOrder.at(size_t(i)));
        configs[i] = row;
    }
    tables.insert(QStringLiteral("config"), configs);
    auto bundle = std::make_shared<Kivo::Bundle>();
    EXPECT_TRUE(bundle->fromDict(tables).ok());
    bundle->setPrimaryConfigId(primary);
    if (!firmware.empty())
        bundle->addFirmwareSet(firmware);
    for (const auto& config : bundle->configs()) {
        const auto marker = config.parameterSet->findParameter(Kivo::PId::fromFullId(MarkerId, false));
        EXPECT_TRUE(marker);
        if (marker)
            marker->setWordValue(Kivo::ScalarValue::fromRaw(markerFor(config.slot)));
        if (edit)
            edit(*config.parameterSet, config.slot);
    }
    const uint handle = bundle->handle();
    e->addBundle(std::move(bundle));
    return handle;
}

std::vector<int> storedSlots(const WriteSession& session, size_t from)
{
    std::vector<int> slotOrder;
    for (const auto& request : session.requests(StoreType, from))
        slotOrder.push_back(request.payload.empty() ? -1 : int(request.payload.front()));
    return slotOrder;
}

// The requests that change the chair's program or its slotOrder, from the index on.
size_t changingRequests(const WriteSession& session, size_t from)
{
    return session.requests(StoreType, from).size() + session.requests(DeleteType, from).size()
           + session.requests(WriteV2Type, from).size() + session.requests(KivoComms::WriteParams::Type, from).size();
}

// A set of the power module's firmware, newer than what it runs, read from a
// file of the fixture writer in the folder.
Kivo::FirmwareSet powerModuleFirmware(const QTemporaryDir& folder)
{
    KivoTest::FirmwareImageWriter writer;
    writer.add(KivoTest::FirmwareImageWriter::image(7, 7, 3, 0, 1));
    KivoTest::FirmwareImageWriter::Requirement requirement;
    requirement.hwVariant = 108;
    requirement.hwVersionMin = 2;
    requirement.hwVersionMax = 2;
    writer.add(requirement);
    const QString path = folder.filePath(QStringLiteral("power.kfiz"));
    EXPECT_TRUE(writer.write(path));
    KivoKFI file(path);
    return file.readFirmware();
}

// The writable chair whose main module (node 4) runs another version of its
// NAPI: the sample program is not for it.
KivoChairSim::ChairProfile withOtherMainModule()
{
    KivoChairSim::ChairProfile profile = writableChair();
    for (auto& node : profile.nodes)
        for (auto& pair : node.napis)
            if (node.id == 4 && pair.name == KivoComms::Blobs::NapiName(7))
                pair.version = 5;
    return profile;
}

// A set that is not well formed: a profiled parameter copied to a second function.
void breakFunctions(Kivo::ParameterSet& set, int)
{
    for (const auto& parameter : std::vector(set.parameters())) {
        if (parameter->pid().isStored() && !parameter->pid().isBlob() && parameter->metaData().profiled) {
            ASSERT_TRUE(set.addParameterById(Kivo::PId(parameter->pid().baseId(), 2, false)));
            set.finalise();
            return;
        }
    }
    FAIL() << "no profiled parameter";
}

} // namespace

TEST(EngineBundleWrite, WritesEverySlotWithThePrimaryLastRebootsAndClosesTheBundle)
{
    WriteSession session;
    ASSERT_TRUE(session.begin());
    uint handle = 0;
    session.onEngine([&](KivoEngine* e) { handle = addBundle(e, {2, 1, 3}, 1); });
    const size_t before = session.chair->requests().size();
    const Outcome outcome = session.run([](KivoEngine* e) { return e->writeCloseBundleFile(); });
    ASSERT_TRUE(outcome.result) << outcome.code << " " << outcome.text.toStdString();

    EXPECT_EQ(storedSlots(session, before), (std::vector<int>{2, 3, 1}));
    // Every slot emptied before the first configuration went out.
    const auto all = session.chair->requests();
    long firstWrite = -1;
    long lastDelete = -1;
    long lastStore = -1;
    long reboot = -1;
    for (size_t i = before; i < all.size(); ++i) {
        const uint8_t type = all[i].type;
        if (type == WriteV2Type && firstWrite < 0)
            firstWrite = long(i);
        if (type == DeleteType)
            lastDelete = long(i);
        if (type == StoreType)
            lastStore = long(i);
        if (type == ModeSwitchType && lastStore >= 0 && reboot < 0)
            reboot = long(i);
    }
    ASSERT_GE(lastDelete, 0);
    EXPECT_LT(lastDelete, firstWrite);
    EXPECT_GT(reboot, lastStore);
    // The chair runs the primary configuration, read back into its document.
    EXPECT_EQ(session.chairScalar(MarkerId), uint32_t(markerFor(1)));
    const auto marker = session.remote()->parameterSet()->findParameter(Kivo::PId::fromFullId(MarkerId, false));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->wordValue().raw(), markerFor(1));
    EXPECT_TRUE(session.rig.engine().isConnected());
    session.onEngine([handle](KivoEngine* e) { EXPECT_FALSE(e->getBundle(handle)); });
}

// Nothing is deleted or written unless every configuration passes, and a
// failure before any change keeps the chair connected with its own code; a
// slot the chair cannot store is refused before the bundle's firmware goes in.
TEST(EngineBundleWrite, RefusalsBeforeAnyChangeKeepTheirOwnCodeAndTheLink)
{
    QTemporaryDir folder;
    const Kivo::FirmwareSet power = powerModuleFirmware(folder);
    ASSERT_FALSE(power.empty());
    const struct
    {
        const char* what;
        std::vector<int> slotOrder;
        std::function<void(Kivo::ParameterSet&, int)> edit;
        bool bundle;
        int code;
        int level = EngineeringLevel;
        KivoChairSim::ChairProfile profile = writableChair();
        KivoComms::Blobs::NapiTableData table = KivoTest::sampleChairNapiTable();
        Kivo::FirmwareSet firmware = {};
    } cases[] = {
        {"one configuration not well formed", {1, 2, 3},
         [](Kivo::ParameterSet& set, int slot) {
             if (slot == 3)
                 breakFunctions(set, slot);
         },
         true, EngineError::BundleFailedNotCompatible},
        {"configurations for another main module", {1, 2}, {}, true,
         EngineError::BundleFailedNotCompatible, EngineeringLevel, withOtherMainModule()},
        {"a configuration in slot 0, with firmware for the chair", {1, 0}, {}, true,
         EngineError::BundleFailedNotCompatible, EngineeringLevel, writableChair(), KivoTest::sampleChairNapiTable(),
         power},
        {"no bundle open", {}, {}, false, EngineError::FileOpenFailed},
        {"a dealer, who may not store the slots", {1}, {}, true, EngineError::GenericOperationError, DealerLevel},
        {"a chair without configuration slots", {1}, {}, true, EngineError::ChairConfigsNotSupported,
         EngineeringLevel, withFeatures(0, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSession session(c.level);
        ASSERT_TRUE(session.begin(c.profile));
        if (c.bundle)
            session.onEngine([&](KivoEngine* e) { addBundle(e, c.slotOrder, 1, c.edit, c.table, c.firmware); });
        const size_t before = session.chair->requests().size();
        const Outcome outcome = session.run([](KivoEngine* e) { return e->writeCloseBundleFile(); });
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(changingRequests(session, before), 0u);
        EXPECT_TRUE(session.requests(ModeSwitchType, before).empty());
        EXPECT_TRUE(session.requests(KivoComms::FUGWriteEnable::Type, before).empty());
        EXPECT_TRUE(session.rig.engine().isConnected());
    }
}

TEST(EngineBundleWrite, ABundleWithoutConfigurationsDeletesWritesAndRebootsNothing)
{
    WriteSession session;
    ASSERT_TRUE(session.begin());
    uint handle = 0;
    session.onEngine([&](KivoEngine* e) { handle = addBundle(e, {}, 1); });
    const size_t before = session.chair->requests().size();
    const Outcome outcome = session.run([handle](KivoEngine* e) { return e->writeBundle(handle); });
    EXPECT_TRUE(outcome.result) << outcome.code;
    EXPECT_EQ(changingRequests(session, before), 0u);
    EXPECT_TRUE(session.requests(ModeSwitchType, before).empty());
    EXPECT_EQ(session.rig.count(QStringLiteral("multipleProgressStart")), 1);
}

// The task result is not reset between tasks: a true an earlier task left
// must not read as a chair this wrapper changed.
TEST(EngineBundleWrite, AStaleTaskResultDoesNotTurnAnEarlyFailureIntoWorkDone)
{
    const struct
    {
        const char* what;
        std::function<bool(KivoEngine*)> wrapper;
        int code;
    } cases[] = {
        {"open, write and close a missing file",
         [](KivoEngine* e) { return e->openWriteCloseBundleFile(QStringLiteral("/nonexistent/chairs.kcb")); },
         EngineError::FileDoesNotExist},
        {"write and close without a bundle", [](KivoEngine* e) { return e->writeCloseBundleFile(); },
         EngineError::FileOpenFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSession session;
        ASSERT_TRUE(session.begin());
        session.run([](KivoEngine* e) {
            e->setTaskResult(true);
            return true;
        });
        const Outcome outcome = session.run(c.wrapper);
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_TRUE(session.rig.engine().isConnected());
    }
}

// Once the chair was changed, a lost link ends the whole task in bounded
// time with the chair disconnected and BundleFailedWorkDone; nothing goes on
// over a new link.
TEST(EngineBundleWrite, AWholeBundleWriteThatLosesItsLinkEndsAsWorkDone)
{
    const struct
    {
        const char* what;
        ChairFault fault;
    } cases[] = {
        {"at the deletion of the slotOrder", ChairFault::dropLink(DeleteType)},
        {"in the second configuration's write", ChairFault::dropLink(WriteV2Type).nth(40)},
        {"at the first store", ChairFault::dropLink(StoreType)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSession session;
        ASSERT_TRUE(session.begin());
        uint handle = 0;
        session.onEngine([&](KivoEngine* e) { handle = addBundle(e, {1, 2}, 1); });
        session.chair->addFault(c.fault);
        QElapsedTimer elapsed;
        elapsed.start();
        const Outcome outcome = session.run([](KivoEngine* e) { return e->writeCloseBundleFile(); });
        EXPECT_LT(elapsed.elapsed(), EndBoundMs);
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.code, EngineError::BundleFailedWorkDone);
        EXPECT_FALSE(session.rig.engine().isConnected());
        // The failed bundle stays open for another try.
        session.onEngine([handle](KivoEngine* e) { EXPECT_TRUE(e->getBundle(handle)); });

        session.chair->clearFaults();
        const size_t requests = session.chair->requests().size();
        ASSERT_TRUE(session.rig.connectChair());
        session.settle();
        session.run([](KivoEngine* e) {
            e->requestHeartbeat();
            return true;
        });
        EXPECT_EQ(changingRequests(session, requests), 0u);
    }
}

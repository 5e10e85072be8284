// The upgrade tasks over the simulated chair: which catalogue images reach
// which module, in which order, and what ends a task.
#include "FirmwareSession.h"

#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/support/SampleQdx.h"

#include "KivoCommon/firmware/Firmware.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/FirmwareUpgradeMessages.h"
#include "comms/messages/HandshakeMessages.h"

#include <gtest/gtest.h>

#include <atomic>

using Images = KivoEngine::FirmwareImages;

namespace {

constexpr uint8_t EnableType = KivoComms::FUGWriteEnable::Type;

// Counts the sequence signals while it exists.
struct SequenceCount
{
    explicit SequenceCount(KivoEngine& engine)
    {
        started = QObject::connect(&engine, &KivoEngine::startSequence, &engine, [this] { ++starts; },
                                   Qt::DirectConnection);
        stopped = QObject::connect(&engine, &KivoEngine::stopSequence, &engine, [this] { ++stops; },
                                   Qt::DirectConnection);
    }
    ~SequenceCount()
    {
        QObject::disconnect(started);
        QObject::disconnect(stopped);
    }
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};
    QMetaObject::Connection started;
    QMetaObject::Connection stopped;
};

// A program whose parameter 54 (prefix 1) holds raw, for the OEM rule.
std::shared_ptr<Kivo::ParameterSet> programWith54(int32_t raw)
{
    KivoTest::sampleQdx();
    const auto set = Kivo::ParameterSet::create(Kivo::Napis::vosk2NapiTable());
    Kivo::ParameterDefinition definition = KivoTest::sampleDefinition(10);
    definition.id = 54;
    definition.profiled = false;
    definition.profileId = 0;
    auto meta = std::make_shared<Kivo::Store::MetaParameter>(&set->store(), definition);
    set->store().appendMetaParameter(meta);
    const auto parameter = KivoTest::makeTestParameter(meta, 1);
    EXPECT_TRUE(set->add(parameter));
    parameter->setWordValue(Kivo::ScalarValue::fromRaw(raw));
    return set;
}

} // namespace

// Without a chair: FUGFailed at once, and the sequence overlay never shows.
TEST(EngineFirmwareTasks, WithoutAChairTheUpgradeFailsWithoutTheSequence)
{
    EngineRig rig;
    SequenceCount sequence(rig.engine());
    bool result = true;
    const EngineRig::TaskOutcome outcome
        = rig.runSteps([&result](KivoEngine* e) { result = e->firmwareUpgradeAll(); });
    EXPECT_FALSE(result);
    EXPECT_EQ(outcome.code, EngineError::FUGFailed);
    EXPECT_EQ(sequence.starts.load(), 0);
    EXPECT_EQ(sequence.stops.load(), 0);
}

// The key first, once, then every module the catalogue has something new
// for; the chair reports the new versions, the sequence opens and closes
// once, and a module with nothing new is left alone.
TEST(EngineFirmwareTasks, UpgradeAllWritesTheKeyOnceAndThenEveryModule)
{
    FirmwareSession session;
    ASSERT_TRUE(session.begin());
    session.addFile(QStringLiteral("key.kfiz"), FirmwareSession::KeyNode, {ImageSpec{7, 2, {2, 3, 0, 5}}});
    session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule, {ImageSpec{7, 2, {7, 3, 0, 1}}});
    session.addFile(QStringLiteral("remote.kfiz"), FirmwareSession::Remote,
                    {ImageSpec{7, 2, {5, 1, 0, 2}}, ImageSpec{40, 256, {1, 0, 0, 0}, 10, 6000}});
    // Older than what the module runs: never written.
    session.addFile(QStringLiteral("io.kfiz"), FirmwareSession::IoModule, {ImageSpec{7, 2, {3, 0, 0, 0}}});
    session.scan();
    SequenceCount sequence(session.rig.engine());
    const Outcome outcome = session.run([](KivoEngine* e) { return e->firmwareUpgradeAll(); });
    ASSERT_TRUE(outcome.result) << outcome.code;
    EXPECT_EQ(sequence.starts.load(), 1);
    EXPECT_EQ(sequence.stops.load(), 1);
    EXPECT_EQ(session.enables(FirmwareSession::KeyNode), 1u);
    EXPECT_EQ(session.enables(FirmwareSession::PowerModule), 1u);
    EXPECT_EQ(session.enables(FirmwareSession::IoModule), 0u);
    EXPECT_EQ(session.chairSlot(FirmwareSession::KeyNode, 2), (std::array<int, 4>{2, 3, 0, 5}));
    EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), (std::array<int, 4>{7, 3, 0, 1}));
    EXPECT_EQ(session.chairSlot(FirmwareSession::Remote, 2), (std::array<int, 4>{5, 1, 0, 2}));
    EXPECT_EQ(session.chairSlot(FirmwareSession::Remote, 0, true), (std::array<int, 4>{1, 0, 0, 0}));
    // Nothing left to offer once all is written.
    EXPECT_FALSE(session.rig.engine().firmwareUpgradesAvailable());
    const auto power = session.node(FirmwareSession::PowerModule);
    ASSERT_TRUE(power);
    EXPECT_EQ(power->firmwareSlot(2).minor, 3);
}

// The first module whose upgrade fails ends the task: the modules after it
// keep their firmware.
TEST(EngineFirmwareTasks, TheFirstFailingModuleEndsTheUpgrade)
{
    KivoChairSim::ChairProfile profile = withFeatures(1, 2);
    for (auto& node : profile.nodes)
        if (node.id == FirmwareSession::Remote)
            node.hardwareParameters = {{116, 0}};
    FirmwareSession session;
    ASSERT_TRUE(session.begin(64, profile));
    session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule, {ImageSpec{7, 2, {7, 3, 0, 1}}});
    session.addFile(QStringLiteral("remote.kfiz"), FirmwareSession::Remote, {ImageSpec{40, 256, {1, 0, 0, 0}, 10}});
    session.addFile(QStringLiteral("io.kfiz"), FirmwareSession::IoModule, {ImageSpec{7, 2, {3, 5, 0, 0}}});
    session.scan();
    SequenceCount sequence(session.rig.engine());
    const Outcome outcome = session.run([](KivoEngine* e) { return e->firmwareUpgradeAll(); });
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.code, EngineError::FUGFailed);
    EXPECT_EQ(sequence.stops.load(), 1);
    EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), (std::array<int, 4>{7, 3, 0, 1}));
    EXPECT_EQ(session.enables(FirmwareSession::IoModule), 0u);
    EXPECT_EQ(session.chairSlot(FirmwareSession::IoModule, 2), (std::array<int, 4>{3, 4, 0, 17}));
}

// A transfer step the chair refuses (its acknowledge not 0) fails the
// module's upgrade and ends the task: the module keeps its firmware and the
// next module is not started.
TEST(EngineFirmwareTasks, ATransferTheChairRefusesEndsTheUpgrade)
{
    using KivoChairSim::ChairFault;
    constexpr uint8_t Power = FirmwareSession::PowerModule;
    const struct
    {
        const char* what;
        ChairFault fault;
    } cases[] = {
        {"the write enable",
         ChairFault::replyInstead(EnableType, KivoComms::FUGWriteEnableReply::Type, {Power, 1, 1, 0, 1, 0})},
        {"a block", ChairFault::replyInstead(KivoComms::FUGWriteMemory::Type, KivoComms::FUGWriteMemoryReply::Type,
                                             {Power, 1})
                        .nth(3)},
        {"the last check", ChairFault::replyInstead(KivoComms::FUGWriteComplete::Type,
                                                    KivoComms::FUGWriteCompleteReply::Type, {Power, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FirmwareSession session;
        ASSERT_TRUE(session.begin());
        session.addFile(QStringLiteral("power.kfiz"), Power, {ImageSpec{7, 2, {7, 3, 0, 1}, 0, 8000}});
        session.addFile(QStringLiteral("io.kfiz"), FirmwareSession::IoModule, {ImageSpec{7, 2, {3, 5, 0, 0}}});
        session.scan();
        session.chair->addFault(c.fault);
        const Outcome outcome = session.run([](KivoEngine* e) { return e->firmwareUpgradeAll(); });
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.code, EngineError::FUGFailed);
        EXPECT_EQ(session.chairSlot(Power, 2), (std::array<int, 4>{7, 2, 0, 301}));
        EXPECT_EQ(session.enables(FirmwareSession::IoModule), 0u);
        EXPECT_EQ(session.chairSlot(FirmwareSession::IoModule, 2), (std::array<int, 4>{3, 4, 0, 17}));
    }
}

// What a module is offered: nothing for an excluded one; below OEM level,
// with no OEM entry for the system and its parameter 54 at 0, nothing for
// modules but the key, and asking to ignore the OEM limit does not change
// that below OEM level.
TEST(EngineFirmwareTasks, ExcludedAndOemLimitedModulesAreOfferedNothing)
{
    KivoChairSim::ChairProfile profile = withFeatures(1, 2);
    for (auto& node : profile.nodes) {
        if (node.id != FirmwareSession::IoModule)
            continue;
        // Variant 2 whose slot 2 runs a major version 1.
        node.name.hardwareVariant = 2;
        node.version.hardwareVariant = 2;
        for (auto& application : node.version.applications)
            if (application.slot == 2)
                application.softwareVersionMajor = 1;
    }
    const struct
    {
        const char* what;
        int level;
        int32_t parameter54;
        bool ignoreOem;
        bool powerOffered;
    } cases[] = {
        {"dealer, parameter 54 off", 16, 0, false, false},
        {"dealer asking to ignore the limit", 16, 0, true, false},
        {"dealer, parameter 54 on", 16, 1, false, true},
        {"OEM, parameter 54 off", 32, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FirmwareSession session;
        ASSERT_TRUE(session.begin(c.level, profile));
        session.addFile(QStringLiteral("key.kfiz"), FirmwareSession::KeyNode, {ImageSpec{7, 2, {2, 3, 0, 5}}});
        session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule, {ImageSpec{7, 2, {7, 3, 0, 1}}});
        session.addFile(QStringLiteral("excluded.kfiz"), FirmwareSession::IoModule, {ImageSpec{7, 2, {3, 0, 0, 0}}});
        session.scan();
        const auto program = programWith54(c.parameter54);
        std::size_t key = 0;
        std::size_t power = 0;
        std::size_t excluded = 0;
        session.run([&](KivoEngine* e) {
            e->remoteSystem()->setParameterSet(program);
            key = e->compatibleFirmwareForNode(*session.node(FirmwareSession::KeyNode), c.ignoreOem).size();
            power = e->compatibleFirmwareForNode(*session.node(FirmwareSession::PowerModule), c.ignoreOem).size();
            excluded = e->compatibleFirmwareForNode(*session.node(FirmwareSession::IoModule), true).size();
            return true;
        });
        EXPECT_EQ(key, 1u);
        EXPECT_EQ(power, c.powerOffered ? 1u : 0u);
        EXPECT_EQ(excluded, 0u);
    }
}

// The node task: the key's serial number takes the key's path, an unknown
// serial number or a module without new firmware fails with FUGFailed and
// writes nothing.
TEST(EngineFirmwareTasks, TheNodeTaskUpgradesTheModuleItNames)
{
    const struct
    {
        const char* what;
        QString serial;
        uint8_t written; // 0: none
    } cases[] = {
        {"the key", QString(), FirmwareSession::KeyNode},
        {"the power module", QString(), FirmwareSession::PowerModule},
        {"a module without new firmware", QString(), 0},
        {"an unknown serial number", QStringLiteral("99-99-999999"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FirmwareSession session;
        ASSERT_TRUE(session.begin());
        session.addFile(QStringLiteral("key.kfiz"), FirmwareSession::KeyNode, {ImageSpec{7, 2, {2, 3, 0, 5}}});
        session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule, {ImageSpec{7, 2, {7, 3, 0, 1}}});
        session.scan();
        QString serial = c.serial;
        if (serial.isEmpty()) {
            const uint8_t id = c.written ? c.written : FirmwareSession::IoModule;
            serial = session.node(id)->serialNumberText();
        }
        const Outcome outcome = session.run([&serial](KivoEngine* e) { return e->firmwareUpgradeNode(serial); });
        EXPECT_EQ(outcome.result, c.written != 0);
        if (c.written) {
            EXPECT_EQ(session.chair->requestCount(EnableType), session.enables(c.written));
            EXPECT_EQ(session.enables(c.written), 1u);
        } else {
            EXPECT_EQ(outcome.code, EngineError::FUGFailed);
            EXPECT_EQ(session.chair->requestCount(EnableType), 0u);
        }
    }
}

// A module that misses its application (its slot 2 runs the programmer):
// the mode check reports it, entering firmware-upgrade mode does not fail
// for it, and the upgrade writes the application, after which nothing is
// missing any more.
TEST(EngineFirmwareTasks, AModuleMissingItsApplicationGetsIt)
{
    KivoChairSim::ChairProfile profile = withFeatures(1, 2);
    for (auto& node : profile.nodes)
        if (node.id == FirmwareSession::IoModule)
            for (auto& application : node.version.applications)
                if (application.slot == 2)
                    application.applicationId = 22;
    FirmwareSession session;
    ASSERT_TRUE(session.begin(64, profile, false));
    session.addFile(QStringLiteral("io.kfiz"), FirmwareSession::IoModule, {ImageSpec{7, 2, {3, 5, 0, 0}}});
    session.scan();
    const Outcome mode = session.run([](KivoEngine* e) {
        e->getMode();
        return e->firmwareMissing();
    });
    EXPECT_TRUE(mode.result);
    EXPECT_EQ(mode.code, EngineError::MissingFirmware);

    const Outcome outcome = session.run([](KivoEngine* e) { return e->firmwareUpgradeAll(); });
    ASSERT_TRUE(outcome.result) << outcome.code;
    EXPECT_EQ(session.enables(FirmwareSession::IoModule), 1u);
    EXPECT_EQ(session.chairSlot(FirmwareSession::IoModule, 2), (std::array<int, 4>{3, 5, 0, 0}));
    EXPECT_FALSE(session.rig.engine().firmwareMissing());
    const auto io = session.node(FirmwareSession::IoModule);
    ASSERT_TRUE(io);
    EXPECT_EQ(io->firmwareSlot(2).applicationId, 7);
    EXPECT_FALSE(io->isFirmwareMissing());
}

// In the GUI, unsaved changes of the chair's program are asked about first:
// keeping them (Cancel) ends the task with OperationCancelled before any
// chair work, the sequence closed; dropping them lets the upgrade run.
TEST(EngineFirmwareTasks, UnsavedChangesAreAskedAboutFirstInTheGui)
{
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer == 0 ? "continue" : "cancel");
        FirmwareSession session;
        ASSERT_TRUE(session.begin());
        session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule, {ImageSpec{7, 2, {7, 3, 0, 1}}});
        session.scan();
        session.rig.answerDialogs(DialogAnswers{{answer}});
        const auto program = programWith54(1);
        session.run([&program](KivoEngine* e) {
            e->setCliMode(false);
            e->remoteSystem()->setParameterSet(program);
            program->setModified(true);
            return true;
        });
        SequenceCount sequence(session.rig.engine());
        const std::size_t switches = session.chair->requestCount(KivoComms::RequestModeSwitch::Type);
        const Outcome outcome = session.run([](KivoEngine* e) { return e->firmwareUpgradeAll(); });
        EXPECT_EQ(sequence.starts.load(), 1);
        EXPECT_EQ(sequence.stops.load(), 1);
        if (answer == 1) {
            EXPECT_FALSE(outcome.result);
            EXPECT_EQ(outcome.code, EngineError::OperationCancelled);
            EXPECT_EQ(session.chair->requestCount(KivoComms::RequestModeSwitch::Type), switches);
            EXPECT_EQ(session.chair->requestCount(EnableType), 0u);
        } else {
            EXPECT_TRUE(outcome.result) << outcome.code;
            EXPECT_EQ(session.enables(FirmwareSession::PowerModule), 1u);
        }
    }
}

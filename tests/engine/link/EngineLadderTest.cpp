// The initialisation ladder and the node information reads against the
// simulated chair: what each step records, what a second run leaves alone,
// the mode switch, the write-version check, the certificate and link loss.
#include "tests/engine/EngineRig.h"

#include "tests/fixtures/firmware/FirmwareCatalogueWriter.h"
#include "tests/support/LogCapture.h"

#include "engine/core/EngineException.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/messages/AccessCertificateMessages.h"
#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/ParameterStoreMessages.h"
#include "comms/messages/VersionInfoMessages.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

using KivoChairSim::ChairFault;
using KivoChairSim::ChairProfile;
using KivoChairSim::SimulatedChair;

namespace {

constexpr uint8_t VersionInfoType = KivoComms::RequestVersionInfo::Type;

class EngineLadder : public ::testing::Test
{
protected:
    EngineLadder()
        : rig(false)
    {
    }

    // False when the chair could not be connected; callers stop with ASSERT_TRUE.
    [[nodiscard]] bool begin(ChairProfile profile = ChairProfile::sample())
    {
        chair = std::make_shared<SimulatedChair>(std::move(profile));
        return rig.startWith(chair);
    }

    using Outcome = EngineRig::TaskOutcome;

    Outcome climb(const std::function<void(KivoEngine*)>& steps) { return rig.runSteps(steps); }

    static void readLadder(KivoEngine* e)
    {
        e->init_normalMode(true);
        e->init_certificate();
        e->init_versionInfo();
        e->init_versionInfoHardwareParams(-1);
        e->init_versionInfoNAPI();
        e->init_AngleSensorVersionInfo();
        e->init_versionInfoLiveDiagnostics();
        e->init_writeVersion();
    }

    // Withdraws the heartbeat the ladder started: from then on only the
    // link's exchanges and the test move the link's clock, so its waits
    // and timers come at exact times.
    static void stopHeartbeat(KivoEngine* e)
    {
        const auto record = e->connectionRecord();
        const auto link = e->connection();
        ASSERT_TRUE(record && link);
        std::shared_ptr<KivoComms::KivoTransaction> beat;
        {
            const auto running = record->lockedHeartbeatTransaction();
            beat = *running;
        }
        ASSERT_TRUE(beat);
        link->dequeue(beat);
    }

    // Version-information requests of that kind since request index from.
    size_t versionRequests(size_t from, int kind) const
    {
        const auto requests = chair->requests();
        size_t n = 0;
        for (size_t i = from; i < requests.size(); ++i)
            if (requests[i].type == VersionInfoType && requests[i].payload.size() >= 2
                && requests[i].payload[1] == kind)
                ++n;
        return n;
    }

    EngineRig rig;
    std::shared_ptr<SimulatedChair> chair;
};

} // namespace

TEST_F(EngineLadder, TheReadLadderRecordsTheChairAndASecondRunAsksOnlyForAngleSensors)
{
    ASSERT_TRUE(begin());
    const Outcome first = climb(readLadder);
    ASSERT_FALSE(first.failed) << first.code << " " << first.text.toStdString();
    const auto record = rig.engine().connectionRecord();
    ASSERT_TRUE(record);
    const auto nodes = rig.engine().remoteSystem()->nodeSnapshot();
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(record->mode, 1);
    ASSERT_TRUE(record->keyNode);
    EXPECT_EQ(record->keyNode->nodeId(), 16);
    EXPECT_TRUE(record->hardwareParametersRead && record->napiRead && record->featuresRead
                && record->liveDiagnosticsRead);
    EXPECT_NE(record->writeVersion.load(), Kivo::Connection::WriteVersionUnknown);
    {
        const auto certificate = record->lockedCertificate();
        ASSERT_TRUE(*certificate);
        EXPECT_EQ((*certificate)->userAccessLevel(), 16);
    }
    EXPECT_FALSE(nodes.at(1)->napiEntries().empty()) << int(nodes.at(1)->nodeId());

    // Counted inside the task: the first run's retry of the busy node is a
    // task of its own, which the link's clock may bring before or after it.
    size_t before = 0;
    std::vector<SimulatedChair::Request> requests;
    const Outcome second = climb([&](KivoEngine* e) {
        before = chair->requests().size();
        readLadder(e);
        requests = chair->requests();
    });
    ASSERT_FALSE(second.failed);
    for (size_t i = before; i < requests.size(); ++i) {
        if (requests[i].type == KivoComms::Heartbeat::Type)
            continue;
        ASSERT_EQ(requests[i].type, VersionInfoType) << i;
        EXPECT_EQ(requests[i].payload.at(1), KivoComms::VersionInformation::AngleSensorInfo);
    }
    const size_t angleRequests = std::count_if(requests.begin() + before, requests.end(), [](const auto& r) {
        return r.type == VersionInfoType && r.payload.at(1) == KivoComms::VersionInformation::AngleSensorInfo;
    });
    EXPECT_EQ(angleRequests, nodes.size());
}

TEST_F(EngineLadder, TheKeyNodeAndTheNodeList)
{
    const struct
    {
        const char* what;
        bool shortInterface;
        int expectedKey;
    } cases[] = {
        {"the key names node 1", false, 1},
        {"a short reply: the node of variant 200-249", true, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChairProfile profile = ChairProfile::sample();
        profile.interface.bluetoothController = 1;
        profile.interfaceWithoutKeyNode = c.shortInterface;
        // The same index twice: the first record wins.
        KivoChairSim::NodeProfile twin = profile.nodes.back();
        twin.name.serial = 99999;
        profile.nodes.push_back(twin);
        EngineRig local(false);
        auto localChair = std::make_shared<SimulatedChair>(profile);
        local.plugInChair(localChair);
        local.start();
        ASSERT_TRUE(local.connectChair());
        bool failed = true;
        local.runTask([&](KivoEngine* e) {
            try {
                e->init_versionInfo();
                failed = e->taskFailed();
            } catch (const EngineException&) {
            }
        });
        ASSERT_FALSE(failed);
        const auto record = local.engine().connectionRecord();
        ASSERT_TRUE(record && record->keyNode);
        EXPECT_EQ(record->keyNode->nodeId(), c.expectedKey);
        const auto nodes = local.engine().remoteSystem()->nodeSnapshot();
        ASSERT_EQ(nodes.size(), 4u);
        // The twin's node holds the first record's serial number.
        const auto twinNode = local.engine().remoteSystem()->findNodeById(twin.id);
        ASSERT_TRUE(twinNode);
        EXPECT_EQ(twinNode->serial(), profile.nodes.at(profile.nodes.size() - 2).name.serial);
    }
}

TEST_F(EngineLadder, ANodeListThatFailsPartwayIsNotTakenAsComplete)
{
    ASSERT_TRUE(begin());
    // Node, assets, node, assets: the third node's request is refused.
    chair->addFault(ChairFault::generalStatus(VersionInfoType, 1).nth(5));
    const Outcome failed = climb([](KivoEngine* e) { e->init_versionInfo(); });
    EXPECT_TRUE(failed.failed);
    EXPECT_TRUE(rig.engine().remoteSystem()->nodeSnapshot().empty());
    const auto record = rig.engine().connectionRecord();
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->keyNode);

    // The next climb on the same link reads the whole list.
    const Outcome again = climb([](KivoEngine* e) { e->init_versionInfo(); });
    EXPECT_FALSE(again.failed) << again.code;
    EXPECT_EQ(rig.engine().remoteSystem()->nodeSnapshot().size(), 4u);
    ASSERT_TRUE(rig.engine().connectionRecord()->keyNode);
    EXPECT_EQ(rig.engine().connectionRecord()->keyNode->nodeId(), 16);
}

TEST_F(EngineLadder, AChairInFirmwareUpgradeModeIsSwitchedOnceAndTheLadderClimbedAgain)
{
    const struct
    {
        const char* what;
        int rebootMs;
        bool staysInFirmwareUpgradeMode;
        bool failed;
        size_t handshakes;
        bool timedOut;
        int goingDownMs; // a slow reboot: the link closes that late after the switch's answer
    } cases[] = {
        {"back in normal mode", 500, false, false, 2, false, 0},
        {"back, still in firmware-upgrade mode", 500, true, true, 2, false, 0},
        // The handshake after the wait finds the link down and sends nothing.
        {"not back within the wait", 60000, false, true, 1, true, 0},
        // Longer than a heartbeat period: one heartbeat goes out to a chair
        // going down and is never answered; the loss it ends in is the old
        // link's, and the link that is back stays.
        {"a heartbeat in flight across the reboot", 500, false, false, 2, false,
         2 * KivoEngine::HeartbeatPeriodMs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChairProfile profile = ChairProfile::sample();
        profile.mode = 0;
        profile.rebootMs = c.rebootMs;
        profile.staysInFirmwareUpgradeMode = c.staysInFirmwareUpgradeMode;
        EngineRig local(false);
        auto localChair = std::make_shared<SimulatedChair>(profile);
        const auto heartbeatCrossed = [localChair] {
            const auto sent = localChair->requests();
            const auto sw = std::find_if(sent.begin(), sent.end(), [](const SimulatedChair::Request& r) {
                return r.type == KivoComms::RequestModeSwitch::Type;
            });
            return sw == sent.end() || std::any_of(sw, sent.end(), [](const SimulatedChair::Request& r) {
                       return r.type == KivoComms::Heartbeat::Type;
                   });
        };
        if (c.goingDownMs > 0) {
            localChair->addFault(ChairFault::slowReboot(KivoComms::RequestModeSwitch::Type, c.goingDownMs));
            // The engine's wait moves time on only once the heartbeat due
            // before the close has gone out: under load its steps could
            // otherwise run past the close while the link thread sleeps.
            local.setStepAction([&local, heartbeatCrossed] {
                if (!local.isEngineThread())
                    return;
                QElapsedTimer waited;
                waited.start();
                while (!heartbeatCrossed() && waited.elapsed() < 5000)
                    QThread::msleep(1);
            });
        }
        local.plugInChair(localChair);
        local.start();
        ASSERT_TRUE(local.connectChair());
        LogCapture logs("log.engine");
        bool failed = false;
        int mode = -1;
        qint64 waitedMs = 0;
        local.runTask([&](KivoEngine* e) {
            try {
                // The steps below the mode check first: then the switch and
                // the wait take the time that follows.
                e->init_versionInfo();
                const qint64 startMs = local.radio().clock->nowMs();
                try {
                    e->init_normalMode(true);
                } catch (const EngineException&) {
                    failed = true;
                }
                waitedMs = local.radio().clock->nowMs() - startMs;
            } catch (const EngineException&) {
                ADD_FAILURE() << "the first climb";
            }
            const auto record = e->connectionRecord();
            mode = record ? record->mode : -1;
        });
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(localChair->requestCount(KivoComms::RequestModeSwitch::Type), 1u);
        EXPECT_EQ(localChair->requestCount(KivoComms::ToolVersion::Type), c.handshakes);
        // The ladder again from the node list up, on a fresh record.
        EXPECT_EQ(localChair->requestCount(KivoComms::RequestNodeId::Type), c.handshakes);
        EXPECT_EQ(logs.count(QStringLiteral("waiting for reboot timed out")), c.timedOut ? 1 : 0)
            << logs.joined().toStdString();
        // Virtual time: the wait's bound runs on the link's clock, which the
        // link's own waits move too, so under load it can run far past the
        // bound before the engine looks. The time-out's log line above says
        // the wait ended at its bound, not at the chair's return.
        if (c.timedOut) {
            EXPECT_GE(waitedMs, KivoEngine::RebootWaitMs);
        }
        if (c.goingDownMs > 0) {
            // The fault did what it stands for: a heartbeat between the
            // switch and the handshake after the reboot.
            const auto sent = localChair->requests();
            const auto isType = [](uint8_t type) {
                return [type](const SimulatedChair::Request& r) { return r.type == type; };
            };
            const auto sw = std::find_if(sent.begin(), sent.end(), isType(KivoComms::RequestModeSwitch::Type));
            const auto back = std::find_if(sw, sent.end(), isType(KivoComms::ToolVersion::Type));
            EXPECT_NE(std::find_if(sw, back, isType(KivoComms::Heartbeat::Type)), back);
            local.setStepAction({});
        }
        if (!c.failed) {
            EXPECT_EQ(mode, 1);
            EXPECT_EQ(localChair->mode(), 1);
            EXPECT_EQ(local.engine().remoteSystem()->nodeSnapshot().size(), profile.nodes.size());
        }
    }
}

TEST_F(EngineLadder, TheFirmwareUpgradeTopSwitchesOnlyWhenAllowedAndToleratesMissingFirmware)
{
    const struct
    {
        const char* what;
        int chairMode;
        bool allowReboot;
        bool withoutFirmware;
        bool withoutNameManagement;
        bool failed;
        size_t switches;
    } cases[] = {
        {"a chair in normal mode", 1, true, false, false, false, 1},
        {"already in firmware-upgrade mode", 0, true, false, false, false, 0},
        {"normal mode without leave to reboot", 1, false, false, false, true, 0},
        {"a node without firmware: what the upgrade is for", 0, true, true, false, false, 0},
        // The node still cannot run normal mode after the switch: the mode stays 254.
        {"a node without name management", 1, true, false, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChairProfile profile = ChairProfile::sample();
        profile.mode = c.chairMode;
        if (c.withoutFirmware)
            profile.nodes[2].version.applications.resize(1);
        if (c.withoutNameManagement)
            profile.nodes[2].name.nameManagementSupported = false;
        EngineRig local(false);
        auto localChair = std::make_shared<SimulatedChair>(profile);
        local.plugInChair(localChair);
        local.start();
        ASSERT_TRUE(local.connectChair());
        const auto fugTop = [&c](KivoEngine* e, bool& failed, int& code) {
            try {
                e->init_fugMode(c.allowReboot);
            } catch (const EngineException&) {
                failed = true;
            }
            code = e->taskErrorCode();
        };
        bool failed = false;
        int code = -1;
        int mode = -1;
        local.runTask([&](KivoEngine* e) {
            fugTop(e, failed, code);
            const auto record = e->connectionRecord();
            mode = record ? record->mode : -1;
        });
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(localChair->requestCount(KivoComms::RequestModeSwitch::Type), c.switches);
        if (c.failed)
            continue;
        EXPECT_EQ(code, EngineError::None);
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(localChair->mode(), 0);
        // Once there, a second climb sends nothing but heartbeats.
        const auto before = localChair->requests().size();
        local.runTask([&](KivoEngine* e) { fugTop(e, failed, code); });
        EXPECT_FALSE(failed);
        const auto requests = localChair->requests();
        for (size_t i = before; i < requests.size(); ++i)
            EXPECT_EQ(requests[i].type, KivoComms::Heartbeat::Type) << i;
    }
}

TEST_F(EngineLadder, UpdatingVersionInfoAsksTheNodesByTheirOwnIdsAndStopsAtTheFirstRefusal)
{
    ASSERT_TRUE(begin());
    ASSERT_FALSE(climb([](KivoEngine* e) { e->init_versionInfo(); }).failed);
    // The node ids a run asked version information (type 0) and assets for.
    const auto asked = [this](size_t from, int kind) {
        std::vector<int> ids;
        const auto requests = chair->requests();
        for (size_t i = from; i < requests.size(); ++i)
            if (requests[i].type == VersionInfoType && requests[i].payload.size() >= 2
                && requests[i].payload[1] == kind)
                ids.push_back(requests[i].payload[0]);
        return ids;
    };
    const auto forgetVersions = [this] {
        rig.runTask([](KivoEngine* e) {
            for (const auto& node : e->remoteSystem()->nodeSnapshot())
                node->setVersionInfo(nullptr);
        });
    };
    const auto refreshed = [this] {
        std::vector<int> ids;
        for (const auto& node : rig.engine().remoteSystem()->nodeSnapshot())
            if (node->versionInfo())
                ids.push_back(node->nodeId());
        return ids;
    };
    const struct
    {
        const char* what;
        int nodeId;
        int refusedRequest; // 0: none
        bool failed;
        std::vector<int> asked;
        std::vector<int> refreshed;
    } cases[] = {
        {"every node", -1, 0, false, {1, 2, 3, 16}, {1, 2, 3, 16}},
        {"one node", 2, 0, false, {2}, {2}},
        // Its assets come between the first node's two requests.
        {"the second node refuses", -1, 3, true, {1, 2}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forgetVersions();
        if (c.refusedRequest)
            chair->addFault(ChairFault::generalStatus(VersionInfoType, 1).nth(c.refusedRequest));
        const size_t before = chair->requests().size();
        const Outcome outcome = climb([&c](KivoEngine* e) { e->init_updateVersionInfoForNode(c.nodeId); });
        chair->clearFaults();
        EXPECT_EQ(outcome.failed, c.failed);
        EXPECT_EQ(asked(before, KivoComms::VersionInformation::NodeVersionInfo), c.asked);
        EXPECT_EQ(refreshed(), c.refreshed);
        if (!c.failed) {
            EXPECT_EQ(asked(before, KivoComms::VersionInformation::AssetVersionInfo), c.asked);
        }
    }
}

TEST_F(EngineLadder, WriteVersionOneFailsOnceWithOneWarning)
{
    ChairProfile profile = ChairProfile::sample();
    profile.store.writeParamsV2Only = true;
    profile.interface.programming = KivoComms::InterfaceVersion::Absent;
    ASSERT_TRUE(begin(profile));
    rig.engine().setCliMode(false);
    rig.answerDialogs({});
    const Outcome first = climb([](KivoEngine* e) { e->init_writeVersion(); });
    EXPECT_TRUE(first.failed);
    EXPECT_EQ(first.code, EngineError::NoWriteVersion);
    EXPECT_EQ(rig.count(QStringLiteral("notification ")), 1);
    const Outcome again = climb([](KivoEngine* e) { e->init_writeVersion(); });
    EXPECT_FALSE(again.failed);
}

TEST_F(EngineLadder, ALinkLossDuringAWaitEndsTheStepWithinASecond)
{
    const struct
    {
        const char* what;
        int requestType;
        void (*step)(KivoEngine*);
    } cases[] = {
        {"version information", VersionInfoType, [](KivoEngine* e) { e->init_versionInfo(); }},
        {"write-version check", KivoComms::WriteParams::Type, [](KivoEngine* e) { e->init_writeVersion(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineRig local(false);
        auto localChair = std::make_shared<SimulatedChair>();
        local.plugInChair(localChair);
        local.start();
        ASSERT_TRUE(local.connectChair());
        local.runTask([](KivoEngine* e) {
            e->init_nodeIds();
            stopHeartbeat(e);
        });
        localChair->addFault(ChairFault::dropLink(c.requestType));
        bool failed = false;
        qint64 stepMs = -1;
        local.runTask([&](KivoEngine* e) {
            const qint64 start = local.radio().clock->nowMs();
            try {
                c.step(e);
            } catch (const EngineException&) {
                failed = true;
            }
            stepMs = local.radio().clock->nowMs() - start;
        });
        EXPECT_TRUE(failed);
        // On the link's clock: the loss ends the wait before a link check
        // would, and nothing is sent after the request that lost it.
        EXPECT_GE(stepMs, 0);
        EXPECT_LT(stepMs, KivoEngine::LinkWatchMs);
        EXPECT_EQ(localChair->requestCount(c.requestType), 1u);
        EXPECT_FALSE(local.engine().isConnected());
    }
}

TEST_F(EngineLadder, TheModeFromTheKeyFlagAndTheNodes)
{
    // Profile positions 1 and 2: nodes 1 (variant 108, hardware 2) and 2
    // (variant 109, hardware 1), in that order in the remote system.
    struct Sets
    {
        int variant;
        int hardwareMajor;
    };
    const struct
    {
        const char* what;
        int chairMode;
        bool withoutNameManagement;
        std::vector<size_t> withoutFirmware; // profile node positions
        std::vector<Sets> catalogue;
        int mode;
        int code;
    } cases[] = {
        {"normal mode", 1, false, {}, {}, 1, EngineError::None},
        {"firmware-upgrade flag", 0, false, {}, {}, 0, EngineError::None},
        {"a node without name management", 1, true, {}, {}, 254, EngineError::None},
        {"two nodes without firmware, no sets: the later", 1, false, {1, 2}, {}, 1,
         EngineError::MissingFirmwareNoRecovery},
        {"two nodes without firmware, sets for the later", 1, false, {1, 2}, {{109, 1}}, 1,
         EngineError::MissingFirmware},
        {"sets only for the earlier: the later overwrites", 1, false, {1, 2}, {{108, 2}}, 1,
         EngineError::MissingFirmwareNoRecovery},
        {"sets for another hardware version", 1, false, {2}, {{109, 2}}, 1,
         EngineError::MissingFirmwareNoRecovery},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir firmware;
        KivoTest::FirmwareCatalogueWriter writer;
        for (const Sets& sets : c.catalogue)
            writer.addSetsFor(sets.variant, sets.hardwareMajor);
        ASSERT_TRUE(writer.write(firmware.path()));
        KivoFirmwareEngine::instance().scanFolders({firmware.path()});
        ChairProfile profile = ChairProfile::sample();
        profile.mode = c.chairMode;
        if (c.withoutNameManagement)
            profile.nodes[2].name.nameManagementSupported = false;
        for (size_t position : c.withoutFirmware)
            profile.nodes[position].version.applications.resize(1);
        EngineRig local(false);
        local.plugInChair(std::make_shared<SimulatedChair>(profile));
        local.start();
        ASSERT_TRUE(local.connectChair());
        int mode = -1;
        int code = -1;
        QVariant data;
        QVariant result;
        local.runTask([&](KivoEngine* e) {
            try {
                e->init_versionInfo();
                mode = e->getMode();
            } catch (const EngineException&) {
            }
            code = e->taskErrorCode();
            data = e->taskErrorData();
            result = e->taskResult();
        });
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(code, c.code);
        if (!c.withoutFirmware.empty()) {
            const auto& later = profile.nodes[c.withoutFirmware.back()];
            EXPECT_EQ(result.toInt(), later.id);
            const auto nodes = local.engine().remoteSystem()->nodeSnapshot();
            const auto node = std::find_if(nodes.begin(), nodes.end(),
                                           [&](const auto& n) { return n->nodeId() == later.id; });
            ASSERT_NE(node, nodes.end());
            EXPECT_EQ(data.toString(), (*node)->variantName());
            EXPECT_TRUE(local.engine().firmwareMissing());
            // The normal-mode top fails the task with it.
            bool failed = false;
            local.runTask([&](KivoEngine* e) {
                try {
                    e->init_normalMode(true);
                } catch (const EngineException& failure) {
                    failure.saveTo(e);
                    failed = true;
                }
                code = e->taskErrorCode();
                data = e->taskErrorData();
            });
            EXPECT_TRUE(failed);
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(data.toString(), (*node)->variantName());
        }
        KivoFirmwareEngine::instance().scanFolders({});
    }
}

TEST_F(EngineLadder, NapiInfoSkipsNodesWithEntriesAndFailsOnTheFirstWithoutATable)
{
    ASSERT_TRUE(begin());
    climb([](KivoEngine* e) { e->init_versionInfoNAPI(); });
    size_t before = chair->requests().size();
    bool ok = false;
    rig.runTask([&](KivoEngine* e) { ok = e->getNapiInfo(); });
    EXPECT_TRUE(ok);
    // Only the nodes that reported no table are asked again.
    const auto nodes = rig.engine().remoteSystem()->nodeSnapshot();
    const size_t empty = std::count_if(nodes.begin(), nodes.end(), [](const auto& n) { return n->napiEntries().empty(); });
    EXPECT_EQ(versionRequests(before, KivoComms::VersionInformation::NapiInfo), empty);

    // A fresh system: every node is asked, the first refusal ends it.
    rig.runTask([](KivoEngine* e) {
        auto system = e->remoteSystem();
        for (const auto& node : system->nodeSnapshot())
            node->setNapiData(nullptr);
    });
    chair->addFault(ChairFault::generalStatus(VersionInfoType, 1));
    before = chair->requests().size();
    int code = 0;
    QString text;
    rig.runTask([&](KivoEngine* e) {
        ok = e->getNapiInfo();
        code = e->taskErrorCode();
        text = e->taskErrorString();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(code, EngineError::GenericCommsError);
    EXPECT_EQ(text, QStringLiteral("Could not get module info"));
    EXPECT_EQ(versionRequests(before, KivoComms::VersionInformation::NapiInfo), 1u);
}

TEST_F(EngineLadder, AShortCertificateReplyGrantsNothing)
{
    ASSERT_TRUE(begin());
    chair->addFault(ChairFault::replyInstead(KivoComms::ReadAccessCertificate::Type,
                                             KivoComms::ReadAccessCertificateReply::Type, {0x01, 0x00, 0x10}));
    const Outcome outcome = climb([](KivoEngine* e) { e->init_certificate(); });
    EXPECT_TRUE(outcome.failed);
    const auto record = rig.engine().connectionRecord();
    ASSERT_TRUE(record);
    EXPECT_FALSE(*record->lockedCertificate());
}

TEST_F(EngineLadder, AfterAPowerCycleTheKeysAccessLevelIsReadAgain)
{
    ASSERT_TRUE(begin());
    ASSERT_FALSE(climb(readLadder).failed);
    ASSERT_EQ(int(AccessLevels::instance()->highestAccessLevel()), 16);
    const std::size_t certificates = chair->requestCount(KivoComms::ReadAccessCertificate::Type);
    // The heartbeat runs on while the engine idles: the second beat starts
    // the running state, a beat without power clears the key's level.
    ASSERT_TRUE(RadioRig::waitUntil([&] { return rig.engine().powerCycleState() == 1; }, 20000));
    chair->setPowered(false);
    ASSERT_TRUE(RadioRig::waitUntil([] { return int(AccessLevels::instance()->highestAccessLevel()) == 0; }, 20000));
    chair->setPowered(true);
    EXPECT_TRUE(RadioRig::waitUntil([] { return int(AccessLevels::instance()->highestAccessLevel()) == 16; }, 20000));
    EXPECT_EQ(chair->requestCount(KivoComms::ReadAccessCertificate::Type), certificates + 1);
    // The cycle is over (the resume it queued has run; what it makes of the
    // document is the resume's own test): back to none, or running again
    // after a later beat.
    EXPECT_TRUE(RadioRig::waitUntil(
        [&] { return rig.engine().pendingTaskNames().isEmpty() && rig.engine().currentTaskName().isEmpty(); }, 20000));
    EXPECT_NE(rig.engine().powerCycleState(), 2);
}

TEST_F(EngineLadder, BusyAngleSensorsAreAskedAgainByAQueuedTask)
{
    ASSERT_TRUE(begin());
    qint64 armedAt = 0;
    size_t unread = 0;
    size_t before = 0;
    const Outcome outcome = climb([&](KivoEngine* e) {
        e->init_normalMode(true);
        stopHeartbeat(e);
        e->init_AngleSensorVersionInfo();
        // Nothing moves the link's clock after the pass's last exchange.
        armedAt = rig.radio().clock->nowMs();
        const auto nodes = e->remoteSystem()->nodeSnapshot();
        unread = std::count_if(nodes.begin(), nodes.end(), [](const auto& n) { return !n->isAngleSensorInfoRead(); });
        before = chair->requests().size();
    });
    ASSERT_FALSE(outcome.failed);
    ASSERT_EQ(unread, 1u) << "the sample's busy-once node";
    const auto angleRequests = [&] { return versionRequests(before, KivoComms::VersionInformation::AngleSensorInfo); };
    const auto pending = [this] {
        QStringList names;
        rig.runTask([&names](KivoEngine* e) { names = e->pendingTaskNames(); });
        return names;
    };

    // A millisecond short of the delay: no retry task, no request.
    rig.radio().advance(KivoEngine::AngleSensorRetryMs - 1);
    EXPECT_EQ(rig.radio().clock->nowMs() - armedAt, KivoEngine::AngleSensorRetryMs - 1);
    EXPECT_TRUE(pending().isEmpty());
    EXPECT_EQ(angleRequests(), 0u);

    // At the delay the queued task asks the busy node, once, and reads it.
    rig.radio().advance(1);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return angleRequests() > 0 && pending().isEmpty(); }, 20000));
    bool allRead = false;
    rig.runTask([&](KivoEngine* e) {
        const auto now = e->remoteSystem()->nodeSnapshot();
        allRead = std::all_of(now.begin(), now.end(), [](const auto& n) { return n->isAngleSensorInfoRead(); });
    });
    EXPECT_TRUE(allRead);
    EXPECT_EQ(angleRequests(), 1u);
    // Read: no further retry however long the link waits.
    rig.radio().advance(2 * KivoEngine::AngleSensorRetryMs);
    EXPECT_TRUE(pending().isEmpty());
    EXPECT_EQ(angleRequests(), 1u);
}

TEST_F(EngineLadder, AngleSensorsAreNotAskedInFirmwareUpgradeMode)
{
    ChairProfile profile = ChairProfile::sample();
    profile.mode = 0;
    ASSERT_TRUE(begin(profile));
    climb([](KivoEngine* e) { e->init_versionInfo(); });
    const size_t before = chair->requests().size();
    const Outcome outcome = climb([](KivoEngine* e) { e->init_AngleSensorVersionInfo(); });
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(versionRequests(before, KivoComms::VersionInformation::AngleSensorInfo), 0u);
}


// The retry for busy angle sensors is a timer of the engine's thread: it ends
// with the engine's loop, on that thread, also when the thread stops before
// the queued quit got its turn (a timer cannot be stopped from another thread).
TEST_F(EngineLadder, APendingAngleSensorRetryEndsWithTheEngineLoop)
{
    ASSERT_TRUE(begin());
    const auto clock = rig.radio().clock;
    int before = 0;
    int armed = 0;
    const Outcome outcome = climb([&](KivoEngine* e) {
        e->init_normalMode(true);
        stopHeartbeat(e);
        before = clock->activeTimerCount();
        e->init_AngleSensorVersionInfo();
        armed = clock->activeTimerCount();
    });
    ASSERT_FALSE(outcome.failed);
    ASSERT_EQ(armed, before + 1) << "the sample's busy-once node arms one retry";
    ASSERT_TRUE(rig.stop());
    EXPECT_EQ(clock->activeTimerCount(), before) << "the retry outlived the engine's loop";
}

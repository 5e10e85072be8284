// Live update over the simulated chair after a read: how changes become
// packets (batching, text blobs first, what is never sent), the packet's
// fields for both write versions, the session refresh, the failures that
// switch it off and the reply failures that do not, and a live edit session
// whose link drops with a packet in flight.
#include "LiveUpdateSession.h"

#include "tests/support/LogCapture.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>

using KivoChairSim::ChairFault;
using KivoComms::WriteParams;

namespace {

constexpr uint32_t SystemNameBlob = 0x01800001;
constexpr uint32_t SecondTextBlob = 0x01800004;
// A blob that is not one of the texts live update sends.
constexpr uint32_t OtherBlob = 0x0180002B;
// A chair-wide live-updatable scalar of the sample program (top speed).
constexpr uint32_t TopSpeed = 0x0100001E;

uint32_t fullId(const std::shared_ptr<KivoTest::TestParameter>& parameter)
{
    return parameter->pid().fullId();
}

std::vector<uint32_t> idsOf(const std::vector<std::shared_ptr<KivoTest::TestParameter>>& parameters)
{
    std::vector<uint32_t> ids;
    for (const auto& parameter : parameters)
        ids.push_back(fullId(parameter));
    return ids;
}

int stampsIn(const std::vector<LivePacket>& packets)
{
    int stamps = 0;
    for (const LivePacket& packet : packets)
        stamps += packet.blobId == StampBlob ? 1 : 0;
    return stamps;
}

bool waitUntil(const std::function<bool()>& done, int boundMs = 5000)
{
    for (int waited = 0; waited < boundMs; waited += 5) {
        if (done())
            return true;
        QThread::msleep(5);
    }
    return done();
}

} // namespace

TEST(EngineLiveUpdatePacket, TwentyChangesGoOutAsFifteenThenFiveAndLandInTheStore)
{
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    ASSERT_TRUE(session.liveUpdate());
    const auto scalars = session.addScalars(20);
    const std::size_t from = session.requestCount();

    session.edit(scalars, 100);
    session.drain();

    const auto packets = withoutStamps(session.packets(from));
    ASSERT_EQ(packets.size(), 2u);
    const std::vector<uint32_t> ids = idsOf(scalars);
    EXPECT_EQ(packets[0].ids, std::vector<uint32_t>(ids.begin(), ids.begin() + 15));
    EXPECT_EQ(packets[1].ids, std::vector<uint32_t>(ids.begin() + 15, ids.end()));
    for (const LivePacket& packet : packets) {
        EXPECT_EQ(packet.flags & KivoComms::WriteBlob, 0);
        EXPECT_EQ(packet.total, 0); // write version 2: the numbers 0 and the count
    }
    const auto store = session.chair.chair->store();
    for (const auto& parameter : scalars) {
        EXPECT_EQ(store.scalar(fullId(parameter)), uint32_t(parameter->wordValue().raw())) << std::hex << fullId(parameter);
        EXPECT_FALSE(parameter->isDirty());
    }
    EXPECT_TRUE(session.set()->modifiedParameters().empty());
    EXPECT_TRUE(session.liveUpdate());
}

TEST(EngineLiveUpdatePacket, TenChangesDuringAPacketInFlightGoInOneFollowUp)
{
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    const auto first = session.addScalars(1);
    const auto during = session.addScalars(10);
    const std::size_t from = session.requestCount();

    // Edits from the views reach the set as calls posted to its thread; the
    // ten come in one such call once the chair has the first value packet
    // (its answer held back a little), whether the engine still waits for
    // that answer or not.
    session.chair.chair->addFault(ChairFault::late(WriteParams::Type, 200).nth(2));
    session.edit(first, 1);
    ASSERT_TRUE(waitUntil([&] { return !withoutStamps(session.packets(from)).empty(); }));
    const auto target = session.set();
    QMetaObject::invokeMethod(
        target.get(),
        [&] {
            for (const auto& parameter : during)
                target->setParameterValue(parameter->pid(), QVariant(parameter->wordValue().raw() + 7));
        },
        Qt::QueuedConnection);
    session.drain();

    const auto packets = withoutStamps(session.packets(from));
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].ids, idsOf(first));
    EXPECT_EQ(packets[1].ids, idsOf(during));
    EXPECT_TRUE(session.set()->modifiedParameters().empty());
}

TEST(EngineLiveUpdatePacket, TextBlobsGoAloneAndFirstOnePerPacket)
{
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    const auto scalars = session.addScalars(3);
    const std::size_t from = session.requestCount();
    const QByteArray name("Hall chair");
    const QByteArray second("Second text");
    session.chair.run([&](KivoEngine*) {
        session.parameter(SystemNameBlob)->setBlobValue(name);
        session.parameter(SecondTextBlob)->setBlobValue(second);
        for (const auto& parameter : scalars)
            parameter->setWordValue(Kivo::ScalarValue::fromRaw(parameter->wordValue().raw() + 1));
        return true;
    });
    session.drain();

    const auto packets = withoutStamps(session.packets(from));
    ASSERT_EQ(packets.size(), 3u);
    std::vector<uint32_t> blobs{packets[0].blobId, packets[1].blobId};
    std::sort(blobs.begin(), blobs.end());
    EXPECT_EQ(blobs, (std::vector<uint32_t>{SystemNameBlob, SecondTextBlob}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(packets[i].flags, 7);
        EXPECT_TRUE(packets[i].ids.empty());
    }
    EXPECT_EQ(packets[2].blobId, 0u);
    EXPECT_EQ(packets[2].ids, idsOf(scalars));
    const auto store = session.chair.chair->store();
    EXPECT_EQ(store.blob(SystemNameBlob), KivoComms::ByteVector(name.begin(), name.end()));
    EXPECT_EQ(store.blob(SecondTextBlob), KivoComms::ByteVector(second.begin(), second.end()));
    EXPECT_FALSE(session.parameter(SystemNameBlob)->isDirty());
}

TEST(EngineLiveUpdatePacket, WhatIsNotLiveUpdatableIsNeverSentAndDoesNotKeepTheTaskGoing)
{
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    const auto fixedOnes = session.addScalars(16, false);
    const auto live = session.addScalars(15);
    const std::size_t from = session.requestCount();
    session.chair.run([&](KivoEngine*) {
        session.parameter(OtherBlob)->setBlobValue(QByteArray("\x01\x02\x03\x04\x05", 5));
        return true;
    });
    ASSERT_TRUE(session.parameter(OtherBlob)->isDirty());
    ASSERT_TRUE(session.parameter(OtherBlob)->isValid());
    auto all = fixedOnes;
    all.insert(all.end(), live.begin(), live.end());
    session.edit(all, 5);
    session.drain();

    // Fifteen live ones fill the packet; the sixteen waiting behind them are
    // not "more than fits", and the engine comes to rest.
    const auto packets = withoutStamps(session.packets(from));
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].ids, idsOf(live));
    EXPECT_TRUE(session.chair.rig.engine().pendingTaskNames().isEmpty());
    for (const auto& parameter : fixedOnes)
        EXPECT_TRUE(parameter->isDirty());
    EXPECT_TRUE(session.parameter(OtherBlob)->isDirty());
    EXPECT_TRUE(session.liveUpdate());
}

TEST(EngineLiveUpdatePacket, AnInvalidChangeSwitchesLiveUpdateOffAndNothingOfThePacketGoes)
{
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    const auto valid = session.addScalars(3);
    const auto invalid = session.addScalars(1);
    const std::size_t from = session.requestCount();
    session.chair.run([&](KivoEngine*) {
        for (const auto& parameter : valid)
            parameter->setWordValue(Kivo::ScalarValue::fromRaw(parameter->wordValue().raw() + 1));
        invalid.front()->validation = Kivo::Validity::OutOfRange;
        invalid.front()->setWordValue(Kivo::ScalarValue::fromRaw(invalid.front()->wordValue().raw() + 1));
        invalid.front()->validate(nullptr);
        return true;
    });
    ASSERT_FALSE(invalid.front()->isValid());
    session.drain();

    EXPECT_FALSE(session.liveUpdate());
    EXPECT_TRUE(session.packets(from).empty());
    for (const auto& parameter : valid)
        EXPECT_TRUE(parameter->isDirty());
}

TEST(EngineLiveUpdatePacket, VersionThreeCarriesTheHeartbeatsFunctionAndGyroState)
{
    struct Case
    {
        const char* name;
        bool userFunction; // heartbeat byte 5 bit 0
        bool gyro;         // heartbeat byte 5 bit 1
        int flags;
    };
    const Case cases[] = {
        {"neither", false, false, 0x03},
        {"user function", true, false, 0x13},
        {"gyro", false, true, 0x23},
        {"both", true, true, 0x33},
    };
    KivoChairSim::ChairProfile profile = withFeatures(1, 2);
    profile.store.writeParamsV2Only = true;
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin(profile));
    ASSERT_EQ(session.chair.rig.engine().writeVersion(), Kivo::Connection::WriteParamsV2Version);
    const auto scalars = session.addScalars(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KivoComms::HeartbeatReply heartbeat;
        heartbeat.functionIndex = 3;
        heartbeat.activeFunctionValid = c.userFunction;
        heartbeat.flag5Bit1 = c.gyro;
        heartbeat.activeUserFunction = 9;
        heartbeat.gyroState = 2;
        session.chair.chair->setHeartbeat(heartbeat);
        ASSERT_TRUE(session.chair.run([](KivoEngine* e) { return e->requestHeartbeat(); }).result);
        const auto record = session.chair.rig.engine().connectionRecord();
        ASSERT_TRUE(waitUntil([&] {
            const auto reply = record->lockedHeartbeatReply();
            return *reply && (*reply)->functionIndex == 3 && (*reply)->activeFunctionValid == c.userFunction
                   && (*reply)->flag5Bit1 == c.gyro;
        }));
        session.drain();
        const std::size_t from = session.requestCount();
        session.edit(scalars, 1);
        session.drain();

        const auto packets = withoutStamps(session.packets(from));
        ASSERT_EQ(packets.size(), 1u);
        const LivePacket& packet = packets.front();
        EXPECT_TRUE(packet.v2);
        EXPECT_EQ(packet.flags, c.flags);
        EXPECT_EQ(packet.total, 2);
        EXPECT_EQ(packet.flowControl, 5);
        EXPECT_EQ(packet.functionIndex, 3);
        EXPECT_EQ(packet.userFunction, c.userFunction ? 9 : 0);
        if (c.gyro) {
            EXPECT_EQ(packet.gyroState, 2);
        }
        EXPECT_EQ(packet.ids, idsOf(scalars));
    }
    // A text blob in the second form: flow control 1, flags 7, neither field.
    const std::size_t from = session.requestCount();
    session.chair.run([&](KivoEngine*) {
        session.parameter(SystemNameBlob)->setBlobValue(QByteArray("V3 name"));
        return true;
    });
    session.drain();
    const auto packets = withoutStamps(session.packets(from));
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].flags, 7);
    EXPECT_EQ(packets[0].flowControl, 1);
    EXPECT_EQ(packets[0].functionIndex, 3);
    EXPECT_EQ(packets[0].blobId, SystemNameBlob);
    EXPECT_TRUE(session.liveUpdate());
}

TEST(EngineLiveUpdatePacket, TheSessionIsRefreshedOnTheFirstPacketAndAfterElevenSeconds)
{
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    KivoEngine& engine = session.chair.rig.engine();
    std::mutex clockMutex;
    QDateTime now = QDateTime::currentDateTimeUtc();
    const auto clock = [&] {
        std::lock_guard<std::mutex> lock(clockMutex);
        return now;
    };
    const auto advance = [&](int ms) {
        std::lock_guard<std::mutex> lock(clockMutex);
        now = now.addMSecs(ms);
    };
    engine.setWallClock(clock);
    session.chair.chair->setWallClock(clock);
    const auto scalars = session.addScalars(1);

    struct Step
    {
        const char* name;
        int advanceMs;
        bool cycleSwitch; // live update off and on again before the edit
        int stamps;
    };
    const Step steps[] = {
        {"first packet", 0, false, 1},
        {"10.9 s later", 10900, false, 0},
        {"off and on within the 11 s", 50, true, 0},
        {"11 s after the refresh", 50, false, 1},
        {"at once after", 0, false, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        advance(step.advanceMs);
        if (step.cycleSwitch) {
            ASSERT_TRUE(session.chair.run([](KivoEngine* e) { return e->setLiveUpdate(true, false); }).result);
            ASSERT_TRUE(session.chair.run([](KivoEngine* e) { return e->setLiveUpdate(true, true); }).result);
        }
        const std::size_t from = session.requestCount();
        session.edit(scalars, 1);
        session.drain();
        const auto packets = session.packets(from);
        EXPECT_EQ(stampsIn(packets), step.stamps);
        ASSERT_EQ(withoutStamps(packets).size(), 1u);
        // The stamp goes before the values.
        EXPECT_EQ(packets.back().ids, idsOf(scalars));
    }

    // A stamp the chair refuses ends live update before any value goes.
    advance(11000);
    session.chair.chair->addFault(ChairFault::generalStatus(WriteParams::Type, 1));
    const std::size_t from = session.requestCount();
    session.edit(scalars, 1);
    session.drain();
    EXPECT_FALSE(session.liveUpdate());
    EXPECT_TRUE(withoutStamps(session.packets(from)).empty());
    EXPECT_TRUE(scalars.front()->isDirty());
}

TEST(EngineLiveUpdatePacket, AFailedReplyLeavesTheValuesUnwrittenAndLiveUpdateOn)
{
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    const auto scalars = session.addScalars(2);
    session.edit(scalars, 1); // the session refresh is out of the way
    session.drain();

    struct Case
    {
        const char* name;
        ChairFault fault;
        bool carriedOut; // the chair stored the values, the answer went wrong
    };
    // Every try of the packet and of the link's own repeats.
    constexpr int Tries = 8;
    const Case cases[] = {
        {"general status", ChairFault::generalStatus(WriteParams::Type, 1).times(Tries), false},
        {"programming status", ChairFault::programmingStatus(WriteParams::Type, 1).times(Tries), false},
        {"another reply", ChairFault::wrongType(WriteParams::Type, 0x21).times(Tries), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = session.chair.chair->store();
        session.chair.chair->addFault(c.fault);
        const std::size_t from = session.requestCount();
        session.edit(scalars, 1);
        session.drain();
        // No follow-up of its own: the values wait for the next change.
        const auto failed = session.packets(from);
        ASSERT_GE(failed.size(), 1u);
        EXPECT_LE(failed.size(), std::size_t(Tries)); // the link's own repeats at most
        for (const LivePacket& packet : failed)
            EXPECT_EQ(packet.ids, idsOf(scalars));
        EXPECT_TRUE(session.liveUpdate());
        for (const auto& parameter : scalars) {
            EXPECT_TRUE(parameter->isDirty());
            EXPECT_TRUE(parameter->writtenWordValue().isNull());
            if (!c.carriedOut) {
                EXPECT_EQ(session.chair.chair->store().scalar(fullId(parameter)), before.scalar(fullId(parameter)));
            }
        }
        session.chair.chair->clearFaults();
        // The next change sends them again, and this time they land.
        const std::size_t again = session.requestCount();
        session.edit(scalars, 1);
        session.drain();
        const auto packets = session.packets(again);
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(packets[0].ids, idsOf(scalars));
        for (const auto& parameter : scalars)
            EXPECT_FALSE(parameter->isDirty());
    }
}

TEST(EngineLiveUpdatePacket, WhatTheEngineCannotSendWithSwitchesItOffAndNothingGoes)
{
    struct Case
    {
        const char* name;
        std::function<void(KivoEngine*)> breakIt;
    };
    const Case cases[] = {
        {"write version unknown",
         [](KivoEngine* e) { e->connectionRecord()->writeVersion = Kivo::Connection::WriteVersionUnknown; }},
        {"no usable write version",
         [](KivoEngine* e) { e->connectionRecord()->writeVersion = Kivo::Connection::NoWriteVersion; }},
        {"no link", [](KivoEngine* e) { e->setConnection(nullptr); }},
        {"no program", [](KivoEngine* e) { e->remoteSystem()->setParameterSet(nullptr); }},
        {"no remote system", [](KivoEngine* e) { e->setRemoteSystem(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveUpdateSession session;
        ASSERT_TRUE(session.begin());
        const auto scalars = session.addScalars(2);
        const auto link = session.chair.rig.engine().connection();
        const auto remote = session.chair.remote();
        const std::size_t from = session.requestCount();
        session.chair.run([&](KivoEngine* e) {
            c.breakIt(e);
            for (const auto& parameter : scalars)
                parameter->setWordValue(Kivo::ScalarValue::fromRaw(parameter->wordValue().raw() + 1));
            return true;
        });
        session.drain();
        EXPECT_FALSE(session.liveUpdate());
        EXPECT_TRUE(session.packets(from).empty());
        for (const auto& parameter : scalars)
            EXPECT_TRUE(parameter->isDirty());
        // As it was, for the clean-up at the end.
        session.chair.run([&](KivoEngine* e) {
            e->setConnection(link);
            e->setRemoteSystem(remote);
            return true;
        });
    }
}

TEST(EngineLiveUpdatePacket, TheReadArmsTheSetOnceAndAChangeWhileOffQueuesNothing)
{
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    KivoEngine& engine = session.chair.rig.engine();
    EXPECT_EQ(engine.lastActiveUserFunction(), -1);
    // Armed again (a second set-up of the same set): still one handler call per change.
    ASSERT_TRUE(session.chair.run([](KivoEngine* e) {
        e->setupNewLiveUpdate();
        return true;
    }).result);
    const auto scalars = session.addScalars(1);
    session.edit(scalars, 1); // the session refresh is out of the way
    session.drain();
    {
        LogCapture log(QStringList{QStringLiteral("log.engine")});
        session.edit(scalars, 1);
        session.drain();
        EXPECT_EQ(log.count(QStringLiteral("parameter value changed: not in queue")), 1);
        EXPECT_EQ(log.count(QStringLiteral("parameter value changed: in queue")), 1); // the written value's own change
    }

    ASSERT_TRUE(session.chair.run([](KivoEngine* e) { return e->setLiveUpdate(false, false); }).result);
    LogCapture log(QStringList{QStringLiteral("log.engine")});
    const std::size_t from = session.requestCount();
    session.edit(scalars, 1);
    session.drain();
    EXPECT_EQ(log.count(QStringLiteral("doLiveUpdatePacket")), 0);
    EXPECT_TRUE(session.packets(from).empty());
    EXPECT_TRUE(scalars.front()->isDirty());
}

TEST(EngineLiveUpdatePacket, AReceiverOfTheSwitchMayChangeTheSetAtOnce)
{
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    const auto scalars = session.addScalars(1);
    ASSERT_TRUE(session.chair.run([](KivoEngine* e) { return e->setLiveUpdate(false, false); }).result);
    KivoEngine& engine = session.chair.rig.engine();
    // Direct, on the engine thread: the change reaches the change handler,
    // which takes the live-update lock, while the switch is still running.
    const auto connection = QObject::connect(&engine, &KivoEngine::statusChanged, &engine, [&] {
        if (engine.liveUpdateEnabled())
            scalars.front()->setWordValue(Kivo::ScalarValue::fromRaw(scalars.front()->wordValue().raw() + 1));
    }, Qt::DirectConnection);
    const std::size_t from = session.requestCount();
    // Switched on through the set-up, as the read does; the new value makes
    // the set modified only after the switch.
    ASSERT_TRUE(session.chair.run([](KivoEngine* e) {
        e->setupNewLiveUpdate();
        return true;
    }).result);
    session.drain();
    QObject::disconnect(connection);
    EXPECT_TRUE(session.liveUpdate());
    const auto packets = withoutStamps(session.packets(from));
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].ids, idsOf(scalars));
}

// A live edit session whose link drops while a packet is on its way: what
// was in flight counts as not written, nothing reports it as on the chair,
// live update ends and the engine is idle again.
TEST(EngineLiveUpdatePacket, ALinkLostWithAPacketInFlightLeavesEveryValueUnwritten)
{
    // Without a core the session's stamp is one packet (a published core
    // whose identifier the program lacks adds a second, and an earlier test
    // in this process may have published one).
    KivoCoreAPI* const published = kivoCoreApi();
    publishKivoCoreApi(nullptr);
    const auto restoreCore = qScopeGuard([published] { publishKivoCoreApi(published); });
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    const auto scalars = session.addScalars(20);
    const auto before = session.chair.chair->store();
    // The stamp goes through; the first value packet is never answered and the link goes.
    session.chair.chair->addFault(ChairFault::dropLink(WriteParams::Type).nth(2));
    const std::size_t from = session.requestCount();
    session.edit(scalars, 100);
    session.drain();

    const auto packets = session.packets(from);
    ASSERT_EQ(withoutStamps(packets).size(), 1u);
    EXPECT_EQ(withoutStamps(packets)[0].ids.size(), 15u);
    ASSERT_TRUE(session.chair.rig.waitFor(QStringLiteral("kskDisconnected")));
    // The clean-up after the loss switches live update off.
    EXPECT_TRUE(waitUntil([&] { return !session.liveUpdate(); }));
    session.drain();
    EXPECT_FALSE(session.chair.rig.engine().isConnected());
    const auto store = session.chair.chair->store();
    for (std::size_t i = 0; i < scalars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(scalars[i]->isDirty());
        EXPECT_EQ(store.scalar(fullId(scalars[i])), before.scalar(fullId(scalars[i])));
        if (i < 15) {
            EXPECT_TRUE(scalars[i]->writtenWordValue().isNull());
        }
    }
    EXPECT_EQ(session.set()->modifiedParameters().size(), scalars.size());
    EXPECT_TRUE(session.chair.rig.engine().pendingTaskNames().isEmpty());
}

TEST(EngineLiveUpdatePacket, TheSampleProgramsOwnScalarGoesToTheChair)
{
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    const auto speed = session.parameter(TopSpeed);
    ASSERT_TRUE(speed);
    ASSERT_TRUE(speed->property(Kivo::ParameterPropertyRole::LiveUpdatable).toBool());
    const int32_t raw = speed->wordValue().raw() + 0x10000;
    session.chair.run([&](KivoEngine*) {
        speed->setWordValue(Kivo::ScalarValue::fromRaw(raw));
        return true;
    });
    session.drain();
    EXPECT_EQ(session.chair.chair->store().scalar(TopSpeed), uint32_t(raw));
    EXPECT_FALSE(speed->isDirty());
}

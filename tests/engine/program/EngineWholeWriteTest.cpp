// Whole writes on the simulated chair: a program read from one chair and
// written onto another with other values arrives whole, and a write that
// loses its link or its power on the way ends in bounded time, leaves
// nothing queued and never reboots.
#include "WriteSession.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/ParameterStoreMessages.h"
#include "simulator/StoreProfile.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>

using KivoChairSim::ChairFault;
using KivoChairSim::ChairProfile;

namespace {

constexpr uint8_t WriteV2Type = KivoComms::WriteParamsV2::Type;
constexpr uint32_t V299 = 0x0002FD70;
// What a write stamps anew: the tool, the write and the origin.
const std::set<uint32_t> RenewedStamps = {0x800002, 0x800003, 0x800005};
// A whole write that loses its link ends well within this (real time).
constexpr qint64 EndBoundMs = 60000;

// The sample chair with other values for scalars the dealer edits.
ChairProfile otherChair()
{
    ChairProfile profile = writableChair();
    profile.store.scalars[0x0100000A] = 0x00280000; // 40
    profile.store.scalars[0x0100000B] = 0x00190000; // 25
    profile.store.scalars[0x01000014] = 0x00040000; // 4
    return profile;
}

// The source's stored values (but for the renewed stamps), each as the
// lookup finds it; the count compared.
template <typename Lookup>
int expectSameValues(const Kivo::ParameterSet& source, Lookup lookup)
{
    int compared = 0;
    for (const auto& parameter : source.parameters()) {
        const Kivo::PId pid = parameter->pid();
        if (pid.isVirtual() || RenewedStamps.count(pid.baseId()))
            continue;
        SCOPED_TRACE(::testing::Message() << std::hex << pid.fullId());
        lookup(*parameter);
        ++compared;
    }
    return compared;
}

// Writes the chair's program to a file (engine thread).
QString saveChair(WriteSession& session, const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("source.kci"));
    bool saved = false;
    session.onEngine([&](KivoEngine* e) { saved = e->remoteSystem()->writeToFile(path); });
    EXPECT_TRUE(saved);
    return path;
}

uint openFile(WriteSession& session, const QString& path)
{
    uint handle = 0;
    const Outcome opened = session.run([&](KivoEngine* e) { return e->open(path, &handle); });
    EXPECT_TRUE(opened.result) << opened.code;
    return handle;
}

} // namespace

// Read from the sample chair, written onto a chair with other values, read
// back: every scalar and blob is the source's. On a version-3 store the
// engine reads it back; a first-generation store is compared in the chair.
TEST(EngineWholeWrite, AProgramFromOneChairArrivesWholeOnAnother)
{
    QTemporaryDir folder;
    WriteSession source;
    ASSERT_TRUE(source.begin());
    const QString path = saveChair(source, folder);

    for (const bool firstGeneration : {false, true}) {
        SCOPED_TRACE(firstGeneration ? "first-generation store" : "version-3 store");
        WriteSession target;
        ASSERT_TRUE(target.begin(otherChair()));
        if (firstGeneration)
            target.chair->setStoreVersion(V299);
        const uint handle = openFile(target, path);
        ASSERT_NE(handle, 0u);
        const Outcome written = target.run([handle](KivoEngine* e) { return e->writeWithoutReboot(handle); });
        ASSERT_TRUE(written.result) << written.code;
        const auto document = target.rig.engine().getSystem(handle)->parameterSet();
        ASSERT_TRUE(document);

        // What the chair's store holds is the source's (a blob held empty
        // keeps its default on a read, as does a scalar not held).
        const KivoChairSim::ParameterStore store = target.chair->store();
        int held = 0;
        expectSameValues(*document, [&store, &held](const Kivo::Parameter& p) {
            const uint32_t id = p.pid().fullId();
            if (p.pid().isBlob()) {
                const auto bytes = store.blob(id);
                if (!bytes || bytes->empty())
                    return;
                EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes->data()), int(bytes->size())), p.blobValue());
            } else {
                const auto value = store.scalar(id);
                if (!value)
                    return;
                EXPECT_EQ(*value, uint32_t(p.wordValue().raw()));
            }
            ++held;
        });
        EXPECT_GT(held, 50);
        for (const uint32_t changed : {0x0100000Au, 0x0100000Bu, 0x01000014u})
            EXPECT_EQ(store.scalar(changed), source.chair->store().scalar(changed)) << std::hex << changed;
        if (firstGeneration)
            continue;

        const Outcome read = target.run([](KivoEngine* e) { return e->read(e->remoteSystem()->handle()); });
        ASSERT_TRUE(read.result) << read.code;
        const auto back = target.remote()->parameterSet();
        ASSERT_TRUE(back);
        const int readBack = expectSameValues(*document, [&back](const Kivo::Parameter& p) {
            const auto found = back->findParameter(p.pid());
            ASSERT_TRUE(found);
            if (p.pid().isBlob())
                EXPECT_EQ(found->blobValue(), p.blobValue());
            else
                EXPECT_EQ(found->wordValue().raw(), p.wordValue().raw());
        });
        EXPECT_GT(readBack, held);
    }
}

// A chair whose store is empty (cleared, no program to read): a file
// written onto it goes whole, with every value counted as modified, and the
// chair then reads back the file's program.
TEST(EngineWholeWrite, AFileWrittenOntoAnEmptyChairGoesWholeAndReadsBack)
{
    QTemporaryDir folder;
    WriteSession source;
    ASSERT_TRUE(source.begin());
    const QString path = saveChair(source, folder);

    // Emptied as a cleared store is: only its layout version stays.
    ChairProfile empty = otherChair();
    const auto version = empty.store.scalars.find(KivoChairSim::StoreProfile::StoreVersionId);
    std::map<uint32_t, uint32_t> kept;
    if (version != empty.store.scalars.end())
        kept.insert(*version);
    empty.store.objects.clear();
    empty.store.blobs.clear();
    empty.store.scalars = kept;
    WriteSession target;
    ASSERT_TRUE(target.begin(empty, false));
    const Outcome firstRead = target.run([](KivoEngine* e) { return e->read(e->remoteSystem()->handle()); });
    ASSERT_FALSE(firstRead.result);
    ASSERT_EQ(firstRead.code, EngineError::ReadFailedEmptyStore);
    ASSERT_FALSE(target.remote()->parameterSet());

    const uint handle = openFile(target, path);
    ASSERT_NE(handle, 0u);
    const Outcome written = target.run([handle](KivoEngine* e) { return e->writeWithoutReboot(handle); });
    ASSERT_TRUE(written.result) << written.code;
    const auto document = target.rig.engine().getSystem(handle)->parameterSet();
    ASSERT_TRUE(document);

    const Outcome read = target.run([](KivoEngine* e) { return e->read(e->remoteSystem()->handle()); });
    ASSERT_TRUE(read.result) << read.code;
    const auto back = target.remote()->parameterSet();
    ASSERT_TRUE(back);
    const int readBack = expectSameValues(*document, [&back](const Kivo::Parameter& p) {
        const auto found = back->findParameter(p.pid());
        ASSERT_TRUE(found);
        if (p.pid().isBlob())
            EXPECT_EQ(found->blobValue(), p.blobValue());
        else
            EXPECT_EQ(found->wordValue().raw(), p.wordValue().raw());
    });
    EXPECT_GT(readBack, 50);
    for (const uint32_t changed : {0x0100000Au, 0x0100000Bu, 0x01000014u})
        EXPECT_EQ(target.chair->store().scalar(changed), source.chair->store().scalar(changed)) << std::hex << changed;
}

// The link goes at the store-version read, at the first, a middle and the
// last packet of a whole write: the task ends in bounded time without a
// reboot, and a new link carries none of the old write's packets.
TEST(EngineWholeWrite, AWriteThatLosesItsLinkEndsAndLeavesNothingQueued)
{
    KivoEngine::WriteOptions whole;
    whole.fullWrite = true;
    // How many packets a whole write of the sample program takes.
    std::size_t packets = 0;
    {
        WriteSession dry;
        ASSERT_TRUE(dry.begin());
        const std::size_t before = dry.chair->requestCount(WriteV2Type);
        ASSERT_TRUE(dry.run([&whole](KivoEngine* e) { return e->writeWithoutReboot(e->remoteSystem()->handle(), whole); })
                        .result);
        packets = dry.chair->requestCount(WriteV2Type) - before;
    }
    ASSERT_GT(packets, 4u);

    const struct
    {
        const char* what;
        ChairFault fault;
    } cases[] = {
        {"at the store version", ChairFault::dropLink(KivoComms::ReadParams::Type)},
        {"at the first packet", ChairFault::dropLink(WriteV2Type)},
        {"in the middle", ChairFault::dropLink(WriteV2Type).nth(int(packets / 2))},
        {"at the last packet", ChairFault::dropLink(WriteV2Type).nth(int(packets))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSession session;
        ASSERT_TRUE(session.begin());
        session.chair->addFault(c.fault);
        const std::size_t switches = session.chair->requestCount(KivoComms::RequestModeSwitch::Type);
        QElapsedTimer elapsed;
        elapsed.start();
        const Outcome outcome
            = session.run([&whole](KivoEngine* e) { return e->write(e->remoteSystem()->handle(), whole); });
        EXPECT_LT(elapsed.elapsed(), EndBoundMs);
        EXPECT_FALSE(outcome.result);
        EXPECT_TRUE(outcome.code == EngineError::ConnectionLost || outcome.code == EngineError::GenericCommsError)
            << outcome.code;
        EXPECT_EQ(session.chair->requestCount(KivoComms::RequestModeSwitch::Type), switches);
        EXPECT_FALSE(session.rig.engine().isConnected());

        // Back on a new link: the old write does not go on.
        session.chair->clearFaults();
        const std::size_t writes = session.chair->requestCount(WriteV2Type);
        ASSERT_TRUE(session.rig.connectChair());
        session.settle();
        session.run([](KivoEngine* e) {
            e->requestHeartbeat();
            return true;
        });
        EXPECT_EQ(session.chair->requestCount(WriteV2Type), writes);
    }
}

// The chair is switched off in the middle of a whole write: its modules
// answer no more packets, and the heartbeat reports the power gone.
TEST(EngineWholeWrite, APowerLossDuringTheWriteEndsItWithoutAReboot)
{
    WriteSession session;
    ASSERT_TRUE(session.begin());
    const std::size_t before = session.chair->requestCount(WriteV2Type);
    // The third write answered late: the link clock steps while the chair
    // has it, however fast the chair answered the ones before.
    session.chair->addFault(ChairFault::late(WriteV2Type, 3000).nth(3));
    std::atomic<bool> powerCut{false};
    const auto chair = session.chair;
    session.rig.setStepAction([chair, before, &powerCut] {
        if (!powerCut && chair->requestCount(WriteV2Type) >= before + 3) {
            chair->setPowered(false);
            chair->addFault(ChairFault::silence(WriteV2Type).times(100));
            powerCut = true;
        }
    });
    const std::size_t switches = session.chair->requestCount(KivoComms::RequestModeSwitch::Type);
    KivoEngine::WriteOptions whole;
    whole.fullWrite = true;
    QElapsedTimer elapsed;
    elapsed.start();
    const Outcome outcome = session.run([&whole](KivoEngine* e) {
        e->setDisconnectOnPowerOff(true);
        return e->write(e->remoteSystem()->handle(), whole);
    });
    session.rig.setStepAction({});
    ASSERT_TRUE(powerCut);
    EXPECT_LT(elapsed.elapsed(), EndBoundMs);
    EXPECT_FALSE(outcome.result);
    EXPECT_TRUE(outcome.code == EngineError::ConnectionLost || outcome.code == EngineError::GenericCommsError)
        << outcome.code;
    EXPECT_FALSE(session.rig.engine().isConnected());
    EXPECT_EQ(session.chair->requestCount(KivoComms::RequestModeSwitch::Type), switches);
}

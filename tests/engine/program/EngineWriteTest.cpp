// Writing a program to the simulated chair: the chair's own document and a
// file document merged into it, the checks that stop a write before anything
// is sent, the choice of writer by the store's version, and what the chair's
// replies make of the outcome.
#include "WriteSession.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/ChairServiceMessages.h"
#include "comms/messages/ParameterStoreChairSide.h"
#include "comms/messages/ParameterStoreMessages.h"
#include "simulator/StoreProfile.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>

using KivoChairSim::ChairFault;
using KivoChairSim::ChairProfile;

namespace {

// A scalar the dealer may edit (50 on the sample chair), the default slot,
// a plain blob the store counts by length.
constexpr uint32_t EditableScalar = 0x0100000A;
constexpr uint32_t SlotId = 0x01000076;
constexpr uint32_t FreeBlob = 0x01800002;
constexpr uint32_t OriginStampId = 0x01800005;
constexpr uint32_t V299 = 0x0002FD70;
constexpr uint32_t V3 = 0x00030000;
constexpr uint8_t StoreFullStatus = 0x36;
// Far outside the editable scalar's range: an edit the checks refuse.
constexpr double OutOfRange = 30000.0;

std::shared_ptr<Kivo::Parameter> parameterOf(const Kivo::ParameterSet& set, uint32_t fullId)
{
    return set.findParameter(Kivo::PId::fromFullId(fullId, false));
}

void setScalar(Kivo::ParameterSet& set, uint32_t fullId, double value)
{
    const auto parameter = parameterOf(set, fullId);
    ASSERT_TRUE(parameter) << std::hex << fullId;
    parameter->setWordValue(Kivo::ScalarValue::fromDouble(value));
}

// The slot parameter is an integer: its word is the slot number itself.
void setRaw(Kivo::ParameterSet& set, uint32_t fullId, int32_t raw)
{
    const auto parameter = parameterOf(set, fullId);
    ASSERT_TRUE(parameter) << std::hex << fullId;
    parameter->setWordValue(Kivo::ScalarValue::fromRaw(raw));
}

// The ReadParams requests that asked for the id.
std::size_t readsOf(const WriteSession& session, uint32_t fullId)
{
    std::size_t count = 0;
    for (const auto& request : session.requests(KivoComms::ReadParams::Type)) {
        const KivoComms::ByteVector& p = request.payload;
        for (std::size_t i = 2; i + 4 <= p.size(); i += 4) {
            const uint32_t id = uint32_t(p[i]) | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]) << 16
                | uint32_t(p[i + 3]) << 24;
            const uint32_t big = uint32_t(p[i]) << 24 | uint32_t(p[i + 1]) << 16 | uint32_t(p[i + 2]) << 8
                | uint32_t(p[i + 3]);
            if (id == fullId || big == fullId)
                ++count;
        }
    }
    return count;
}

// An edit as the views' relay makes it: run on the parameter's thread (the
// engine's) whenever that thread next serves its events, in the middle of a
// write as anywhere; blocking waits until it ran.
void postEdit(const std::shared_ptr<Kivo::Parameter>& parameter, const QVariant& value, bool blocking = false)
{
    QMetaObject::invokeMethod(
        parameter.get(), [parameter, value] { parameter->setValue(value); },
        blocking ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

// Runs the action once, on the engine thread, when the writer begins (it
// says so to the views): after the checks, before it reads the store's
// version.
QMetaObject::Connection atTheWritersStart(KivoEngine& engine, std::function<void()> action)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    return QObject::connect(
        &engine, &KivoEngine::connectionStateChanged, &engine,
        [done, action = std::move(action)] {
            if (!done->exchange(true))
                action();
        },
        Qt::DirectConnection);
}

KivoComms::ByteVector writeReply(uint8_t status)
{
    KivoComms::WriteParamsReply reply;
    reply.statusCode = status;
    return KivoComms::encodeReply(reply);
}

} // namespace

TEST(EngineWrite, TheChairsOwnProgramIsWrittenThenTheChairIsRebootedAndReadAgain)
{
    WriteSession session;
    ASSERT_TRUE(session.begin());
    std::mutex mutex;
    std::vector<QThread*> progressThreads;
    QThread* engineThread = nullptr;
    const auto recorder = QObject::connect(&session.rig.engine(), &KivoEngine::progressUpdate, &session.rig.engine(),
                                           [&](int, int, QString) {
                                               std::lock_guard<std::mutex> lock(mutex);
                                               progressThreads.push_back(QThread::currentThread());
                                           },
                                           Qt::DirectConnection);
    const std::size_t switches = session.chair->requestCount(KivoComms::RequestModeSwitch::Type);
    const std::size_t writesBefore = session.writeRequests();
    const Outcome written = session.run([&](KivoEngine* e) {
        engineThread = QThread::currentThread();
        setScalar(*e->remoteParameterSet(), EditableScalar, 45.0);
        return e->writeWithoutReboot(e->remoteSystem()->handle());
    });
    QObject::disconnect(recorder);
    ASSERT_TRUE(written.result) << written.code;
    EXPECT_EQ(session.chairScalar(EditableScalar), 45u << 16);
    EXPECT_GT(session.writeRequests(), writesBefore);
    EXPECT_EQ(session.chair->requestCount(KivoComms::RequestModeSwitch::Type), switches);
    {
        // The reply handler's progress reached the user interface from the engine thread.
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_FALSE(progressThreads.empty());
        for (QThread* thread : progressThreads)
            EXPECT_EQ(thread, engineThread);
    }

    // write reboots into normal mode and reads again: the new document holds
    // the value.
    const Outcome rebooted = session.run([](KivoEngine* e) {
        setScalar(*e->remoteParameterSet(), EditableScalar, 46.0);
        return e->write(e->remoteSystem()->handle());
    });
    ASSERT_TRUE(rebooted.result) << rebooted.code;
    EXPECT_EQ(session.chairScalar(EditableScalar), 46u << 16);
    EXPECT_EQ(session.chair->requestCount(KivoComms::RequestModeSwitch::Type), switches + 1);
    const auto set = session.remote()->parameterSet();
    ASSERT_TRUE(set);
    EXPECT_EQ(parameterOf(*set, EditableScalar)->wordValue().raw(), int32_t(46 << 16));
    EXPECT_FALSE(set->state() & 1);
}

TEST(EngineWrite, AWriteThatCannotBeginSendsNothingAndNeverReboots)
{
    WriteSession session;
    ASSERT_TRUE(session.begin());
    session.rig.engine().setCliMode(false);
    session.rig.answerDialogs({});
    const struct
    {
        const char* what;
        std::function<bool(KivoEngine*, WriteSession&)> task;
        int code;
    } cases[] = {
        {"no document with the handle",
         [](KivoEngine* e, WriteSession& s) { return e->write(s.remoteHandle() + 100); }, EngineError::GenericOperationError},
        {"a file document without a program",
         [](KivoEngine* e, WriteSession&) {
             const auto file = Kivo::System::create();
             file->setIsFile(true);
             e->addDocument(file);
             return e->write(file->handle());
         },
         EngineError::WriteFailedNoParameters},
        {"a write version the writers do not know",
         [](KivoEngine* e, WriteSession&) {
             e->connectionRecord()->writeVersion.exchange(Kivo::Connection::NoWriteVersion);
             return e->writeKivoProgram(e->remoteParameterSet(), {});
         },
         EngineError::NoWriteVersion},
        {"a write version not determined",
         [](KivoEngine* e, WriteSession&) {
             e->connectionRecord()->writeVersion.exchange(Kivo::Connection::WriteVersionUnknown);
             return e->writeKivoProgram(e->remoteParameterSet(), {});
         },
         EngineError::NoWriteVersion},
        {"no set to write", [](KivoEngine* e, WriteSession&) { return e->writeKivoProgram(nullptr, {}); },
         EngineError::GenericCommsError},
        {"the chair's own document without a program (asked last: it empties the chair's document)",
         [](KivoEngine* e, WriteSession&) {
             e->remoteSystem()->setParameterSet(nullptr);
             return e->write(e->remoteSystem()->handle());
         },
         EngineError::WriteFailedNoParameters},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t writes = session.writeRequests();
        const std::size_t switches = session.chair->requestCount(KivoComms::RequestModeSwitch::Type);
        WriteSession& s = session;
        const Outcome outcome = session.run([&](KivoEngine* e) { return c.task(e, s); });
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(session.writeRequests(), writes);
        EXPECT_EQ(session.chair->requestCount(KivoComms::RequestModeSwitch::Type), switches);
        // Restored for the next row.
        session.onEngine([](KivoEngine* e) {
            if (const auto record = e->connectionRecord())
                record->writeVersion.exchange(Kivo::Connection::WriteParamsV2Version);
        });
    }
    EXPECT_EQ(session.rig.count(QStringLiteral("question ")), 0);
}

// The store's version (id 800 read with prefix 0) picks the writer: the
// first-generation writer reads the origin stamp first, the version-3 writer
// never does on a partial write. The chair's program is read from a
// version-3 store, then the chair reports the version of the row.
TEST(EngineWrite, TheStoreVersionPicksTheWriterAndAVersionThreeStoreNeedsAProgrammingKey)
{
    const struct
    {
        const char* what;
        uint32_t storeVersion;
        uint8_t programming;
        bool ok;
        int code;
        bool firstGeneration;
    } cases[] = {
        {"store 2.99", V299, 3, true, 0, true},
        {"store 3.0", V3, 3, true, 0, false},
        {"store 3.0 with a key of programming version 1", V3, 1, false, EngineError::WriteFailedKSKTooOld, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSession session;
        ChairProfile profile = writableChair();
        profile.interface.programming = c.programming;
        // A key too old to read a version-3 store leaves the chair unread.
        ASSERT_TRUE(session.begin(profile, c.programming >= 3));
        session.chair->setStoreVersion(c.storeVersion);
        const uint handle = session.addFileDocument(
            [](Kivo::ParameterSet& set) { setScalar(set, EditableScalar, 40.0); });
        // Without the chair's program only the writer itself can run, once
        // the write version is known.
        const bool read = c.programming >= 3;
        if (!read)
            session.run([](KivoEngine* e) {
                e->init_writeVersion();
                return true;
            });
        const std::size_t stampReads = readsOf(session, OriginStampId);
        const std::size_t writes = session.writeRequests();
        const Outcome outcome = session.run([handle, read](KivoEngine* e) {
            return read ? e->writeWithoutReboot(handle) : e->writeKivoProgram(e->getSystem(handle)->parameterSet(), {});
        });
        EXPECT_EQ(outcome.result, c.ok);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(readsOf(session, OriginStampId) > stampReads, c.firstGeneration);
        if (c.ok) {
            EXPECT_EQ(session.chairScalar(EditableScalar), 40u << 16);
        } else {
            EXPECT_EQ(session.writeRequests(), writes);
        }
    }
}

TEST(EngineWrite, TheChairsRefusalsAndAnUnreadableStoreVersionEndTheWriteWithTheirCodes)
{
    const struct
    {
        const char* what;
        ChairFault fault;
        int code;
    } cases[] = {
        {"the store is full", ChairFault::replyInstead(KivoComms::WriteParamsV2::Type, KivoComms::WriteParamsReply::Type,
                                                       writeReply(StoreFullStatus)),
         EngineError::StoreOverflow},
        {"a write refused otherwise",
         ChairFault::replyInstead(KivoComms::WriteParamsV2::Type, KivoComms::WriteParamsReply::Type, writeReply(0x31)),
         EngineError::GenericCommsError},
        {"no store version", ChairFault::generalStatus(KivoComms::ReadParams::Type, 1), EngineError::GenericCommsError},
    };
    WriteSession session;
    ASSERT_TRUE(session.begin());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session.chair->addFault(c.fault);
        const std::size_t switches = session.chair->requestCount(KivoComms::RequestModeSwitch::Type);
        const Outcome outcome = session.run([](KivoEngine* e) {
            setScalar(*e->remoteParameterSet(), EditableScalar, 41.0);
            return e->write(e->remoteSystem()->handle());
        });
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.code, c.code);
        // A failed write never reboots.
        EXPECT_EQ(session.chair->requestCount(KivoComms::RequestModeSwitch::Type), switches);
        EXPECT_TRUE(session.rig.engine().isConnected());
    }
}

// What the compatibility check answers decides before anything is merged or
// sent: the chair's node 3 (not a main module) or node 4 (the main module)
// holds NAPI 7 at another version than the document.
TEST(EngineWrite, CompatibilityDecidesWhetherTheWriteGoesOnAsksOrRefuses)
{
    const auto withNapi7 = [](uint8_t node, uint8_t version) {
        ChairProfile profile = writableChair();
        for (auto& n : profile.nodes)
            if (n.id == node)
                n.napis = {{KivoComms::Blobs::NapiName(7), version}};
        return profile;
    };
    const auto oversize = [](Kivo::ParameterSet& set) {
        parameterOf(set, FreeBlob)->setBlobValue(QByteArray(KivoEngine::MaxStoreBlocks * 128, 'k'));
    };
    const auto invalid = [](Kivo::ParameterSet& set) {
        parameterOf(set, EditableScalar)->setWordValue(Kivo::ScalarValue::fromRaw(0x7FFF0000));
    };
    const struct
    {
        const char* what;
        ChairProfile profile;
        std::function<void(Kivo::ParameterSet&)> edit;
        bool refusePartial;
        bool gui;        // GUI mode, the question answered Write (0)
        bool ok;
        int code;
        int questions;
    } cases[] = {
        {"partly compatible, refused by the caller", withNapi7(3, 5), {}, true, false, false,
         EngineError::WriteFailedNotCompatible, 0},
        {"partly compatible, the default answer", withNapi7(3, 5), {}, false, false, false,
         EngineError::OperationCancelled, 0},
        {"partly compatible, the user writes", withNapi7(3, 5), {}, false, true, true, 0, 1},
        {"incompatible with the main module", withNapi7(4, 5), {}, false, true, false,
         EngineError::WriteFailedNotCompatible, 0},
        {"oversized", writableChair(), oversize, false, true, false, EngineError::OversizedConfig, 0},
        {"an invalid value", writableChair(), invalid, false, true, false, EngineError::WriteFailedInvalid, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSession session;
        ASSERT_TRUE(session.begin(c.profile));
        if (c.gui) {
            session.rig.engine().setCliMode(false);
            session.rig.answerDialogs({{0}});
        }
        const uint handle = session.addFileDocument(c.edit);
        const std::size_t writes = session.writeRequests();
        KivoEngine::WriteOptions options;
        options.refusePartial = c.refusePartial;
        const Outcome outcome = session.run([&](KivoEngine* e) { return e->writeWithoutReboot(handle, options); });
        EXPECT_EQ(outcome.result, c.ok);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(session.rig.count(QStringLiteral("question ")), c.questions);
        EXPECT_EQ(session.writeRequests() > writes, c.ok);
        // Nothing merged into the chair's document before the check passed.
        EXPECT_EQ(session.rig.count(QStringLiteral("read %1").arg(session.remoteHandle())), c.ok ? 2 : 1);
    }
}

// A file document merged into the chair's: the document's values with the
// chair's as reference (only what differs is written), the chair's default
// slot kept: the slot the chair holds, also when the chair's document shows
// another one not written yet.
TEST(EngineWrite, AFileDocumentIsMergedIntoTheChairsDocumentAndKeepsTheChairsDefaultSlot)
{
    const struct
    {
        const char* what;
        int32_t chairDocumentSlot; // the chair's document edited to it; 0: as read
    } cases[] = {
        {"the chair's document as read", 0},
        {"the chair's document holds another slot, not written", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSession session;
        ASSERT_TRUE(session.begin());
        if (c.chairDocumentSlot != 0)
            session.onEngine([&c](KivoEngine* e) { setRaw(*e->remoteParameterSet(), SlotId, c.chairDocumentSlot); });
        const uint handle = session.addFileDocument([](Kivo::ParameterSet& set) {
            setScalar(set, EditableScalar, 42.0);
            setRaw(set, SlotId, 2);
        });
        const Outcome outcome = session.run([handle](KivoEngine* e) { return e->writeWithoutReboot(handle); });
        ASSERT_TRUE(outcome.result) << outcome.code;
        EXPECT_EQ(session.chairScalar(EditableScalar), 42u << 16);
        // The chair's slot (1) stays on the chair and in its document.
        EXPECT_EQ(session.chairScalar(SlotId), 1u);
        const auto merged = session.remote()->parameterSet();
        ASSERT_TRUE(merged);
        EXPECT_EQ(parameterOf(*merged, SlotId)->wordValue().raw(), 1);
        EXPECT_EQ(session.rig.count(QStringLiteral("read %1").arg(session.remoteHandle())), 2);
        EXPECT_EQ(session.chair->requestCount(KivoComms::ClearParamStore::Type), 0u);
    }
}

// A chair whose program has no default slot parameter (an older chair, made
// here by taking it out of the program read): the document's own slot goes
// to the chair, not 0 (no slot).
TEST(EngineWrite, AFileWrittenOntoAChairWithoutTheSlotParameterKeepsTheDocumentsSlot)
{
    WriteSession session;
    ASSERT_TRUE(session.begin());
    session.onEngine([](KivoEngine* e) {
        const auto set = e->remoteParameterSet();
        set->removeAndForget(parameterOf(*set, SlotId));
    });
    ASSERT_FALSE(parameterOf(*session.remote()->parameterSet(), SlotId));
    const uint handle = session.addFileDocument([](Kivo::ParameterSet& set) { setRaw(set, SlotId, 3); });
    const Outcome outcome = session.run([handle](KivoEngine* e) { return e->writeWithoutReboot(handle); });
    ASSERT_TRUE(outcome.result) << outcome.code;
    const auto merged = session.remote()->parameterSet();
    ASSERT_TRUE(merged && parameterOf(*merged, SlotId));
    EXPECT_EQ(parameterOf(*merged, SlotId)->wordValue().raw(), 3);
    EXPECT_EQ(session.chairScalar(SlotId), 3u);
}

// The chair holds a default slot its own program cannot have (9, of 0..3):
// the file document is valid, but the merge keeps the chair's slot, so the
// set meant for the chair is invalid. The chair's document shows it all the
// same, and nothing is written.
TEST(EngineWrite, AnInvalidMergedSetIsShownInTheChairsDocumentAndNotWritten)
{
    ChairProfile profile = writableChair();
    profile.store.scalars[SlotId] = 9;
    WriteSession session;
    ASSERT_TRUE(session.begin(profile));
    const uint handle = session.addFileDocument();
    const std::size_t writes = session.writeRequests();
    const Outcome outcome = session.run([handle](KivoEngine* e) { return e->writeWithoutReboot(handle); });
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.code, EngineError::WriteFailedInvalidInDestination);
    EXPECT_EQ(session.writeRequests(), writes);
    const auto merged = session.remote()->parameterSet();
    ASSERT_TRUE(merged);
    EXPECT_NE(merged, session.rig.engine().getSystem(handle)->parameterSet());
    EXPECT_EQ(parameterOf(*merged, SlotId)->wordValue().raw(), 9);
    EXPECT_EQ(session.rig.count(QStringLiteral("read %1").arg(session.remoteHandle())), 2);
}

// An edit of the chair's program reaches the engine thread while it writes.
// Before the writer has taken its values (while the chair's answer on the
// store's version is awaited) the write fails as invalid with nothing sent;
// after (while the chair holds its answer to the writer's first request) the
// checked values are what the chair gets. The version-3 writer reads the
// chair's directory first here, planning only once it has it.
TEST(EngineWrite, AnEditArrivingDuringTheWriteNeverReachesTheChairUnchecked)
{
    const struct
    {
        const char* what;
        uint32_t storeVersion;
        bool beforeTheWriterHasItsValues;
    } cases[] = {
        {"first-generation writer, edit at the store version", V299, true},
        {"version-3 writer, edit at the store version", V3, true},
        {"first-generation writer, edit at its first request", V299, false},
        {"version-3 writer, edit at its first request", V3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSession session;
        ASSERT_TRUE(session.begin());
        session.chair->setStoreVersion(c.storeVersion);
        const std::optional<uint32_t> held = session.chairScalar(EditableScalar);
        ASSERT_TRUE(held);
        std::shared_ptr<Kivo::Parameter> edited;
        session.onEngine([&](KivoEngine* e) {
            // Only the write takes the set to the chair.
            e->setLiveUpdate(false, false);
            const auto set = e->remoteParameterSet();
            edited = parameterOf(*set, EditableScalar);
            setScalar(*set, EditableScalar, 45.0);
            if (c.storeVersion == V3)
                set->setCentralDirectory({});
        });
        ASSERT_TRUE(edited);

        // The chair's answer to the store version (the first ReadParams from
        // the writer's start) or to the writer's first request (the second)
        // comes late, so the engine serves its events meanwhile.
        const auto chair = session.chair;
        const int lateOne = c.beforeTheWriterHasItsValues ? 1 : 2;
        std::atomic<bool> started{false};
        std::atomic<std::size_t> readsAtStart{0};
        const auto hook = atTheWritersStart(session.rig.engine(), [&, chair, lateOne] {
            readsAtStart = chair->requestCount(KivoComms::ReadParams::Type);
            started = true;
            chair->addFault(ChairFault::late(KivoComms::ReadParams::Type, 1000).nth(lateOne));
            if (c.beforeTheWriterHasItsValues)
                postEdit(edited, OutOfRange);
        });
        std::atomic<bool> editedLate{false};
        EngineRig& rig = session.rig;
        if (!c.beforeTheWriterHasItsValues)
            rig.setStepAction([&, chair] {
                const std::size_t start = readsAtStart;
                if (!started || editedLate || rig.isEngineThread()
                    || chair->requestCount(KivoComms::ReadParams::Type) < start + 2)
                    return;
                editedLate = true;
                postEdit(edited, OutOfRange, true);
            });
        const std::size_t writes = session.writeRequests();
        const Outcome outcome = session.run([](KivoEngine* e) { return e->writeWithoutReboot(e->remoteSystem()->handle()); });
        rig.setStepAction({});
        QObject::disconnect(hook);

        // The edit did arrive, and is what the checks would refuse.
        bool invalid = false;
        bool modified = false;
        int32_t value = 0;
        session.onEngine([&](KivoEngine*) {
            invalid = edited->validity() != Kivo::Validity::Valid;
            modified = edited->isModified();
            value = edited->wordValue().raw();
        });
        EXPECT_TRUE(invalid);
        EXPECT_EQ(value, Kivo::ScalarValue::fromDouble(OutOfRange).raw());
        if (c.beforeTheWriterHasItsValues) {
            EXPECT_FALSE(outcome.result);
            EXPECT_EQ(outcome.code, EngineError::WriteFailedInvalid);
            EXPECT_EQ(session.writeRequests(), writes);
            EXPECT_EQ(session.chairScalar(EditableScalar), held);
        } else {
            EXPECT_TRUE(editedLate);
            EXPECT_TRUE(outcome.result) << outcome.code;
            EXPECT_EQ(session.chairScalar(EditableScalar), 45u << 16);
            // Not what the chair holds: the edit is still to be written.
            EXPECT_TRUE(modified);
        }
    }
}

// The link goes while the write's transaction still waits in the link's
// queue (behind another request, on which the chair drops the link): the
// worker never runs it, so only the write's own look at the link ends it.
TEST(EngineWrite, AWriteWaitingBehindALostLinkEndsAsConnectionLost)
{
    WriteSession session;
    ASSERT_TRUE(session.begin());
    EngineRig& rig = session.rig;
    const auto chair = session.chair;
    // Just before the write's transaction is queued: a request ahead of it,
    // on which the chair drops the link some time later.
    std::atomic<bool> queued{false};
    const QString writing = qtTrId("KivoEngine.status.writing_program");
    const auto hook = QObject::connect(
        &rig.engine(), &KivoEngine::progressStart, &rig.engine(),
        [&, chair](const QString& title, int) {
            if (title != writing || queued.exchange(true))
                return;
            chair->addFault(ChairFault::dropLink(KivoComms::ReadTime::Type, 300));
            rig.engine().connection()->enqueue(
                std::make_shared<KivoComms::KivoTransaction>(std::make_unique<KivoComms::ReadTime>()));
        },
        Qt::DirectConnection);
    // While the chair holds that request, the engine's thread has queued
    // the write and waits for it: it has served its events once.
    std::atomic<bool> waited{false};
    rig.setStepAction([&, chair] {
        if (!queued || waited || rig.isEngineThread() || chair->requestCount(KivoComms::ReadTime::Type) == 0)
            return;
        waited = true;
        QMetaObject::invokeMethod(&rig.engine(), [] {}, Qt::BlockingQueuedConnection);
    });
    const std::size_t writes = session.writeRequests();
    const std::size_t switches = chair->requestCount(KivoComms::RequestModeSwitch::Type);
    const Outcome outcome = session.run([](KivoEngine* e) {
        setScalar(*e->remoteParameterSet(), EditableScalar, 44.0);
        return e->write(e->remoteSystem()->handle());
    });
    rig.setStepAction({});
    QObject::disconnect(hook);
    ASSERT_TRUE(waited);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.code, EngineError::ConnectionLost);
    EXPECT_EQ(chair->requestCount(KivoComms::RequestModeSwitch::Type), switches);

    // Back on a new link: the withdrawn write is not sent.
    chair->clearFaults();
    ASSERT_TRUE(rig.connectChair());
    session.settle();
    session.run([](KivoEngine* e) {
        e->requestHeartbeat();
        return true;
    });
    EXPECT_EQ(session.writeRequests(), writes);
}

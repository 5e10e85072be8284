/*
 * Drives a simulated chair through live edits of its program and turns the chair's request log
 * back into packets a test can compare. A session begins by seeding the store and reading the
 * chair. Parameters are then added to the document that was read and edited through engine tasks,
 * and drain waits until the engine has nothing left to do. Taking requestCount before an edit and
 * passing it to packets afterwards yields just the writes that edit caused.
 */
#include "LiveUpdateSession.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/ParameterStoreChairSide.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr uint32_t ProgramPrefix = 0x01000000;
constexpr int DrainRounds = 40;
constexpr int FlushBoundMs = 5000;

} // namespace

// Keeps the order of the remaining packets, so a test can still compare sequences.
std::vector<LivePacket> withoutStamps(const std::vector<LivePacket>& packets)
{
    std::vector<LivePacket> kept;
    for (const LivePacket& packet : packets)
        if (packet.blobId != StampBlob && packet.blobId != IdentifierBlob)
            kept.push_back(packet);
    return kept;
}

// The store must be seeded before the profile is moved into the chair. Seeded scalar i holds raw
// value i, the same value add later records as read, so document and chair agree from the start.
// emplace leaves an id the profile already holds unchanged.
bool LiveUpdateSession::begin(KivoChairSim::ChairProfile profile, int addedInStore)
{
    for (int i = 0; i < addedInStore; ++i)
        profile.store.scalars.emplace(ProgramPrefix | (FirstAddedId + uint32_t(i)), uint32_t(i));
    if (!chair.begin(std::move(profile)))
        return false;
    const Outcome read = chair.run([](KivoEngine* e) { return e->read(e->remoteSystem()->handle()); });
    if (!read.result) {
        ADD_FAILURE() << "the read failed with code " << read.code;
        return false;
    }
    // Work the read left queued must finish here, or its requests could show up among those of the
    // first edit.
    drain();
    return true;
}

std::vector<std::shared_ptr<KivoTest::TestParameter>> LiveUpdateSession::addScalars(int n, bool liveUpdatable)
{
    std::vector<uint32_t> ids;
    // Numbering continues from every parameter added so far, including those from addScalarsAt.
    // After two scalars here and one there, the next id is FirstAddedId + 3, not + 2.
    for (int i = 0; i < n; ++i)
        ids.push_back(FirstAddedId + uint32_t(m_added.size() + std::size_t(i)));
    // Prefix 1 is the top byte of ProgramPrefix, so these ids line up with the scalars begin
    // seeded.
    return add(ids, 1, liveUpdatable, false);
}

std::vector<std::shared_ptr<KivoTest::TestParameter>> LiveUpdateSession::addScalarsAt(
    const std::vector<uint32_t>& baseIds, uint8_t prefix, bool liveUpdatable)
{
    return add(baseIds, prefix, liveUpdatable, true);
}

// Needs a successful begin, since the set is used without a null check. The parameters are built
// inside an engine task because the set belongs to the engine's document.
std::vector<std::shared_ptr<KivoTest::TestParameter>> LiveUpdateSession::add(const std::vector<uint32_t>& baseIds,
                                                                             uint8_t prefix, bool liveUpdatable,
                                                                             bool wideRange)
{
    std::vector<std::shared_ptr<KivoTest::TestParameter>> added;
    const std::shared_ptr<Kivo::ParameterSet> target = set();
    chair.run([&](KivoEngine*) {
        for (const uint32_t baseId : baseIds) {
            Kivo::ParameterDefinition definition = KivoTest::sampleDefinition(10);
            definition.id = baseId;
            definition.liveUpdatable = liveUpdatable;
            definition.profiled = false;
            definition.profileId = 0;
            if (wideRange) {
                definition.minimum = Kivo::ScalarValue::fromDouble(-1000.0);
                definition.maximum = Kivo::ScalarValue::fromDouble(1000.0);
            }
            auto meta = std::make_shared<Kivo::Store::MetaParameter>(&target->store(), definition);
            target->store().appendMetaParameter(meta);
            auto parameter = KivoTest::makeTestParameter(meta, prefix);
            target->add(parameter);
            m_added.push_back(parameter);
            added.push_back(parameter);
        }
        target->finaliseParameters(std::vector<std::shared_ptr<Kivo::Parameter>>(added.begin(), added.end()));
        for (const auto& parameter : added) {
            const uint32_t base = parameter->pid().baseId();
            // The read value stands for what the chair holds: base id FirstAddedId + 2 gets raw 2,
            // as seeded by begin. Parameters with chosen ids (wideRange) get 0.
            const int32_t read = !wideRange && base >= FirstAddedId ? int32_t(base - FirstAddedId) : 0;
            parameter->setReadWordValue(Kivo::ScalarValue::fromRaw(read));
        }
        return true;
    });
    drain();
    return added;
}

// The delta is in raw units: on a 16.16 scalar 1 is the smallest step and 65536 is 1.0. One task
// makes all the edits, so no other engine task runs between them.
void LiveUpdateSession::edit(const std::vector<std::shared_ptr<KivoTest::TestParameter>>& parameters, int delta)
{
    chair.run([&](KivoEngine*) {
        for (const auto& parameter : parameters)
            parameter->setWordValue(Kivo::ScalarValue::fromRaw(parameter->wordValue().raw() + delta));
        return true;
    });
}

// Must not be called on the engine thread: the sleeping wait would block the thread that has to
// run the marker.
void LiveUpdateSession::drain()
{
    KivoEngine& engine = chair.rig.engine();
    // Calls posted to the engine thread (edits from other threads) run when
    // its queue is empty, in order: once a marker posted after them has run,
    // they have queued what they queue.
    const auto flushPosted = [&engine] {
        // Shared with the posted call, which may still run after the wait has timed out and this
        // function has returned.
        auto done = std::make_shared<std::atomic<bool>>(false);
        QMetaObject::invokeMethod(&engine, [done] { *done = true; }, Qt::QueuedConnection);
        QElapsedTimer timer;
        timer.start();
        while (!*done && timer.elapsed() < FlushBoundMs)
            QThread::msleep(1);
    };
    const auto idle = [&engine] { return engine.pendingTaskNames().isEmpty() && engine.currentTaskName().isEmpty(); };
    for (int round = 0; round < DrainRounds; ++round) {
        chair.settle();
        if (!idle())
            continue;
        flushPosted();
        // Asked again because a flushed edit may have queued a task; if so, another round settles
        // it.
        if (idle())
            return;
    }
    // The last round may have ended while a task was still running, so one more look comes before
    // the failure.
    if (idle())
        return;
    ADD_FAILURE() << "the engine kept queueing tasks: " << engine.pendingTaskNames().join(' ').toStdString();
}

std::shared_ptr<Kivo::ParameterSet> LiveUpdateSession::set()
{
    const auto remote = chair.remote();
    return remote ? remote->parameterSet() : nullptr;
}

std::shared_ptr<Kivo::Parameter> LiveUpdateSession::parameter(uint32_t fullId)
{
    const auto target = set();
    return target ? target->findParameter(Kivo::PId::fromFullId(fullId, false)) : nullptr;
}

// The index from counts requests of every type, not packets; one past the end of the log gives an
// empty result. ids and values run in parallel. A request that fails to decode records a test
// failure but still yields a packet.
std::vector<LivePacket> LiveUpdateSession::packets(std::size_t from) const
{
    std::vector<LivePacket> found;
    const auto all = chair.chair->requests();
    for (std::size_t i = from; i < all.size(); ++i) {
        LivePacket packet;
        if (all[i].type == KivoComms::WriteParams::Type) {
            KivoComms::WriteParams request;
            EXPECT_TRUE(KivoComms::decodeRequest(all[i].payload, request));
            packet.flags = request.flags;
            packet.total = request.totalParams;
            packet.blobId = request.blobID;
            for (const auto& pair : request.params) {
                packet.ids.push_back(pair.id);
                packet.values.push_back(pair.value);
            }
        } else if (all[i].type == KivoComms::WriteParamsV2::Type) {
            KivoComms::WriteParamsV2 request;
            EXPECT_TRUE(KivoComms::decodeRequest(all[i].payload, request));
            // The fields set only in this branch keep their LivePacket defaults for a WriteParams
            // request.
            packet.v2 = true;
            packet.flags = request.flags;
            packet.total = request.totalParams;
            packet.flowControl = request.flowControl;
            packet.functionIndex = request.functionIndex;
            packet.userFunction = request.userFuncID;
            packet.gyroState = request.gyroState;
            packet.blobId = request.blobID;
            for (const auto& pair : request.params) {
                packet.ids.push_back(pair.id);
                packet.values.push_back(pair.value);
            }
        } else {
            continue;
        }
        found.push_back(packet);
    }
    return found;
}

std::size_t LiveUpdateSession::requestCount() const
{
    return chair.chair->requestCount();
}

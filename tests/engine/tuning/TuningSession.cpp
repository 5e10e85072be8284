/*
 * Fits a simulated chair for tuning tests, opens an engine session on it and records what the
 * engine signals. The profile supplies the nodes and stored values; begin() has the session read
 * that chair first and only then sets the access level, the tuning clock and the live-updatable
 * parameters. Signals land in mutex-guarded lists on the emitting thread, while the waiting
 * helpers pump the caller's Qt events until a clock or a count gets there or real time runs out.
 */
#include "TuningSession.h"

#include "KivoCommon/AccessLevels.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Prefix 1 sits in the top byte of a store key and the parameter id in the low bits: id 138 (0x8A)
// becomes 0x0100008A. begin() passes the same prefix to addScalarsAt as a plain 1, so the two must
// change together.
constexpr uint32_t ProgramPrefix = 0x01000000;
const std::vector<uint32_t> GyroResultIds{138, 140, 141};
const std::vector<uint32_t> ShapingIds{228, 229, 230, 231};

// Starts from a node the chair already has, so whatever is not set here keeps the model's value.
// The serial follows the id (5 gives 90005), which keeps the added modules apart. moduleType takes
// only the low eight bits of the variant: 50 and 151 fit, a variant above 255 would no longer
// match hardwareVariant.
KivoChairSim::NodeProfile moduleLike(const KivoChairSim::NodeProfile& model, uint8_t id, uint16_t variant)
{
    KivoChairSim::NodeProfile node = model;
    node.id = id;
    node.name.hardwareVariant = variant;
    node.name.serial = 90000u + id;
    node.version.moduleType = static_cast<uint8_t>(variant);
    node.version.hardwareVariant = variant;
    // Left in place, the model's features and NAPIs would be offered a second time by the new
    // module.
    node.features.clear();
    node.napis.clear();
    return node;
}

} // namespace

KivoChairSim::ChairProfile TuningChair::profile(const Fitting& fitting)
{
    KivoChairSim::ChairProfile profile = withFeatures(1, 2);
    profile.interface.chairTuning = fitting.tuningInterface ? 1 : KivoComms::InterfaceVersion::Absent;
    // A copy taken before the list grows: push_back can reallocate, and a reference would then
    // dangle for the second module.
    const KivoChairSim::NodeProfile model = profile.nodes.back();
    if (fitting.napi6) {
        for (KivoChairSim::NodeProfile& node : profile.nodes)
            if (node.id == 1)
                node.napis.push_back(KivoComms::Blobs::NapiData{KivoComms::Blobs::NapiName(6), 2});
    }
    if (fitting.gyroVariant)
        profile.nodes.push_back(moduleLike(model, 5, fitting.gyroVariant));
    if (fitting.sipAndPuffModule)
        profile.nodes.push_back(moduleLike(model, 6, 151));
    // Stored whatever gyroResultsLiveUpdatable says; that flag only reaches addScalarsAt in
    // begin().
    for (uint32_t id : GyroResultIds)
        profile.store.scalars.emplace(ProgramPrefix | id, 0u);
    for (uint32_t id : ShapingIds)
        profile.store.scalars.emplace(ProgramPrefix | id, 0u);
    return profile;
}

bool TuningChair::begin(const Fitting& fitting)
{
    return begin(fitting, KivoChairSim::TuningBehaviour());
}

bool TuningChair::begin(const Fitting& fitting, const KivoChairSim::TuningBehaviour& behaviour)
{
    if (!session.begin(profile(fitting)))
        return false;
    // The read took the key's level from its certificate.
    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_OEM);
    const auto clock = rig().radio().clock;
    // The lambda holds its own copy of the clock pointer, as it is called after this function's
    // locals are gone.
    chair().setTuningClock([clock] { return int64_t(clock->nowMs()); });
    chair().setTuningBehaviour(behaviour);
    session.addScalarsAt(GyroResultIds, 1, fitting.gyroResultsLiveUpdatable);
    session.addScalarsAt(ShapingIds, 1);
    return true;
}

// The task's bool travels through a captured local and replaces the outcome's result; it stays
// false if the task never gets to run.
EngineRig::TaskOutcome TuningChair::run(const std::function<bool(KivoEngine*)>& task)
{
    bool result = false;
    EngineRig::TaskOutcome outcome = rig().runSteps([&](KivoEngine* e) { result = task(e); });
    outcome.result = result;
    return outcome;
}

std::vector<KivoComms::ByteVector> TuningChair::tuningRequests(uint8_t type, std::size_t from) const
{
    std::vector<KivoComms::ByteVector> payloads;
    for (const auto& request : requestsOf(*session.chair.chair, type, from))
        payloads.push_back(request.payload);
    return payloads;
}

bool TuningChair::passLinkTime(int ms)
{
    // The deadline is in link time, which this loop only watches: at 1500 with ms 200 it waits for
    // 1700. With ms 0 it returns true without processing events.
    const int64_t until = rig().radio().clock->nowMs() + ms;
    QElapsedTimer bound;
    bound.start();
    while (rig().radio().clock->nowMs() < until) {
        // Real time bounds the wait, since a link clock that nothing moves would keep the loop
        // going forever.
        if (bound.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

TuningSignals::TuningSignals(KivoEngine& engine)
{
    using namespace KivoComms::ChairTuning;
    // Direct delivery records each signal on the emitting thread before the emit returns, with no
    // event loop needed. The connections end with the engine, not with this object, so it must
    // outlive the last tuning signal.
    const auto direct = Qt::DirectConnection;
    const auto keep = [this](auto& list, const auto& value) {
        std::lock_guard<std::mutex> lock(m_mutex);
        list.push_back(value);
    };
    QObject::connect(&engine, &KivoEngine::aLCTuningStatusDataChanged, &engine,
                     [this, keep](ALCTuningStatusData d) { keep(m_alc, d); }, direct);
    QObject::connect(&engine, &KivoEngine::gyroTuningStatusDataChanged, &engine,
                     [this, keep](GyroTuningStatusData d) { keep(m_gyro, d); }, direct);
    QObject::connect(&engine, &KivoEngine::sipAndPuffStatusDataChanged, &engine,
                     [this, keep](SipAndPuffStatusData d) { keep(m_sipAndPuff, d); }, direct);
    QObject::connect(&engine, &KivoEngine::joystickShapingStatusDataChanged, &engine,
                     [this, keep](JoystickShapingStatusData d) { keep(m_joystick, d); }, direct);
    QObject::connect(&engine, &KivoEngine::sipAndPuffError, &engine,
                     [this, keep] { keep(m_events, std::string("sipAndPuffError")); }, direct);
    QObject::connect(&engine, &KivoEngine::joystickShapingError, &engine,
                     [this, keep] { keep(m_events, std::string("joystickShapingError")); }, direct);
    QObject::connect(&engine, &KivoEngine::joystickShapingCommitComplete, &engine,
                     [this, keep] { keep(m_events, std::string("commitComplete")); }, direct);
    QObject::connect(&engine, &KivoEngine::updateInInterrupt, &engine,
                     [this, keep](bool in) { keep(m_events, std::string(in ? "interrupt 1" : "interrupt 0")); },
                     direct);
}

// Each getter returns a copy made under the lock, so a test can walk it while further signals
// arrive.
#define TUNING_SIGNALS_LIST(name, member)                                                                     \
    std::vector<decltype(TuningSignals::member)::value_type> TuningSignals::name() const                     \
    {                                                                                                         \
        std::lock_guard<std::mutex> lock(m_mutex);                                                            \
        return member;                                                                                        \
    }
TUNING_SIGNALS_LIST(alc, m_alc)
TUNING_SIGNALS_LIST(gyro, m_gyro)
TUNING_SIGNALS_LIST(sipAndPuff, m_sipAndPuff)
TUNING_SIGNALS_LIST(joystick, m_joystick)
TUNING_SIGNALS_LIST(events, m_events)
#undef TUNING_SIGNALS_LIST

bool TuningSignals::waitFor(const std::function<std::size_t()>& count, std::size_t n, int boundMs) const
{
    QElapsedTimer timer;
    timer.start();
    // The mutex is not held here, so count may call the getters, which lock it themselves.
    while (count() < n && timer.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Counted afresh, so a signal that arrives just as the time runs out still succeeds.
    return count() >= n;
}

/*
 * Connects the engine's live-diagnostics session to the row models of the individual screens.
 * Changing the screen clears all rows, asks the engine which streams it offers, distributes them
 * to the matching model and requests a session change. Screens that start at once stream
 * everything offered, while the others wait for a row model to report the streams of an opened
 * section. Every change passes through requestSession and runSession, which share m_pending and
 * m_busy so that waits in the engine never nest. Samples come back by signal and are routed by the
 * screen their stream id belongs to.
 */
#include "gui/livediag/LiveDiagnosticsModel.h"

#include "gui/livediag/LiveDiagnosticsTexts.h"

#include "engine/core/KivoEngine.h"
#include "engine/diagnostics/LDStreamSelection.h"

#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"

#include <QSortFilterProxyModel>

#include <algorithm>
#include <cmath>

namespace {

// The screens whose session starts as soon as they are shown; the others
// start when the user opens a section.
bool startsAtOnce(CommonDefs::LDScreens screen)
{
    return screen == CommonDefs::LD_AngleSource || screen == CommonDefs::LD_Drive;
}

// The drive streams charted from the start.
bool chartedFromStart(uint16_t id)
{
    // Relies on the drive stream numbering: id 0, the battery voltage, and ids from 7, the speed
    // dial, start uncharted, while 1 to 6 cover the motor voltages, motor currents and demands.
    return id >= 1 && id <= 6;
}

bool sameEntries(const LiveDiagnosticsModel::Entries& a, const LiveDiagnosticsModel::Entries& b)
{
    // Passing both ends makes lists of different length unequal instead of reading past the
    // shorter one. Order counts too: the same streams in another order are treated as a change.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const KivoComms::LDStartSessionEntry& x, const KivoComms::LDStartSessionEntry& y) {
                          return x.address == y.address && x.streamId == y.streamId;
                      });
}

} // namespace

LiveDiagnosticsModel::LiveDiagnosticsModel(QObject* parent)
    : QmlTypeBase(parent)
    , m_actuatorChannelModel(new LDActuatorChannelModel(this))
    , m_angleSensorModel(new LDSimpleMeasurementModel(this))
    , m_angleSourceModel(new LDSimpleMeasurementModel(this))
    , m_linearSensorModel(new LDSimpleMeasurementModel(this))
    , m_driveViewModel(new LDSimpleMeasurementModel(this))
    , m_controlInputModel(new LDControlInputModel(this))
{
    // Queued delivery copies signal arguments through the meta-type system, so the sample types
    // must be registered before an engine is connected. The vector names match the spelling in the
    // signal and slot signatures.
    qRegisterMetaType<KivoComms::LDValue>();
    qRegisterMetaType<std::vector<KivoComms::LDValue>>("std::vector<KivoComms::LDValue>");
    qRegisterMetaType<std::vector<KivoComms::LDStartSessionEntry>>("std::vector<KivoComms::LDStartSessionEntry>");
    qRegisterMetaType<QSortFilterProxyModel*>();
    // The drive and angle-source sessions follow the screen, not a section.
    connect(m_actuatorChannelModel, &LDActuatorChannelModel::streamEntriesChanged, this,
            &LiveDiagnosticsModel::setStreamEntries);
    connect(m_controlInputModel, &LDControlInputModel::streamEntriesChanged, this,
            &LiveDiagnosticsModel::setStreamEntries);
    connect(m_angleSensorModel, &LDSimpleMeasurementModel::streamEntriesChanged, this,
            &LiveDiagnosticsModel::setStreamEntries);
    connect(m_linearSensorModel, &LDSimpleMeasurementModel::streamEntriesChanged, this,
            &LiveDiagnosticsModel::setStreamEntries);
    // Takes the current bound from a system that may already be set. The signal fires only if that
    // bound differs from the default.
    onSystemChanged();
}

LiveDiagnosticsModel::~LiveDiagnosticsModel()
{
    // No further batch may reach the row models while they are being torn down.
    if (m_engineObject)
        disconnect(m_engineObject, nullptr, this, nullptr);
    // A wait that runs stops the session itself when it returns.
    if (m_engine && m_engineObject && !m_busy)
        m_engine->stopLDSession();
}

void LiveDiagnosticsModel::useEngine(EngineClient* engine)
{
    if (engine == m_engine)
        return;
    // Without this, batches from the previous engine would still be routed into the rows.
    if (m_engineObject)
        disconnect(m_engineObject, SIGNAL(newLDValues(std::vector<KivoComms::LDValue>, double)), this,
                   SLOT(liveDiagnosticsDataUpdated(std::vector<KivoComms::LDValue>, double)));
    m_engine = engine;
    m_engineObject = engine ? engine->engineObject() : nullptr;
    if (!m_engine)
        return;
    // The engine's signal object is held as a plain QObject, so the connection is made by
    // signature text and checked at run time, not by the compiler. Both texts must stay in step
    // with the declarations.
    connect(m_engineObject, SIGNAL(newLDValues(std::vector<KivoComms::LDValue>, double)), this,
            SLOT(liveDiagnosticsDataUpdated(std::vector<KivoComms::LDValue>, double)), Qt::UniqueConnection);
    // The screen type may have been set before there was an engine, in which case setScreenType
    // stored it without starting anything. The start is made up for here.
    if (startsAtOnce(m_screenType))
        openScreen();
}

void LiveDiagnosticsModel::onEngineChanged()
{
    useEngine(m_kivoEngine);
}

std::map<LD_Dictionary, StreamInfo> LiveDiagnosticsModel::streamsForScreen(CommonDefs::LDScreens screen)
{
    std::map<LD_Dictionary, StreamInfo> streams;
    for (const auto& [id, info] : ldStreamDescriptors())
        if (info.screen == screen)
            streams.emplace_hint(streams.end(), id, info);
    return streams;
}

void LiveDiagnosticsModel::openScreen()
{
    if (!m_engine)
        return;
    const Entries entries = m_engine->availableStreamsForLDScreen(streamsForScreen(m_screenType));
    distributeStreams(entries);
    // No stop is asked for, in contrast to a screen change, which has an old session to end first.
    if (startsAtOnce(m_screenType))
        requestSession({false, entries});
}

QString LiveDiagnosticsModel::angleSourceName(int channelReason, uint8_t prefix) const
{
    // A name stored in the parameter set takes precedence; the generic channel name is used when
    // there is no set or it lacks the parameter for this prefix.
    if (m_parameterSet) {
        if (const auto name = m_parameterSet->findParameter(Kivo::PId(AngleSourceNameBaseId, prefix, false)))
            return QString::fromUtf8(name->blobValue());
    }
    return LiveDiagnosticsTexts::angleSourceChannelName(channelReason, prefix);
}

void LiveDiagnosticsModel::distributeStreams(const Entries& entries)
{
    KivoQDX& qdx = KivoQDX::instance();
    // Each accepted entry is appended to the model of the screen its stream is catalogued under.
    // In the simple measurement models, an id that already has a row replaces that row, so
    // distributing the same entries twice adds no duplicates there.
    for (const KivoComms::LDStartSessionEntry& entry : entries) {
        const StreamInfo info = ldStreamInfo(LD_Dictionary(entry.streamId));
        // Outside the drive screen, prefix 0 marks a stream that gets no row. Drive rows are named
        // by stream id alone and never use the prefix.
        if (m_screenType != CommonDefs::LD_Drive && info.prefix == 0)
            continue;
        switch (info.screen) {
        case CommonDefs::LD_Drive: {
            Measurement row;
            row.id = entry.streamId;
            row.nodeAddress = entry.address;
            row.dataType = info.dataType;
            row.channelName = LiveDiagnosticsTexts::driveViewStreamName(entry.streamId);
            // The flag only selects the rows charted through proxyModel. The session covers all
            // offered drive streams, so uncharted rows receive values too.
            row.streaming = chartedFromStart(entry.streamId);
            m_driveViewModel->insert(m_driveViewModel->rowCount(), row);
            break;
        }
        case CommonDefs::LD_ActuatorChannel: {
            ActuatorChannel row;
            // An entry carries a single stream, so just one of the two ids is set here, depending
            // on the data type. Any other data type goes on to the next entry: the continue
            // belongs to the for loop, not to the switch.
            if (info.dataType == CommonDefs::LD_ACTUATOR_STATUS)
                row.statusId = entry.streamId;
            else if (info.dataType == CommonDefs::LD_CURRENT)
                row.currentId = entry.streamId;
            else
                continue;
            row.nodeAddress = entry.address;
            // -1 lies outside the status table and gives the "unknown" text until the first status
            // sample arrives.
            row.status = LiveDiagnosticsTexts::actuatorStatusText(-1);
            row.channelReason = info.channelReason;
            row.prefix = info.prefix;
            std::tie(row.moduleName, row.channelName) = qdx.moduleName(info.channelReason, info.prefix);
            m_actuatorChannelModel->insert(m_actuatorChannelModel->rowCount(), row);
            break;
        }
        case CommonDefs::LD_AngleSensor:
        case CommonDefs::LD_LinearSensor:
        case CommonDefs::LD_AngleSource: {
            Measurement row;
            row.id = entry.streamId;
            row.nodeAddress = entry.address;
            row.dataType = info.dataType;
            row.channelReason = info.channelReason;
            row.prefix = info.prefix;
            LDSimpleMeasurementModel* model = m_angleSensorModel;
            if (info.screen == CommonDefs::LD_AngleSource) {
                row.channelName = angleSourceName(info.channelReason, info.prefix);
                // Angle-source rows have no section to open, as their session starts with the
                // screen, so they are charted from the beginning.
                row.streaming = true;
                model = m_angleSourceModel;
            } else {
                std::tie(row.moduleName, row.channelName) = qdx.moduleName(info.channelReason, info.prefix);
                if (info.screen == CommonDefs::LD_LinearSensor)
                    model = m_linearSensorModel;
            }
            model->insert(model->rowCount(), row);
            break;
        }
        case CommonDefs::LD_ControlInput: {
            ControlInput row;
            // Works like the actuator case: one id per entry, chosen by data type, and other types
            // are skipped.
            if (info.dataType == CommonDefs::LD_CONTROL_IO_STATUS)
                row.statusId = entry.streamId;
            else if (info.dataType == CommonDefs::LD_RESISTANCE)
                row.resistanceId = entry.streamId;
            else
                continue;
            row.nodeAddress = entry.address;
            row.status = LiveDiagnosticsTexts::controlInputStatusText(-1);
            row.channelReason = info.channelReason;
            row.prefix = info.prefix;
            std::tie(row.moduleName, row.channelName) = qdx.moduleName(info.channelReason, info.prefix);
            m_controlInputModel->insert(m_controlInputModel->rowCount(), row);
            break;
        }
        }
    }
}

void LiveDiagnosticsModel::liveDiagnosticsDataUpdated(std::vector<KivoComms::LDValue> data, double time)
{
    // The catalogue decides the target, not the screen currently shown. A late sample of a screen
    // already left is dropped by the simple measurement models, since their rows were cleared and
    // the id is no longer found.
    for (const KivoComms::LDValue& sample : data) {
        const StreamInfo info = ldStreamInfo(LD_Dictionary(sample.streamId));
        switch (info.screen) {
        case CommonDefs::LD_Drive: m_driveViewModel->setValue(sample, time); break;
        case CommonDefs::LD_AngleSensor: m_angleSensorModel->setValue(sample, time); break;
        case CommonDefs::LD_AngleSource: m_angleSourceModel->setValue(sample, time); break;
        case CommonDefs::LD_LinearSensor: m_linearSensorModel->setValue(sample, time); break;
        case CommonDefs::LD_ControlInput:
            if (info.dataType == CommonDefs::LD_RESISTANCE)
                m_controlInputModel->setResistance(sample);
            else if (info.dataType == CommonDefs::LD_CONTROL_IO_STATUS)
                m_controlInputModel->setStatus(sample);
            break;
        case CommonDefs::LD_ActuatorChannel:
            if (info.dataType == CommonDefs::LD_CURRENT)
                m_actuatorChannelModel->setCurrent(sample, time);
            else if (info.dataType == CommonDefs::LD_ACTUATOR_STATUS)
                m_actuatorChannelModel->setStatus(sample);
            break;
        }
    }
}

void LiveDiagnosticsModel::setStreamEntries(std::vector<KivoComms::LDStartSessionEntry> streamEntries)
{
    // Reporting the unchanged list again must not restart a running session. Closing a section
    // when none is open also ends here, as both lists are empty.
    if (!m_engine || sameEntries(streamEntries, m_streamEntries))
        return;
    m_streamEntries = std::move(streamEntries);
    // An empty list becomes a stop without a start, so the engine is never asked to set up a
    // session with no streams.
    requestSession({true, m_streamEntries.empty() ? std::nullopt : std::optional<Entries>(m_streamEntries)});
}

void LiveDiagnosticsModel::setScreenType(CommonDefs::LDScreens screenType)
{
    if (screenType == m_screenType)
        return;
    resetRows();
    // The remembered list describes the old screen's section. If it stayed, opening that same
    // section after coming back would compare equal and start nothing. Sessions that start with
    // the screen are not recorded in it.
    m_streamEntries.clear();
    m_screenType = screenType;
    if (!m_engine)
        return;
    // One change: the old session ends, the new screen's starts (if it
    // starts at once) after it.
    const Entries entries = m_engine->availableStreamsForLDScreen(streamsForScreen(m_screenType));
    distributeStreams(entries);
    requestSession({true, startsAtOnce(m_screenType) ? std::optional<Entries>(entries) : std::nullopt});
}

void LiveDiagnosticsModel::endSession()
{
    resetRows();
    m_streamEntries.clear();
    // With a wait in progress, this replaces any start still pending, so nothing new begins after
    // the window has ended its session.
    if (m_engine)
        requestSession({true, std::nullopt});
}

void LiveDiagnosticsModel::resetRows()
{
    m_actuatorChannelModel->reset();
    m_angleSensorModel->reset();
    m_angleSourceModel->reset();
    m_linearSensorModel->reset();
    m_driveViewModel->reset();
    m_controlInputModel->reset();
}

void LiveDiagnosticsModel::requestSession(SessionStep step)
{
    // Merges with a change that has not run yet. If {stop, start A} is pending and {no stop, start
    // B} arrives, {stop, start B} remains: A is never started, yet the old session still ends. A
    // later {stop, no start} would drop B as well.
    if (m_pending) {
        // The latest change wins; a stop asked for on the way still runs.
        m_pending->stop = m_pending->stop || step.stop;
        m_pending->start = std::move(step.start);
    } else {
        m_pending = std::move(step);
    }
    runSession();
}

void LiveDiagnosticsModel::runSession()
{
    // Reached when a slot runs inside the engine's local event loop. The request is already in
    // m_pending, and the outer call picks it up in its loop.
    if (m_busy)
        return;
    m_busy = true;
    // The guard and the local copies live on the stack, so they can still be read after a wait in
    // which this object was deleted; members cannot.
    const QPointer<LiveDiagnosticsModel> self(this);
    EngineClient* engine = m_engine;
    const QPointer<QObject> engineAlive = m_engineObject;
    bool mayRun = false;
    // self is tested first, since the other conditions read members. The engine is fetched anew on
    // each pass because useEngine may have exchanged it during a wait.
    while (self && m_pending && m_engine && m_engineObject) {
        engine = m_engine;
        SessionStep step = std::move(*m_pending);
        // Emptied before the engine is called, so that a request made during the wait is stored as
        // new work and not wiped afterwards.
        m_pending.reset();
        if (step.stop) {
            mayRun = false;
            engine->stopLDSession();
            if (!self)
                break;
        }
        // Tested again because the engine object may have vanished while the stop was waiting.
        if (step.start && m_engineObject) {
            // Set before the call: if this object is destroyed during the setup, the session may
            // already be running and has to be stopped below.
            mayRun = true;
            engine->setupLDSession(*step.start);
        }
    }
    if (!self) {
        // Closed during the wait: a session it started must not outlive it.
        if (mayRun && engineAlive)
            engine->stopLDSession();
        return;
    }
    // A step may be left over if the loop ended for lack of an engine. It is discarded, so it
    // can't run later against a different engine.
    m_pending.reset();
    m_busy = false;
}

int LiveDiagnosticsModel::maxBoostedCurrentOf(const std::shared_ptr<Kivo::System>& system)
{
    if (!system)
        return DefaultMaxBoostedCurrent;
    const std::shared_ptr<Kivo::Node> main = system->mainNode();
    if (!main)
        return DefaultMaxBoostedCurrent;
    const std::shared_ptr<Kivo::ParameterSet> set = system->parameterSet();
    const auto parameter = Kivo::hardwareParameterOrDefault(main, BoostedCurrentParameter, set.get());
    if (!parameter)
        return DefaultMaxBoostedCurrent;
    // Rounding up keeps the whole range below the bound: 80.2 gives 81, and 80.0 stays 80.
    return int(std::ceil(parameter->doubleValue()));
}

void LiveDiagnosticsModel::onSystemChanged()
{
    const int bound = maxBoostedCurrentOf(m_system);
    // Announces real changes only, so a new system with the same bound emits nothing.
    if (bound == m_maxBoostedCurrent)
        return;
    m_maxBoostedCurrent = bound;
    emit maxBoostedCurrentChanged(m_maxBoostedCurrent);
}

// The engine's tuning tasks: they pick a procedure, run its driver and turn
// its code into the task's outcome; the queries the procedures and the
// views ask; the joystick-shaping results into the chair's program.
#include "engine/core/KivoEngine.h"

#include "engine/tuning/TuningProcedures.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/PId.h"
#include "KivoCommon/kivoparams/values/Version.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"

#include <QStringList>

#include <algorithm>
#include <deque>

namespace {

// The channel reason of the joystick channels a node shapes.
constexpr int32_t JoystickShapingChannelReason = 10;

// The tasks that start or attach to a procedure; the first four hold the
// engine thread while they poll the chair.
const QStringList TuningTaskNames = {QStringLiteral("configureALCTuning"),    QStringLiteral("startALCTuning"),
                                     QStringLiteral("configureGyroTuning"),   QStringLiteral("startGyroTuning"),
                                     QStringLiteral("testIfSipAndPuffIsAvailable"),
                                     QStringLiteral("startSipAndPuffTuning"), QStringLiteral("startJoystickShaping")};
// Counts from the head of TuningTaskNames, so the order of that list matters: a new polling task
// belongs among the first entries, and this number has to grow with it.
constexpr int PollingTaskCount = 4;

bool anyTuningTask(const QStringList& names)
{
    return std::any_of(names.begin(), names.end(), [](const QString& name) { return TuningTaskNames.contains(name); });
}

// A name outside the list has index -1, which the lower bound rules out. startGyroTuning at index
// 3 polls; testIfSipAndPuffIsAvailable at index 4 does not.
bool isPollingTask(const QString& name)
{
    const int index = TuningTaskNames.indexOf(name);
    return index >= 0 && index < PollingTaskCount;
}

} // namespace

// Returns true when the current level is below the minimum. The task's error is filled in by then,
// so a caller only has to return false; the tuning type goes along as data to tell which procedure
// was refused.
bool KivoEngine::tuningAccessRefused(int minimum, int tuningType)
{
    if (AccessLevels::instance()->currentAccessLevel() >= minimum)
        return false;
    setTaskErrorCode(EngineError::GenericOperationError);
    setTaskErrorString(QStringLiteral("insufficient access level"));
    setTaskErrorData(QVariant(tuningType));
    return true;
}

// Records a procedure's failure as the task's error, code and tuning type, before taskSucceeded()
// gives the return value. Unlike tuningAccessRefused() it sets no error string.
bool KivoEngine::handleTuningResult(int code, int tuningType)
{
    if (code == EngineError::None)
        return taskSucceeded();
    setTaskErrorCode(code);
    setTaskErrorData(QVariant(tuningType));
    return taskSucceeded();
}

// Attaches to ALC tuning without sending a Start: it checks availability, reads the status once
// and then polls. An ALC status that can be read counts as running, so a good first read leads
// into the loop.
bool KivoEngine::configureALCTuning()
{
    if (tuningAccessRefused(TuningDealerAccessLevel, EngineError::ALCTuning))
        return false;
    return handleTuningResult(KivoTuning::configureTuningProcedure(*this, KivoTuning::tuningProcedureAlc()),
                              EngineError::ALCTuning);
}

// Sends a Start and then holds the engine thread in the polling loop until an interrupt or a
// failed exchange ends it.
bool KivoEngine::startALCTuning()
{
    if (tuningAccessRefused(TuningDealerAccessLevel, EngineError::ALCTuning))
        return false;
    return handleTuningResult(KivoTuning::startTuningProcedure(*this, KivoTuning::tuningProcedureAlc()),
                              EngineError::ALCTuning);
}

bool KivoEngine::configureGyroTuning()
{
    if (tuningAccessRefused(GyroTuningAccessLevel, EngineError::GyroTuning))
        return false;
    return handleTuningResult(KivoTuning::configureTuningProcedure(*this, KivoTuning::tuningProcedureGyro()),
                              EngineError::GyroTuning);
}

// Returns when the calibration has finished and its results are in the program, when it was
// interrupted, or when it failed.
bool KivoEngine::startGyroTuning()
{
    if (tuningAccessRefused(GyroTuningAccessLevel, EngineError::GyroTuning))
        return false;
    return handleTuningResult(KivoTuning::startTuningProcedure(*this, KivoTuning::tuningProcedureGyro()),
                              EngineError::GyroTuning);
}

// More than a query: once the availability check and the status read succeed, it also begins the
// periodic status request. m_sipAndPuffCalibrationActive is not touched here.
bool KivoEngine::testIfSipAndPuffIsAvailable()
{
    if (tuningAccessRefused(TuningDealerAccessLevel, EngineError::SipAndPuffTuning))
        return false;
    return handleTuningResult(KivoTuning::configureTuningProcedure(*this, KivoTuning::tuningProcedureSipAndPuff()),
                              EngineError::SipAndPuffTuning);
}

bool KivoEngine::startSipAndPuffTuning()
{
    bool ok = false;
    if (!tuningAccessRefused(TuningDealerAccessLevel, EngineError::SipAndPuffTuning))
        ok = handleTuningResult(KivoTuning::startTuningProcedure(*this, KivoTuning::tuningProcedureSipAndPuff()),
                                EngineError::SipAndPuffTuning);
    // Set on every outcome, so a refused or failed start also clears what an earlier run left.
    m_sipAndPuffCalibrationActive.exchange(ok);
    return ok;
}

bool KivoEngine::startJoystickShaping(uint8_t nodeId)
{
    if (tuningAccessRefused(TuningDealerAccessLevel, EngineError::JoystickShapingTuning)) {
        m_joystickShapeCalibrationActive.exchange(false);
        return false;
    }
    const std::optional<uint8_t> prefix = joystickShapingPrefixFromNodeId(nodeId);
    if (!prefix)
        return false;
    // Before the status transaction is queued: its handler compares the
    // chair's echo with it.
    m_shapingPrefix.store(*prefix);
    // Success means that the chair accepted the Start and the periodic status request was handed
    // over, not that shaping is done; the results come later through
    // commitJoystickShapingResults().
    const bool ok = handleTuningResult(
        KivoTuning::startTuningProcedure(*this, KivoTuning::tuningProcedureJoystickShaping()),
        EngineError::JoystickShapingTuning);
    m_joystickShapeCalibrationActive.exchange(ok);
    return ok;
}

void KivoEngine::interruptChairTuning()
{
    m_sipAndPuffCalibrationActive.exchange(false);
    m_joystickShapeCalibrationActive.exchange(false);
    emit updateInInterrupt(true);
    // Queued tasks go before the running one is told to stop. In the other order the engine thread
    // could leave the interrupted task and take the next tuning task, which clears the interrupt
    // request as it begins, and tuning would carry on.
    withdrawQueuedTuningTasks();
    KivoTuning::interruptChairTuningNow(*this);
    emit updateInInterrupt(false);
}

// Takes no lock itself, whereas withdrawQueuedTuningTasks() changes the queue under m_loop.mutex;
// the caller has to make sure that the queue does not change meanwhile.
bool KivoEngine::refusesTuningTask(const QueueItem& item) const
{
    if (!TuningTaskNames.contains(item.name()))
        return false;
    // A polling task that was asked to stop no longer counts, as it is about to give the engine
    // thread back; a new tuning task may then queue behind it.
    const bool polling = isPollingTask(m_loop.current.name()) && !m_tuningRun.interruptRequested();
    // One waiting tuning task is enough to refuse the next, whichever procedure either belongs to.
    const bool queued = anyTuningTask(m_loop.queue.names());
    if (!polling && !queued)
        return false;
    qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::enqueue", 737) << "refused" << item.name() << ":"
                                     << (polling ? m_loop.current.name() + QStringLiteral(" is running")
                                                 : QStringLiteral("a tuning task is queued"));
    return true;
}

void KivoEngine::withdrawQueuedTuningTasks()
{
    // Filled under the lock but logged after its release, so writing the log does not hold up
    // other users of the queue.
    std::deque<QueueItem> withdrawn;
    {
        std::lock_guard<std::mutex> lock(m_loop.mutex);
        // Without a tuning task the queue is left as it is instead of being taken apart and
        // refilled.
        if (!anyTuningTask(m_loop.queue.names()))
            return;
        for (QueueItem& item : m_loop.queue.takeAll()) {
            if (TuningTaskNames.contains(item.name()))
                withdrawn.push_back(std::move(item));
            else
                m_loop.queue.insert(std::move(item), false);
        }
    }
    for (const QueueItem& item : withdrawn)
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::interruptChairTuning", 5571) << "withdrew queued"
                                         << item.name();
}

// Finds the node in the chair's document and asks KivoQDX for the channel prefixes that its
// hardware variant has for joystick shaping. Without a document or a matching node there is no
// prefix.
std::optional<uint8_t> KivoEngine::joystickShapingPrefixFromNodeId(uint8_t nodeId)
{
    const std::shared_ptr<Kivo::System> system = remoteSystem();
    const std::shared_ptr<Kivo::Node> node = system ? system->findNodeById(nodeId) : nullptr;
    if (!node)
        return std::nullopt;
    const std::vector<uint8_t> prefixes
        = KivoQDX::instance().channelPrefixesForVariant(JoystickShapingChannelReason, node->hardwareVariantUnlocked());
    // The prefix must be unambiguous: with none there is no channel to shape, and with two nothing
    // here could tell which one the results belong to.
    if (prefixes.size() != 1)
        return std::nullopt;
    return prefixes.front();
}

bool KivoEngine::commitJoystickShapingResults(uint8_t prefix, double left, double right, double forward,
                                              double reverse)
{
    if (tuningAccessRefused(TuningDealerAccessLevel, EngineError::JoystickShapingTuning))
        return false;
    const std::shared_ptr<Kivo::ParameterSet> set = remoteParameterSet();
    if (!set)
        return false;
    // The base ids do not follow the order of the arguments: forward goes to 228 and left to 230.
    // With prefix 2, left is written to PId(230, 2, false).
    const std::pair<uint32_t, double> values[] = {{230, left}, {231, right}, {228, forward}, {229, reverse}};
    for (const auto& [baseId, value] : values)
        set->setParameterValue(Kivo::PId(baseId, prefix, false), QVariant(value));
    // Sent after the fourth value is handed to the set, so a listener never runs between two of
    // them.
    emit joystickShapingCommitComplete();
    return true;
}

// Asks both the session record's version for the interface and the chair's document for a node.
// The ALC, gyro and sip-and-puff preconditions go through this; those of joystick shaping do not.
bool KivoEngine::isChairTuningSupported() const
{
    const std::shared_ptr<Kivo::Connection> record = connectionRecord();
    if (!record || !record->version || !record->version->hasChairTuningInterface())
        return false;
    const std::shared_ptr<Kivo::System> system = remoteSystem();
    return system && system->hasNapi6Node();
}

// Looks at the version alone and wants the V1 interface, where isChairTuningSupported() asks for a
// tuning interface plus a node.
bool KivoEngine::kskSupportsJoystickShaping() const
{
    const std::shared_ptr<Kivo::Connection> record = connectionRecord();
    return record && record->version && record->version->isChairTuningInterfaceV1();
}

// Answers from the chair's document, not by asking the chair, so it is false until that document
// exists.
bool KivoEngine::hasGyroModule() const
{
    const std::shared_ptr<Kivo::System> system = remoteSystem();
    return system && system->hasGyroNode();
}

bool KivoEngine::hasSipAndPuffModule() const
{
    const std::shared_ptr<Kivo::System> system = remoteSystem();
    return system && system->hasSipAndPuffNode();
}

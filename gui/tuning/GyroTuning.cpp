/*
 * Turns each gyro calibration record into Qt properties whose setters emit only on a change. The
 * record slot stores turn speed and countdown first and the status last, since setStatus computes
 * the completion percentage from those two. Accelerating and CollectingData each have their own
 * percentage formula; the other statuses leave the last percentage standing.
 */
#include "gui/tuning/GyroTuning.h"

#include "gui/tuning/TuningValues.h"

#include "engine/core/KivoEngine.h"

#include <algorithm>

GyroTuning::GyroTuning(QObject* parent)
    : QObject(parent)
{
    KivoComms::ChairTuning::registerStatusMetaTypes();
    // m_status starts as NotInCalibrationMode, so this call is a real change and moves the view to
    // its own idle state.
    setStatus(ProcessNotInCalibrationMode);
}

GyroTuning::GyroTuningStatus GyroTuning::fromCalibrationState(int32_t chairState)
{
    namespace Chair = KivoComms::ChairTuning;
    switch (chairState) {
    case Chair::NotInCalibrationMode:
        return NotInCalibrationMode;
    case Chair::WaitingForUserInput:
        return WaitingForUserInput;
    case Chair::Accelerating:
        return Accelerating;
    case Chair::CollectingData:
        return CollectingData;
    case Chair::Decelerating:
        return Decelerating;
    case Chair::CalibrationFinished:
        return CalibrationFinished;
    default:
        // The chair's Error, and values it may add later.
        return ProcessNotInCalibrationMode;
    }
}

bool GyroTuning::set_kivoEngine(KivoEngine* engine)
{
    if (engine == m_kivoEngine)
        return false;
    m_kivoEngine = engine;
    if (engine)
        connect(engine, &KivoEngine::gyroTuningStatusDataChanged, this, &GyroTuning::onGyroTuningStatusDataChanged,
                Qt::QueuedConnection);
    emit kivoEngineChanged();
    return true;
}

void GyroTuning::onGyroTuningStatusDataChanged(KivoComms::ChairTuning::GyroTuningStatusData data)
{
    setOffsetX(TuningValues::roundHalfUp(TuningValues::q1516(data.rotationalOffsetX)));
    setOffsetY(TuningValues::roundHalfUp(TuningValues::q1516(data.rotationalOffsetY)));
    // Degrees per second to turns per minute: 90 becomes 15, which is TargetRpm.
    setCurrentRpm(TuningValues::q1516(data.currentDps) * 60.0 / 360.0);
    setTurnDemandPerDps(TuningValues::q1516(data.turnDemandPerDps));
    setTimeRemaining(data.timeRemaining);
    setStatus(fromCalibrationState(data.state));
}

void GyroTuning::forceNotInCalibrationModeState()
{
    setStatus(ProcessNotInCalibrationMode);
}

// Called for every record, even with an unchanged status, because the percentage has to follow the
// countdown or the speed within a phase.
void GyroTuning::setStatus(GyroTuningStatus status)
{
    if (status != m_status) {
        // Taken only on entry to the phase, so the start stays fixed while the countdown runs. A
        // countdown of 0 is replaced by 1, as the start is the divisor below.
        if (status == CollectingData)
            m_collectionStart = m_timeRemaining != 0 ? m_timeRemaining : 1;
        m_status = status;
        emit gyroTuningStatusChanged(m_status);
    }
    if (m_status == CollectingData) {
        // In double and clamped: a countdown that runs above its start would
        // otherwise wrap the unsigned difference.
        const double start = double(m_collectionStart);
        // A start of 40 with 10 remaining gives 75.
        const double done = (start - double(m_timeRemaining)) * 100.0 / start;
        setPercentage(std::clamp(done, 0.0, 100.0));
    } else if (m_status == Accelerating) {
        // 7.5 rpm gives 50. A negative speed shows as 0, one above TargetRpm as 100.
        setPercentage(std::clamp(m_currentRpm * 100.0 / TargetRpm, 0.0, 100.0));
    }
}

void GyroTuning::setOffsetX(int value)
{
    if (value == m_offsetX)
        return;
    m_offsetX = value;
    emit rotationalOffsetInXAxisChanged(value);
}

void GyroTuning::setOffsetY(int value)
{
    if (value == m_offsetY)
        return;
    m_offsetY = value;
    emit rotationalOffsetInYAxisChanged(value);
}

void GyroTuning::setPercentage(double value)
{
    if (!TuningValues::doubleChanges(m_percentage, value))
        return;
    m_percentage = value;
    emit percentageOfCompletionChanged(value);
}

void GyroTuning::setTurnDemandPerDps(double value)
{
    if (!TuningValues::doubleChanges(m_turnDemandPerDps, value))
        return;
    m_turnDemandPerDps = value;
    emit turnDemandPerDpsChanged(value);
}

void GyroTuning::setTimeRemaining(uint value)
{
    // The countdown is an integer, so an exact comparison serves; the double setters ask
    // doubleChanges instead.
    if (value == m_timeRemaining)
        return;
    m_timeRemaining = value;
    emit timeRemainingChanged(value);
}

void GyroTuning::setCurrentRpm(double value)
{
    if (!TuningValues::doubleChanges(m_currentRpm, value))
        return;
    m_currentRpm = value;
    emit currentRpmChanged(value);
}

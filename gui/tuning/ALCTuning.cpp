/*
 * Turns each chair status record into Qt properties. The record slot converts the values, stores
 * them through setters that emit only on a change, and then calls recompute. That derives the
 * overall status and issue category from the two motor statuses and may replace the progress just
 * stored, so code that sets a motor status has to call it afterwards.
 */
#include "gui/tuning/ALCTuning.h"

#include "gui/tuning/TuningValues.h"

#include "engine/core/KivoEngine.h"

ALCTuning::ALCTuning(QObject* parent)
    : QObject(parent)
{
    // A queued connection stores a copy of the record, which needs a registered meta type, so this
    // comes before any engine is set.
    KivoComms::ChairTuning::registerStatusMetaTypes();
    recompute();
}

bool ALCTuning::isIssue(ALCTuningStatus status)
{
    return status == NotEnoughMotor || status == NotEnoughSpeed || status == TooMuchMotor;
}

// NotInTuningMode is not produced here, so the first record takes both motors out of that state.
ALCTuning::ALCTuningStatus ALCTuning::fromMotorStatus(int32_t chairStatus)
{
    switch (chairStatus) {
    case KivoComms::ChairTuning::NotEnoughSpeed:
        return NotEnoughSpeed;
    case KivoComms::ChairTuning::NotEnoughMotor:
        return NotEnoughMotor;
    case KivoComms::ChairTuning::TooMuchMotor:
        return TooMuchMotor;
    case KivoComms::ChairTuning::InProgress:
        return InProgress;
    default:
        // Finished, and whatever the chair may add later.
        return Finished;
    }
}

// Example: 98304 / 65536 is 1.5, which gives 1500. The largest word gives about 65,536,000, which
// fits an int.
int ALCTuning::resistanceInThousandths(uint32_t word)
{
    // In double throughout: word × 1000 does not fit a 32-bit word once the
    // resistance passes 32.767.
    return TuningValues::roundHalfUp(double(word) / 65536.0 * 1000.0);
}

bool ALCTuning::set_kivoEngine(KivoEngine* engine)
{
    // Without this exit, setting the same engine again would connect twice and handle each record
    // twice.
    if (engine == m_kivoEngine)
        return false;
    m_kivoEngine = engine;
    if (engine)
        connect(engine, &KivoEngine::aLCTuningStatusDataChanged, this, &ALCTuning::onALCTuningStatusDataChanged,
                Qt::QueuedConnection);
    emit kivoEngineChanged();
    return true;
}

void ALCTuning::onALCTuningStatusDataChanged(KivoComms::ChairTuning::ALCTuningStatusData statusData)
{
    setResistanceM1(resistanceInThousandths(statusData.m1EstimatedResistance));
    setResistanceM2(resistanceInThousandths(statusData.m2EstimatedResistance));
    // Scales 255 to 100 percent, in double: 51 becomes 20.0.
    setProgressM1(statusData.m1Progress * 100.0 / 255.0);
    setProgressM2(statusData.m2Progress * 100.0 / 255.0);
    setStatusM1(fromMotorStatus(statusData.m1Status));
    setStatusM2(fromMotorStatus(statusData.m2Status));
    recompute();
}

void ALCTuning::forceNotInCalibrationModeState()
{
    setStatusM1(NotInTuningMode);
    setStatusM2(NotInTuningMode);
    recompute();
}

void ALCTuning::recompute()
{
    const ALCTuningStatus a = m_statusM1;
    const ALCTuningStatus b = m_statusM2;
    if (a == NotInTuningMode)
        setProgressM1(0.0);
    else if (a == Finished)
        setProgressM1(100.0);
    if (b == NotInTuningMode)
        setProgressM2(0.0);
    else if (b == Finished)
        setProgressM2(100.0);

    // Equal statuses pass through, except that an issue becomes InProgressWithIssue. Otherwise
    // Finished with InProgress gives InProgress, and Finished with NotEnoughSpeed gives
    // InProgressWithIssue.
    if (a == b)
        setTuningStatus(isIssue(a) ? InProgressWithIssue : a);
    else
        setTuningStatus(isIssue(a) || isIssue(b) ? InProgressWithIssue : InProgress);

    // Reads the overall status set just above, so it must follow that step. NotEnoughMotor on both
    // is CommonIssue, NotEnoughMotor with TooMuchMotor is DistinctIssue, and an issue on motor 1
    // alone is SingleIssueLeft.
    if (m_tuningStatus != InProgressWithIssue)
        setIssuesCategory(NoIssues);
    else if (a == b)
        setIssuesCategory(CommonIssue);
    else if (isIssue(a) && isIssue(b))
        setIssuesCategory(DistinctIssue);
    else
        setIssuesCategory(isIssue(a) ? SingleIssueLeft : SingleIssueRight);
}

// compare is pasted into the body, so it can use value. The member is stored before the signal, so
// a slot that reads the getter sees the new value.
#define ALC_SETTER(setter, member, signal, compare)                                                                 \
    void ALCTuning::setter(decltype(member) value)                                                                  \
    {                                                                                                               \
        if (!(compare))                                                                                             \
            return;                                                                                                 \
        member = value;                                                                                             \
        emit signal(member);                                                                                        \
    }
ALC_SETTER(setResistanceM1, m_resistanceM1, estimatedResistanceM1Changed, value != m_resistanceM1)
ALC_SETTER(setResistanceM2, m_resistanceM2, estimatedResistanceM2Changed, value != m_resistanceM2)
ALC_SETTER(setProgressM1, m_progressM1, tuningProgressM1Changed, TuningValues::doubleChanges(m_progressM1, value))
ALC_SETTER(setProgressM2, m_progressM2, tuningProgressM2Changed, TuningValues::doubleChanges(m_progressM2, value))
ALC_SETTER(setStatusM1, m_statusM1, tuningStatusM1Changed, value != m_statusM1)
ALC_SETTER(setStatusM2, m_statusM2, tuningStatusM2Changed, value != m_statusM2)
ALC_SETTER(setIssuesCategory, m_issuesCategory, issuesCategoryChanged, value != m_issuesCategory)
ALC_SETTER(setTuningStatus, m_tuningStatus, tuningStatusChanged, value != m_tuningStatus)
#undef ALC_SETTER

/*
 * Feeds the dialog's properties from two sources: live status records from the engine and
 * threshold parameters from the parameter set. Both paths end in setInt(), which stores and
 * signals only real changes. User edits go the other way, to the parameter set alone, and show up
 * in the properties after a reload.
 */
#include "gui/tuning/SipAndPuff.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/PId.h"

#include <cmath>

namespace {

// Nearest whole percent, halves away from zero.
int wholePercent(double value)
{
    // The result of lround is unspecified for NaN, so 0 stands in for it.
    return std::isnan(value) ? 0 : int(std::lround(value));
}

} // namespace

SipAndPuff::SipAndPuff(QObject* parent)
    : QmlTypeBase(parent)
{
    KivoComms::ChairTuning::registerStatusMetaTypes();
    reloadThresholds();
}

void SipAndPuff::onEngineChanged()
{
    // onEngineChanged() may run again for the same engine; the unique connection keeps a record
    // from being handled twice.
    if (m_kivoEngine)
        connect(m_kivoEngine, &KivoEngine::sipAndPuffStatusDataChanged, this,
                &SipAndPuff::onSipAndPuffTuningStatusDataChanged, Qt::UniqueConnection);
}

void SipAndPuff::onParameterSetChanged()
{
    reloadThresholds();
}

void SipAndPuff::onSipAndPuffTuningStatusDataChanged(KivoComms::ChairTuning::SipAndPuffStatusData data)
{
    setInt(m_pressure, data.pressurePercentage, &SipAndPuff::pressurePercentageChanged);
    setInt(m_state, data.state, &SipAndPuff::stateChanged);
}

void SipAndPuff::setSoftPuffPercentage(int percent)
{
    setThreshold(SoftPuffId, percent);
}

void SipAndPuff::setHardPuffPercentage(int percent)
{
    setThreshold(HardPuffId, percent);
}

void SipAndPuff::setSoftSipPercentage(int percent)
{
    setThreshold(SoftSipId, percent);
}

void SipAndPuff::setHardSipPercentage(int percent)
{
    setThreshold(HardSipId, percent);
}

void SipAndPuff::setThreshold(uint32_t baseId, int percent)
{
    // The set re-invokes itself on its own thread; the properties follow
    // only a reload.
    if (m_parameterSet)
        m_parameterSet->setParameterValue(Kivo::PId(baseId, ThresholdPrefix, false), QVariant(double(percent)));
}

void SipAndPuff::reloadThresholds()
{
    // Without a set the thresholds keep what they last held, at first the defaults from the
    // header.
    if (!m_parameterSet)
        return;
    reloadThreshold(HardPuffId, m_hardPuff,
                    {&SipAndPuff::hardPuffMinPercentageChanged, &SipAndPuff::hardPuffPercentageChanged,
                     &SipAndPuff::hardPuffMaxPercentageChanged});
    reloadThreshold(SoftPuffId, m_softPuff,
                    {&SipAndPuff::softPuffMinPercentageChanged, &SipAndPuff::softPuffPercentageChanged,
                     &SipAndPuff::softPuffMaxPercentageChanged});
    reloadThreshold(HardSipId, m_hardSip,
                    {&SipAndPuff::hardSipMinPercentageChanged, &SipAndPuff::hardSipPercentageChanged,
                     &SipAndPuff::hardSipMaxPercentageChanged});
    reloadThreshold(SoftSipId, m_softSip,
                    {&SipAndPuff::softSipMinPercentageChanged, &SipAndPuff::softSipPercentageChanged,
                     &SipAndPuff::softSipMaxPercentageChanged});
}

void SipAndPuff::reloadThreshold(uint32_t baseId, Threshold& threshold, const ThresholdSignals& signalsOf)
{
    // The shared pointer keeps the parameter alive while the raw pointer p is in use below.
    const std::shared_ptr<Kivo::Parameter> parameter
        = m_parameterSet->findParameter(Kivo::PId(baseId, ThresholdPrefix, false));
    if (!parameter)
        return;
    const Kivo::ParameterDefinition& definition = parameter->metaData();
    const Kivo::Parameter* p = parameter.get();
    // The limits pass through the same conversion as the value, so the three can be compared. Each
    // signal fires as soon as its own member is set: a slot on the minimum's signal still reads
    // the old value and maximum.
    setInt(threshold.min, wholePercent(Kivo::Parameter::toDisplayDouble(p, definition.minimum)), signalsOf.min);
    setInt(threshold.value, wholePercent(Kivo::Parameter::toDisplayDouble(p, parameter->wordValue())),
           signalsOf.value);
    setInt(threshold.max, wholePercent(Kivo::Parameter::toDisplayDouble(p, definition.maximum)), signalsOf.max);
}

// The member is stored before the signal goes out, so a slot that reads the property gets the new
// number. An equal value emits nothing, which spares bindings a needless update.
void SipAndPuff::setInt(int& member, int value, ThresholdSignal signal)
{
    if (member == value)
        return;
    member = value;
    emit(this->*signal)(value);
}

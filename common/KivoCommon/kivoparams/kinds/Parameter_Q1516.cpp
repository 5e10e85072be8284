/*
 * Turns a stored fixed-point word into the number and text a user sees, and a typed or stepped
 * number back into a word with its validity. Display numbers are compared as whole counts of the
 * last shown decimal, so range buttons, snapping and cached texts agree on what looks equal.
 * Incoming values are dispatched by type; doubles and texts end in setFromScalar, which snaps and
 * then validates, while a raw word is validated as it is. Limits are fetched from the parameter
 * set on demand, and the minimum and maximum published by fillValueProperties are read back when
 * stepping and snapping.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

#include "KivoCommon/kivoparams/kinds/ParameterDebugLine.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516Texts.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

#include <QLocale>

#include <cmath>

namespace Kivo {

namespace {

using Role = ParameterPropertyRole;

// 10^decimals, exact (decimals are 0 to 8).
double powerOfTen(int32_t decimals)
{
    static constexpr double powers[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // Decimals outside the table take its nearest end, so 9 uses 1e8 and the index stays within
    // bounds.
    return powers[decimals < 0 ? 0 : (decimals > 8 ? 8 : decimals)];
}

// updatePropertyIfChanged for a text that is mostly the very string the cache
// already holds (a kept text published before): the shared data is compared
// first, the characters only when it differs.
void putKeptText(const Parameter& parameter, ParameterProperties& changes, ParameterPropertyRole role,
                 const QString& text)
{
    const QVariant* cached = parameter.findProperty(role);
    if (cached && cached->userType() == QMetaType::QString) {
        const QString& held = *static_cast<const QString*>(cached->constData());
        // The size is compared too, because strings can share a start address and still differ in
        // length.
        if ((held.constData() == text.constData() && held.size() == text.size()) || held == text)
            return;
    }
    parameter.updatePropertyIfChanged(changes, role, text);
}

} // namespace

Parameter_Q1516::Parameter_Q1516(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
    : Kivo::Parameter(std::move(metaParameter))
{
}

double Parameter_Q1516::roundHalfUp(double x)
{
    // Halves go up for negative numbers as well: 2.5 gives 3, but -2.5 gives -2.
    return std::floor(x + 0.5);
}

double Parameter_Q1516::scaledDisplay(double displayNumber) const
{
    // With one decimal, 1.25 becomes 12.5 and then 13, which stands for a shown 1.3.
    return roundHalfUp(displayNumber * powerOfTen(decimals()));
}

double Parameter_Q1516::scaledDisplay(ScalarValue value) const
{
    return scaledDisplay(toDisplayDouble(this, value));
}

// --- limits and validation ---------------------------------------------------

Parameter_Q1516::Limits Parameter_Q1516::limitsFromSet() const
{
    Limits limits{metaData().minimum, metaData().maximum, false};
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return limits;
    // Each status-2 answer writes its limit; any other leaves the definition's.
    const bool minimumKnown = set->minimumFor(*this, limits.minimum) == 2;
    // Asked in a statement of its own: joined to the minimum's query by &&, it would be skipped
    // whenever the minimum is undetermined, and the set's maximum would be lost.
    const bool maximumKnown = set->maximumFor(*this, limits.maximum) == 2;
    limits.determined = minimumKnown && maximumKnown;
    return limits;
}

std::pair<ScalarValue, ScalarValue> Parameter_Q1516::effectiveLimits() const
{
    const Limits limits = limitsFromSet();
    return {limits.minimum, limits.maximum};
}

bool Parameter_Q1516::isInEffectiveRange(ScalarValue value) const
{
    const auto [minimum, maximum] = effectiveLimits();
    return value.geWithinOneLsb(minimum) && value.leWithinOneLsb(maximum);
}

Validity Parameter_Q1516::validateValue(const ParameterSet_ParameterInterface* set, ScalarValue value) const
{
    if (!set)
        return Validity::Orphan;
    return isInEffectiveRange(value) ? Validity::Valid : Validity::OutOfRange;
}

Validity Parameter_Q1516::doValidate(const ParameterSet_ParameterInterface* set) const
{
    return validateValue(set, wordValue());
}

void Parameter_Q1516::doUpdateWordValueHook(ScalarData& data, Parameter*, const ParameterPropertyRoles*)
{
    // The word itself is not touched; only its validity is worked out again, since the set's
    // limits may differ from those of the last check.
    data.validity = evaluateValidity(nullptr);
}

// --- setting values ------------------------------------------------------------

Parameter::ScalarData Parameter_Q1516::doSetWordValueHook(const QVariant& value)
{
    ScalarData result;
    // The exact type decides the meaning: an int 5 is the raw word 5, a double 5.0 is the display
    // number 5. Any other type returns the result unfilled.
    const int type = value.userType();
    if (type == QMetaType::Int)
        setFromRaw(result, value.toInt());
    else if (type == QMetaType::Double)
        setFromDouble(result, value.toDouble());
    else if (type == QMetaType::QString)
        setFromText(result, value.toString());
    else if (type == ScalarValue::metaTypeId())
        setFromScalar(result, value.value<ScalarValue>());
    return result;
}

void Parameter_Q1516::setFromRaw(ScalarData& result, int raw)
{
    // Neither rounded nor snapped: an out-of-range raw word is kept and marked OutOfRange.
    result.value = ScalarValue::fromRaw(raw);
    result.validity = validateValue(parameterSet().get(), result.value);
}

void Parameter_Q1516::setFromDouble(ScalarData& result, double value)
{
    // A scaler of zero shows every word as the same number, so no word can be derived from a
    // display number.
    if (metaData().scaler == 0.0)
        return;
    const double power = powerOfTen(decimals());
    // Rounding comes before the conversion, so the word matches what will be shown: with one
    // decimal, 1.26 becomes 12.6, 13 and then 1.3.
    setFromScalar(result, fromDisplayDouble(this, roundHalfUp(value * power) / power));
}

void Parameter_Q1516::setFromText(ScalarData& result, const QString& text)
{
    // Text that is not a number leaves the value alone rather than writing 0.
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    if (ok)
        setFromDouble(result, value);
}

void Parameter_Q1516::setFromScalar(ScalarData& result, ScalarValue value)
{
    if (value.isNull())
        return;
    // Must precede validation. With scaler 1, offset 0, one decimal and a maximum of raw 65500
    // (shown as 1.0), typing 1.0 gives raw 65536, which is out of range until it is snapped to
    // 65500.
    snapValue(value);
    result.value = value;
    result.validity = validateValue(parameterSet().get(), value);
}

void Parameter_Q1516::snapValue(ScalarValue& value) const
{
    const double shown = scaledDisplay(value);
    const ScalarValue written = writtenWordValue();
    // The written word is tried before the limits, so entering the number it shows restores it
    // exactly. It is passed over once it lies outside the current limits.
    if (!written.isNull() && scaledDisplay(written) == shown && isInEffectiveRange(written)) {
        value = written;
        return;
    }
    // The published limits are display numbers, good for comparing only; the word assigned comes
    // from effectiveLimits. When both limits show alike, the minimum wins.
    if (shown == scaledDisplay(property(Role::MinValue).toDouble()))
        value = effectiveLimits().first;
    else if (shown == scaledDisplay(property(Role::MaxValue).toDouble()))
        value = effectiveLimits().second;
}

// --- stepping ------------------------------------------------------------------

void Parameter_Q1516::increment()
{
    const ScalarValue minimum = effectiveLimits().first;
    // A word below the range goes straight to the minimum instead of climbing there step by step.
    if (wordValue().raw() < minimum.raw()) {
        setWordValue(minimum);
        return;
    }
    // The last step may be shorter than the others: at 9.8 with step 0.5 and maximum 10, next is
    // 10.3 and the value goes to the maximum.
    const double next = toDisplayDouble(this, wordValue()) + step();
    if (isValid() && next > property(Role::MaxValue).toDouble())
        setToMax();
    else
        setValue(QVariant(next));
}

void Parameter_Q1516::decrement()
{
    const ScalarValue maximum = effectiveLimits().second;
    // Mirror of increment: a word above the range drops to the maximum at once.
    if (wordValue().raw() > maximum.raw()) {
        setWordValue(maximum);
        return;
    }
    // At 0.3 with step 0.5 and minimum 0, next is -0.2, so the value goes to the minimum.
    const double next = toDisplayDouble(this, wordValue()) - step();
    if (isValid() && next < property(Role::MinValue).toDouble())
        setToMin();
    else
        setValue(QVariant(next));
}

// --- display -------------------------------------------------------------------

QString Parameter_Q1516::formatValue(ScalarValue value) const
{
    return Parameter_Q1516Texts::number(scaledDisplay(value), decimals(), QLocale());
}

const QString& Parameter_Q1516::formatted(FormattedText& slot, ScalarValue value, const QLocale& locale) const
{
    // The text is a function of the rounded number, the decimals and the locale alone.
    const double scaled = scaledDisplay(value);
    const int32_t places = decimals();
    // A new slot has places -1, which differs from decimals of 0 to 8, so its first use makes the
    // text. The returned reference shows the slot's latest text, hence one slot for each published
    // text.
    if (slot.places != places || slot.scaled != scaled || slot.locale != locale) {
        slot.text = Parameter_Q1516Texts::number(scaled, places, locale);
        slot.scaled = scaled;
        slot.places = places;
        slot.locale = locale;
    }
    return slot.text;
}

const QString& Parameter_Q1516::rawText(ScalarValue value, ScalarValue written) const
{
    // The made flag forces the first build even if the words asked for equal the slot's initial
    // ones.
    if (!m_rawText.made || m_rawText.value != value || m_rawText.written != written) {
        m_rawText.text = Parameter_Q1516Texts::rawWords(value, written);
        m_rawText.value = value;
        m_rawText.written = written;
        m_rawText.made = true;
    }
    return m_rawText.text;
}

void Parameter_Q1516::fillValueProperties(Kivo::ParameterProperties& properties, ScalarValue minimum,
                                          ScalarValue maximum) const
{
    const double power = powerOfTen(decimals());
    const ScalarValue value = wordValue();
    const ScalarValue defaultValue = metaData().defaultValue;
    // These are rounded counts, so the flags below follow what is shown: with one decimal and
    // maximum 10, a value of 9.97 counts as 100 like the maximum and cannot be incremented.
    const double lowest = scaledDisplay(minimum);
    const double highest = scaledDisplay(maximum);
    const double current = scaledDisplay(value);
    const double fallback = scaledDisplay(defaultValue);
    updatePropertyIfChanged(properties, Role::MinValue, lowest / power);
    updatePropertyIfChanged(properties, Role::MaxValue, highest / power);
    updatePropertyIfChanged(properties, Role::CanBeDecremented, lowest < current);
    updatePropertyIfChanged(properties, Role::CanBeIncremented, current < highest);
    updatePropertyIfChanged(properties, Role::CanBeDefaulted, lowest <= fallback && fallback <= highest);
    const QLocale locale;
    putKeptText(*this, properties, Role::DisplayValue, formatted(m_valueText, value, locale));
    // Without a written word the published text is empty, while the raw text shows dashes in its
    // place.
    const ScalarValue written = writtenWordValue();
    putKeptText(*this, properties, Role::WrittenDisplayValue,
                written.isNull() ? QString() : formatted(m_writtenText, written, locale));
    putKeptText(*this, properties, Role::DefaultValue, formatted(m_defaultText, defaultValue, locale));
}

void Parameter_Q1516::doPropertiesHook(Kivo::ParameterProperties& properties) const
{
    // One query serves both the validity and the published limits, so the two cannot disagree.
    const Limits limits = limitsFromSet();
    // A limit the set cannot determine: the definition's serves, shown as not valid.
    if (parameterSet() && !limits.determined)
        updatePropertyIfChanged(properties, Role::Valid, false);
    fillValueProperties(properties, limits.minimum, limits.maximum);
    putKeptText(*this, properties, Role::RawValue, rawText(wordValue(), writtenWordValue()));
}

QString Parameter_Q1516::displayValue() const
{
    // No separator is added; a gap between number and units has to be part of the units text.
    return property(Role::DisplayValue).toString() + metaData().units;
}

QString Parameter_Q1516::debugString() const
{
    return Kivo::parameterDebugLine(*this, QStringLiteral("Q"));
}

QString Parameter_Q1516::debugInfo() const
{
    // Six significant digits, whatever the decimals: 1234567 appears as 1.23457e+06.
    return QStringLiteral("Range: %1 - %2 (decimals: %3)")
        .arg(QString::number(property(Role::MinValue).toDouble(), 'g', 6),
             QString::number(property(Role::MaxValue).toDouble(), 'g', 6), QString::number(decimals()));
}

} // namespace Kivo

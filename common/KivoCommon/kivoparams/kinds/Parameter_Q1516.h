#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter.h"

#include <QLocale>
#include <QString>

#include <utility>

namespace Kivo {

// The number parameter: the fixed-point scalars (kind 0) and the integers
// (kind 4) without a kind of their own, and the base of the number kinds. The
// Q15.16 word is shown through the definition's scaler and offset, rounded
// half up to the parameter's decimals. Values arrive as a raw word (int), a
// number (double), text in the default locale or a ScalarValue; numbers and
// texts that show as the written value, the minimum or the maximum land on
// exactly that raw word. Text that does not parse is ignored. Limits allow one
// raw unit of tolerance on each side.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Q1516 : public Kivo::Parameter
{
    Q_OBJECT

public:
    explicit Parameter_Q1516(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter);

    void increment() override;
    void decrement() override;
    ScalarData doSetWordValueHook(const QVariant& value) override;
    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    QString displayValue() const override;
    QString debugString() const override;
    QString debugInfo() const override;
    Validity doValidate(const ParameterSet_ParameterInterface* set) const override;

    virtual Validity validateValue(const ParameterSet_ParameterInterface* set, ScalarValue value) const;
    virtual void setFromText(ScalarData& result, const QString& text);
    virtual void setFromScalar(ScalarData& result, ScalarValue value);
    virtual void setFromRaw(ScalarData& result, int raw);
    virtual void setFromDouble(ScalarData& result, double value);

    // (minimum, maximum) the value is kept within: the definition's limits,
    // each replaced by the set's when the set determines it.
    std::pair<ScalarValue, ScalarValue> effectiveLimits() const;
    // Within the effective limits, give or take one raw unit.
    bool isInEffectiveRange(ScalarValue value) const;
    // The display number in the default locale, fixed, with the decimals.
    QString formatValue(ScalarValue value) const;
    // A value that shows as the written value, the minimum or the maximum
    // becomes exactly that word.
    void snapValue(ScalarValue& value) const;
    void fillValueProperties(Kivo::ParameterProperties& properties, ScalarValue minimum, ScalarValue maximum) const;

    // floor(x + 0.5), kept in a double so that x * 10^8 cannot overflow.
    static double roundHalfUp(double x);

private:
    struct Limits
    {
        ScalarValue minimum;
        ScalarValue maximum;
        bool determined = false; // the set gave both
    };
    Limits limitsFromSet() const;
    // round half up (display number × 10^decimals).
    double scaledDisplay(ScalarValue value) const;
    double scaledDisplay(double displayNumber) const;

    // A text kept with what it was made from: the rounded display number,
    // the decimals and the locale. Refreshes mostly show unchanged numbers,
    // so the text is made again only when one of them changed.
    struct FormattedText
    {
        double scaled = 0.0;
        int32_t places = -1;
        QLocale locale;
        QString text;
    };
    const QString& formatted(FormattedText& slot, ScalarValue value, const QLocale& locale) const;
    // The raw word and the written raw word ("---" when none), kept with both words.
    struct RawText
    {
        ScalarValue value;
        ScalarValue written;
        QString text;
        bool made = false;
    };
    const QString& rawText(ScalarValue value, ScalarValue written) const;

    // Kept by the property computation (const for callers); owner thread only.
    mutable FormattedText m_valueText;
    mutable FormattedText m_writtenText;
    mutable FormattedText m_defaultText;
    mutable RawText m_rawText;
};

} // namespace Kivo

#pragma once

#include <QMetaType>

#include <cstdint>

namespace Kivo {

// A scalar parameter value in the chair's fixed-point form: a signed Q15.16
// word (value = raw / 65536) and a null flag (no value). Enum and bool
// values are the raw word read as unsigned, integer values the word read as
// signed. A default-constructed value is null; a value made from a number is
// not.
//
// Value type, reentrant.
class ScalarValue
{
public:
    constexpr ScalarValue() = default;

    static constexpr ScalarValue fromRaw(int32_t raw) { return ScalarValue(raw); }
    static constexpr ScalarValue fromBool(bool value) { return ScalarValue(value ? 1 : 0); }
    // floor(x * 65536 + 0.5): halves round up, negatives too. A value outside
    // the Q15.16 range is clamped to the nearest int32 word; NaN gives null.
    static ScalarValue fromDouble(double x);

    // The raw word fromDouble would give; NaN gives 0.
    static int32_t rawFromDouble(double x);
    static constexpr double doubleFromRaw(int32_t raw) { return raw / 65536.0; }

    constexpr void setRaw(int32_t raw)
    {
        m_raw = raw;
        m_null = false;
    }

    constexpr int32_t raw() const { return m_raw; }
    constexpr uint32_t toUInt() const { return uint32_t(m_raw); }
    constexpr bool toBool() const { return m_raw != 0; }
    constexpr double toDouble() const { return doubleFromRaw(m_raw); }
    constexpr bool isNull() const { return m_null; }

    // Limit checks of fixed-point parameters: one LSB beyond a limit passes.
    bool geWithinOneLsb(const ScalarValue& other) const;
    bool leWithinOneLsb(const ScalarValue& other) const;

    // Equal raw words and equal null flags: null differs from every number.
    constexpr bool operator==(const ScalarValue& other) const
    {
        return m_raw == other.m_raw && m_null == other.m_null;
    }
    constexpr bool operator!=(const ScalarValue& other) const { return !(*this == other); }

    // The meta-type id of "Kivo::ScalarValue", registered on first call.
    static int metaTypeId();

private:
    explicit constexpr ScalarValue(int32_t raw)
        : m_raw(raw)
        , m_null(false)
    {
    }

    int32_t m_raw = 0;
    bool m_null = true;
};

} // namespace Kivo

Q_DECLARE_METATYPE(Kivo::ScalarValue)

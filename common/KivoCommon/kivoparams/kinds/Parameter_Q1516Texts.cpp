/*
 * Builds number and raw-word texts and keeps them in tables, so that parameters showing the same
 * number share one string. Each thread has its own tables, which therefore need no lock. Both
 * functions look up first, empty a full table before formatting, and then store the new text.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516Texts.h"

#include <functional>
#include <unordered_map>

namespace Kivo {

namespace {

// Beyond this many texts a table starts again rather than growing.
constexpr std::size_t tableLimit = 16384;

double powerOfTen(int32_t places)
{
    static constexpr double powers[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // Clamped to the ends of the table, so the index stays in bounds.
    return powers[places < 0 ? 0 : (places > 8 ? 8 : places)];
}

// The places belong to the key because the same count reads differently: 125 is 12.5 with one
// place and 1.25 with two.
struct NumberKey
{
    double scaled;
    int32_t places;
    bool operator==(const NumberKey& other) const { return scaled == other.scaled && places == other.places; }
};

struct NumberKeyHash
{
    std::size_t operator()(const NumberKey& key) const
    {
        return std::hash<double>()(key.scaled) * 31u + std::size_t(uint32_t(key.places));
    }
};

// The locale is not part of the key: all kept texts belong to this one locale, and a change of
// locale empties the table.
struct NumberTexts
{
    QLocale locale;
    std::unordered_map<NumberKey, QString, NumberKeyHash> texts;
};

// The raw word in the low half, the written one above it, and whether there is one.
struct RawKey
{
    uint64_t words;
    // Tells a written word of 0 from no written word, as both leave the high half zero.
    bool written;
    bool operator==(const RawKey& other) const { return words == other.words && written == other.written; }
};

struct RawKeyHash
{
    std::size_t operator()(const RawKey& key) const { return std::hash<uint64_t>()(key.words) ^ std::size_t(key.written); }
};

} // namespace

QString Parameter_Q1516Texts::number(double scaled, int32_t places, const QLocale& locale)
{
    thread_local NumberTexts table;
    if (table.locale != locale) {
        table.texts.clear();
        table.locale = locale;
    }
    const NumberKey key{scaled, places};
    const auto found = table.texts.find(key);
    if (found != table.texts.end())
        return found->second;
    if (table.texts.size() >= tableLimit)
        table.texts.clear();
    // A NaN never equals its key: it is formatted each time, not kept.
    QString text = locale.toString(scaled / powerOfTen(places), 'f', places);
    if (scaled == scaled)
        table.texts.emplace(key, text);
    return text;
}

QString Parameter_Q1516Texts::rawWords(ScalarValue value, ScalarValue written)
{
    thread_local std::unordered_map<RawKey, QString, RawKeyHash> table;
    // Widened to 64 bits before the shift, or the written word would not fit above the raw one.
    // Raw 5 with written 3 reads "5 (3)", and without a written word "5 (---)".
    const RawKey key{uint64_t(value.toUInt()) | uint64_t(written.isNull() ? 0u : written.toUInt()) << 32,
                     !written.isNull()};
    const auto found = table.find(key);
    if (found != table.end())
        return found->second;
    if (table.size() >= tableLimit)
        table.clear();
    const QString text = QStringLiteral("%1 (%2)").arg(
        QString::number(value.raw()), written.isNull() ? QStringLiteral("---") : QString::number(written.raw()));
    table.emplace(key, text);
    return text;
}

} // namespace Kivo

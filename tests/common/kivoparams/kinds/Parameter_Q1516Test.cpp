/*
 * Checks how Parameter_Q1516 rounds, shows, limits, steps and publishes a number kept as a 32-bit
 * word. A test builds the parameter from a sample definition, feeds it through setWordValue, which
 * takes the word unchanged, or setValue, which parses, rounds and snaps to limits, and then reads
 * back word, validity and properties. Words and texts are compared separately because several
 * words share one text. The later tests use a MeasuredSet, whose rules narrow the limits or lock a
 * settle time once finalise() has run. Texts depend on the process-wide default locale, so it has
 * to be English whenever they are compared.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_ActuatorAngleLimit.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_ActuatorLinearLimit.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_SettleTime.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/kivoparams/set/SetValuesTestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using Kivo::Parameter_Q1516;
using Kivo::ParameterPropertyRole;
using Kivo::ScalarValue;
using Kivo::Validity;
using KivoTest::ChangeSpy;
using KivoTest::sampleDefinition;
using NumberInSet = KivoTest::InSet<Parameter_Q1516>;
using Role = ParameterPropertyRole;

namespace {

// The sample's number definitions (sample-numbers.sql).
constexpr uint32_t oneDecimal = 4701;   // -50.0 .. 50.0, step 0.1, "mm"
// Both limits lie between two steps, so a limit's word differs from the word its own text would
// give: the maximum is raw(9.97), while its text 10.0 taken literally would be raw(10.0). This
// definition is the one that tells the two apart.
constexpr uint32_t oddLimits = 4702;    // 0.03 .. 9.97, step 0.1, default 5.0
constexpr uint32_t fiveDecimals = 4703; // -32000 .. 32000, step 0.00001
// The text is ten times the number in the word, so raw(10000.0) shows as 100,000. Without that
// factor 200000 could not be reached, because a word with 65536 units to 1.0 ends below 32768.
constexpr uint32_t scaledByTen = 4704;  // display 0 .. 200000, 5 decimals
constexpr uint32_t eightDecimals = 4705; // -100 .. 100
// This word is a plain count and not a multiple of 1/65536, so the tables give it as 7 or 0 and
// not through raw().
constexpr uint32_t integer = 4706;      // raw 0 .. 100 shown as raw * 0.5 + 10

// Gives the word at 65536 units to 1.0: raw(1.0) is 65536 and raw(12.25) is 802816. Expected
// values go through it because a decimal such as 0.1 has no exact word, and both sides must be
// rounded alike.
int32_t raw(double x)
{
    return ScalarValue::rawFromDouble(x);
}

// Wraps a word without scaling it, so word(7) holds 7 and not 7.0; scaling is left to raw().
ScalarValue word(int32_t rawWord)
{
    return ScalarValue::fromRaw(rawWord);
}

// Reads the published property instead of formatting the word again, so a comparison also fails
// when a change of value has not reached the properties.
QString shown(const Kivo::Parameter& parameter)
{
    return parameter.property(Role::DisplayValue).toString();
}

} // namespace

// Halves go towards plus infinity, not away from zero: 12.25 is 122.5 tenths and becomes 123,
// while -12.25 is -122.5 tenths and becomes -122. A small negative such as -0.04 rounds to 0 and
// must not keep its minus sign.
TEST(Parameter_Q1516, DisplayRoundsHalfUpToTheDecimalsWithoutOverflow)
{
    // The large rows fail if the scaled number is held in 32 bits, which end at 2,147,483,647:
    // 30000.5 * 10^5 is 3,000,050,000 and 21.5 * 10^8 is 2,150,000,000. The integer's 7 gives 7 *
    // 0.5 + 10 = 13.5.
    const struct
    {
        uint32_t id;
        int32_t rawWord;
        const char* display;
    } cases[] = {
        {oneDecimal, raw(12.25), "12.3"},
        {oneDecimal, raw(-12.25), "-12.2"},
        {oneDecimal, raw(12.2), "12.2"},
        {oneDecimal, raw(-0.04), "0.0"},
        {oneDecimal, raw(-50.0), "-50.0"},
        // x * 10^5 beyond 32 bits.
        {fiveDecimals, raw(30000.5), "30,000.50000"},
        {fiveDecimals, raw(-30000.25), "-30,000.25000"},
        {scaledByTen, raw(10000.0), "100,000.00000"},
        // x * 10^8 beyond 32 bits.
        {eightDecimals, raw(21.5), "21.50000000"},
        {eightDecimals, raw(-99.0), "-99.00000000"},
        // The integer's word is the number itself.
        {integer, 7, "13.5"},
        {integer, 0, "10.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.rawWord));
        NumberInSet p(sampleDefinition(c.id));
        p.parameter->setWordValue(word(c.rawWord));
        EXPECT_EQ(p.parameter->wordValue(), word(c.rawWord));
        EXPECT_EQ(shown(*p.parameter), QString::fromUtf8(c.display));
        // formatValue has to agree with the published text, both without the unit; displayValue()
        // is the one that appends it, as in 12.3mm.
        EXPECT_EQ(p.parameter->formatValue(word(c.rawWord)), QString::fromUtf8(c.display));
        EXPECT_EQ(p.parameter->displayValue(), QString::fromUtf8(c.display) + p.parameter->metaData().units);
    }
}

// The range check allows one raw unit, 1/65536, on either side, so a limit that was rounded to a
// neighbouring word still counts as reached. Two units are too many.
TEST(Parameter_Q1516, OneRawUnitBeyondALimitIsStillValid)
{
    const int32_t minimum = raw(-50.0);
    const int32_t maximum = raw(50.0);
    // The smallest 32-bit word is here because a check that subtracts the maximum from it in 32
    // bits would overflow and could take it for a value inside the range.
    const struct
    {
        int32_t rawWord;
        Validity expected;
    } cases[] = {
        {minimum, Validity::Valid},     {minimum - 1, Validity::Valid},     {minimum - 2, Validity::OutOfRange},
        {maximum, Validity::Valid},     {maximum + 1, Validity::Valid},     {maximum + 2, Validity::OutOfRange},
        {0, Validity::Valid},           {std::numeric_limits<int32_t>::min(), Validity::OutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rawWord);
        NumberInSet p(sampleDefinition(oneDecimal));
        p.parameter->setWordValue(word(c.rawWord));
        EXPECT_EQ(p.parameter->wordValue(), word(c.rawWord)); // taken unchanged
        EXPECT_EQ(p.parameter->validity(), c.expected);
        // The stored validity, a fresh evaluation and the plain range test must give one answer;
        // if they drift apart, the same word is accepted in one place and refused in another.
        EXPECT_EQ(p.parameter->evaluateValidity(nullptr), c.expected);
        EXPECT_EQ(p.parameter->isInEffectiveRange(word(c.rawWord)), c.expected == Validity::Valid);
    }

    // Belonging to no set outranks the range: 0 lies well within -50 .. 50, yet the result is
    // Orphan and not Valid.
    auto detached = std::make_shared<Parameter_Q1516>(
        std::make_shared<Kivo::Store::MetaParameter>(nullptr, sampleDefinition(oneDecimal)));
    detached->setPrefix(1);
    detached->setWordValue(word(0));
    EXPECT_EQ(detached->validity(), Validity::Orphan);
}

// The type of the variant decides the path. Texts, doubles and ScalarValues are rounded to the
// shown decimals and, if the result reads like a limit, replaced by that limit's word; an int is
// taken as a raw word. So 10.04 becomes 10.0 and then raw(9.97), while the int 65536 is simply
// 1.0.
TEST(Parameter_Q1516, NumbersAndTextsAreRoundedAndWhatTheScreenShowsAsALimitIsTheLimit)
{
    // A number beyond the limits is stored and marked, not clamped: 10.1 stays raw(10.1) with
    // OutOfRange. The int 0 is out of range too, since the minimum 0.03 is about 1966 raw units
    // above it. For the integer, 13.7 gives (13.7 - 10) / 0.5 = 7.4 and is rounded to 7.
    const struct
    {
        uint32_t id;
        QVariant offered;
        int32_t stored;
        Validity validity;
    } cases[] = {
        // The screen shows the limits of 4702 as 0.0 and 10.0.
        {oddLimits, QVariant(QStringLiteral("10.0")), raw(9.97), Validity::Valid},
        {oddLimits, QVariant(10.0), raw(9.97), Validity::Valid},
        {oddLimits, QVariant(10.04), raw(9.97), Validity::Valid},
        {oddLimits, QVariant(QStringLiteral("0")), raw(0.03), Validity::Valid},
        {oddLimits, QVariant(-0.04), raw(0.03), Validity::Valid},
        {oddLimits, QVariant(QStringLiteral("9.9")), raw(9.9), Validity::Valid},
        {oddLimits, QVariant(QStringLiteral("10.1")), raw(10.1), Validity::OutOfRange},
        {oddLimits, QVariant::fromValue(ScalarValue::fromDouble(10.0)), raw(9.97), Validity::Valid},
        // A raw word is taken as it is: no snapping to the minimum.
        {oddLimits, QVariant(0), 0, Validity::OutOfRange},
        {oddLimits, QVariant(65536), 65536, Validity::Valid},
        // Halves round up, also below zero.
        {oneDecimal, QVariant(QStringLiteral("12.25")), raw(12.3), Validity::Valid},
        {oneDecimal, QVariant(-12.25), raw(-12.2), Validity::Valid},
        {oneDecimal, QVariant(QStringLiteral(" 7 ")), raw(7.0), Validity::Valid},
        // Decimals beyond 32 bits when scaled.
        {fiveDecimals, QVariant(QStringLiteral("30000.123456")), raw(30000.12346), Validity::Valid},
        {scaledByTen, QVariant(QStringLiteral("100000")), raw(10000.0), Validity::Valid},
        {scaledByTen, QVariant(QStringLiteral("100,000.00000")), raw(10000.0), Validity::Valid},
        {eightDecimals, QVariant(21.5), raw(21.5), Validity::Valid},
        // The integer: (x - 10) / 0.5, rounded.
        {integer, QVariant(QStringLiteral("13.5")), 7, Validity::Valid},
        {integer, QVariant(13.7), 7, Validity::Valid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.offered.toString().toStdString());
        NumberInSet p(sampleDefinition(c.id));
        p.parameter->setValue(c.offered);
        EXPECT_EQ(p.parameter->wordValue(), word(c.stored));
        EXPECT_EQ(p.parameter->validity(), c.validity);
    }
}

// Several words share the text 12.3, so typing it has to bring back the written word raw(12.34).
// Storing raw(12.3) instead would leave the parameter dirty although the screen shows the written
// value.
TEST(Parameter_Q1516, TypingTheWrittenValueRestoresItsExactWord)
{
    NumberInSet p(sampleDefinition(oneDecimal));
    const int32_t written = raw(12.34); // shown as 12.3
    ASSERT_TRUE(p.parameter->setReadWordValue(word(written)));
    // Moves away from the written value first, so that the return to a clean state below is the
    // work of the typed text.
    p.parameter->setValue(QVariant(QStringLiteral("20")));
    ASSERT_TRUE(p.parameter->isDirty());

    p.parameter->setValue(QVariant(QStringLiteral("12.3")));
    EXPECT_EQ(p.parameter->wordValue(), word(written));
    EXPECT_FALSE(p.parameter->isDirty());

    // A neighbour of the written value is not drawn to it.
    p.parameter->setValue(QVariant(12.4));
    // 12.4 is one step from the shown 12.3; only an equal text leads back to the written word.
    EXPECT_EQ(p.parameter->wordValue(), word(raw(12.4)));

    // Nor is a value to a written value outside the limits.
    NumberInSet outside(sampleDefinition(oneDecimal));
    ASSERT_TRUE(outside.parameter->setReadWordValue(word(raw(-60.04))));
    outside.parameter->setValue(QVariant(QStringLiteral("-60.0")));
    EXPECT_EQ(outside.parameter->wordValue(), word(raw(-60.0)));
    EXPECT_EQ(outside.parameter->validity(), Validity::OutOfRange);
}

// A validity found while the parameter had no set is kept until something evaluates it again. Here
// update() does so, even with no changed parameter and an empty set of roles.
TEST(Parameter_Q1516, AnUpdateRevalidatesTheCurrentValue)
{
    auto set = std::make_shared<KivoTest::TestParameterSet>();
    auto parameter = std::make_shared<Parameter_Q1516>(set->addMetaParameter(sampleDefinition(oneDecimal)));
    parameter->setPrefix(1);
    parameter->setWordValue(word(raw(12.0)));
    ASSERT_EQ(parameter->validity(), Validity::Orphan);

    parameter->setParameterSet(set);
    set->add(parameter);
    // The spy starts after the parameter has joined the set, so the single change counted below
    // comes from update().
    ChangeSpy spy(*parameter);
    const Kivo::ParameterPropertyRoles none;
    parameter->update(nullptr, &none);
    EXPECT_EQ(parameter->validity(), Validity::Valid);
    EXPECT_EQ(parameter->wordValue(), word(raw(12.0)));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.last().at(Role::Valid), QVariant(true));
    // The word did not change, so no new value revision may be announced; a listener would
    // otherwise take a mere revalidation for an edit.
    EXPECT_EQ(spy.last().count(Role::ValueRevision), 0u);
}

// An offer that cannot be read as a number is dropped as a whole: word, validity and listeners
// stay untouched. QVariant would turn true and the byte array "1" into 1.0 by its own conversion,
// so their type has to be examined before converting.
TEST(Parameter_Q1516, WhatIsNotANumberLeavesTheValueAndWritesNothing)
{
    const struct
    {
        uint32_t id;
        QVariant offered;
    } cases[] = {
        {oneDecimal, QVariant(QStringLiteral("abc"))},
        {oneDecimal, QVariant(QString())},
        {oneDecimal, QVariant(QStringLiteral("12.5x"))},
        {oneDecimal, QVariant(true)},
        {oneDecimal, QVariant(QByteArray("1"))},
        {oneDecimal, QVariant::fromValue(ScalarValue())},
        {oneDecimal, QVariant()},
        // 20 has no scaler: numbers and texts mean nothing there.
        {20, QVariant(3.0)},
        {20, QVariant(QStringLiteral("3"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.offered.toString().toStdString());
        NumberInSet p(sampleDefinition(c.id));
        // 60.0 is outside the 50.0 maximum of 4701, so a refused offer that clamped the value or
        // reset its validity would be noticed. The spy is attached after this assignment and
        // counts just the offer.
        p.parameter->setWordValue(word(raw(60.0)));
        const Validity before = p.parameter->validity();
        ChangeSpy spy(*p.parameter);
        p.parameter->setValue(c.offered);
        EXPECT_EQ(p.parameter->wordValue(), word(raw(60.0)));
        EXPECT_EQ(p.parameter->validity(), before);
        EXPECT_EQ(spy.count(), 0);
    }
}

TEST(Parameter_Q1516, PropertiesFollowTheShownLimitsValueAndWrittenValue)
{
    NumberInSet p(sampleDefinition(oddLimits));
    const struct
    {
        double value;
        bool canDecrement;
        bool canIncrement;
        const char* display;
    } cases[] = {
        {5.0, true, true, "5.0"},
        {9.97, true, false, "10.0"},
        {0.03, false, true, "0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        p.parameter->setWordValue(word(raw(c.value)));
        const Kivo::Parameter& q = *p.parameter;
        EXPECT_EQ(q.property(Role::MinValue).toDouble(), 0.0);
        EXPECT_EQ(q.property(Role::MaxValue).toDouble(), 10.0);
        EXPECT_EQ(q.property(Role::CanBeDecremented).toBool(), c.canDecrement);
        EXPECT_EQ(q.property(Role::CanBeIncremented).toBool(), c.canIncrement);
        EXPECT_TRUE(q.property(Role::CanBeDefaulted).toBool());
        EXPECT_EQ(shown(q), QString::fromUtf8(c.display));
        EXPECT_EQ(q.property(Role::DefaultValue).toString(), QStringLiteral("5.0"));
        EXPECT_EQ(q.property(Role::WrittenDisplayValue).toString(), QString());
        // RawValue puts the written word in parentheses after the current one and shows dashes as
        // long as nothing has been read or written.
        EXPECT_EQ(q.property(Role::RawValue).toString(), QStringLiteral("%1 (---)").arg(raw(c.value)));
    }

    // A word that was read becomes both the current and the written value, even outside the limits
    // as -1.0 is here. clearWrittenValue() then forgets the written half alone, and the current
    // word remains.
    ASSERT_TRUE(p.parameter->setReadWordValue(word(raw(-1.0))));
    EXPECT_EQ(p.parameter->property(Role::RawValue).toString(), QStringLiteral("-65536 (-65536)"));
    EXPECT_EQ(p.parameter->property(Role::WrittenDisplayValue).toString(), QStringLiteral("-1.0"));
    p.parameter->clearWrittenValue();
    EXPECT_EQ(p.parameter->property(Role::RawValue).toString(), QStringLiteral("-65536 (---)"));
    EXPECT_EQ(p.parameter->property(Role::WrittenDisplayValue).toString(), QString());
}

// The texts are kept as properties, so changing the default locale has no effect on them until
// refreshProperties() makes them anew. The third row returns to the first locale to catch a text
// kept from the German round.
TEST(Parameter_Q1516, ShownTextsFollowAChangeOfTheLocale)
{
    NumberInSet p(sampleDefinition(oddLimits));
    ASSERT_TRUE(p.parameter->setReadWordValue(word(raw(1.25))));
    p.parameter->setValue(QVariant(2.5));
    const struct
    {
        QLocale locale;
        const char* value;
        const char* written;
        const char* fallback;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "2.5", "1.3", "5.0"},
        {QLocale(QLocale::German, QLocale::Germany), "2,5", "1,3", "5,0"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2.5", "1.3", "5.0"}, // and back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        p.parameter->refreshProperties();
        EXPECT_EQ(shown(*p.parameter), QString::fromUtf8(c.value));
        EXPECT_EQ(p.parameter->property(Role::WrittenDisplayValue).toString(), QString::fromUtf8(c.written));
        EXPECT_EQ(p.parameter->property(Role::DefaultValue).toString(), QString::fromUtf8(c.fallback));
    }
    // The default locale belongs to the whole process; left at another one, it would change the
    // separators that other tests compare.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// A valid value stops at the limit: 49.96 up would pass 50.0 and gives 50.0. From outside, a step
// towards the range lands on the limit, so 5 raw units below -50.0 goes up to -50.0 and not to
// -49.9. A step further away is not held back: from 2 raw units above the maximum it gives 50.1,
// still OutOfRange.
TEST(Parameter_Q1516, SteppingClampsOnlyAValidValue)
{
    const int32_t minimum = raw(-50.0);
    const int32_t maximum = raw(50.0);
    const struct
    {
        const char* name;
        int32_t start;
        bool up;
        int32_t stored;
        Validity validity;
    } cases[] = {
        {"up from below the minimum", minimum - 5, true, minimum, Validity::Valid},
        {"up from exactly the minimum", minimum, true, raw(-49.9), Validity::Valid},
        {"up by a step", raw(12.3), true, raw(12.4), Validity::Valid},
        {"up past the maximum", raw(49.96), true, maximum, Validity::Valid},
        {"up from above the maximum", maximum + 2, true, raw(50.1), Validity::OutOfRange},
        {"down from above the maximum", maximum + 5, false, maximum, Validity::Valid},
        {"down from exactly the maximum", maximum, false, raw(49.9), Validity::Valid},
        {"down by a step", raw(12.3), false, raw(12.2), Validity::Valid},
        {"down past the minimum", raw(-49.96), false, minimum, Validity::Valid},
        {"down from below the minimum", minimum - 2, false, raw(-50.1), Validity::OutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NumberInSet p(sampleDefinition(oneDecimal));
        p.parameter->setWordValue(word(c.start));
        if (c.up)
            p.parameter->increment();
        else
            p.parameter->decrement();
        EXPECT_EQ(p.parameter->wordValue(), word(c.stored));
        EXPECT_EQ(p.parameter->validity(), c.validity);
    }
}

// The limit's own word is stored, not the number it is shown as. raw(10.0) would lie about 1966
// raw units above raw(9.97), far more than the one unit allowed, and the maximum would be out of
// range.
TEST(Parameter_Q1516, SetToMinAndMaxLandOnTheLimitWords)
{
    NumberInSet p(sampleDefinition(oddLimits));
    p.parameter->setWordValue(word(raw(5.0)));
    p.parameter->setToMax();
    EXPECT_EQ(p.parameter->wordValue(), word(raw(9.97)));
    p.parameter->setToMin();
    EXPECT_EQ(p.parameter->wordValue(), word(raw(0.03)));
    p.parameter->setToDefault();
    EXPECT_EQ(p.parameter->wordValue(), word(raw(5.0)));
}

// The trailing star marks a value that differs from the written word. It is there before
// markWritten(), goes when 12.25 returns after a detour to -51.0, and comes back with the next
// -51.0.
TEST(Parameter_Q1516, DebugTexts)
{
    NumberInSet p(sampleDefinition(oneDecimal));
    p.parameter->setWordValue(word(raw(12.25)));
    EXPECT_EQ(p.parameter->debugString(), QStringLiteral("Q 1:4701, \"Test offset\": 12.3mm (Valid)*"));
    p.parameter->markWritten();
    p.parameter->setWordValue(word(raw(-51.0)));
    // Returning to the written word must clear the star, so the mark follows a comparison of
    // values and not the mere fact that something was set.
    p.parameter->setWordValue(word(raw(12.25)));
    EXPECT_EQ(p.parameter->debugString(), QStringLiteral("Q 1:4701, \"Test offset\": 12.3mm (Valid)"));
    p.parameter->setWordValue(word(raw(-51.0)));
    EXPECT_EQ(p.parameter->debugString(), QStringLiteral("Q 1:4701, \"Test offset\": -51.0mm (OutOfRange)*"));
    EXPECT_EQ(p.parameter->debugInfo(), QStringLiteral("Range: -50 - 50 (decimals: 1)"));

    // The range is printed from the shown limits, so 0.03 .. 9.97 reads 0 - 10. Trailing zeros are
    // left out, even with 8 decimals.
    NumberInSet odd(sampleDefinition(oddLimits));
    EXPECT_EQ(odd.parameter->debugInfo(), QStringLiteral("Range: 0 - 10 (decimals: 1)"));
    NumberInSet fine(sampleDefinition(eightDecimals));
    EXPECT_EQ(fine.parameter->debugInfo(), QStringLiteral("Range: -100 - 100 (decimals: 8)"));
}

// A role is added to the changes if the published value, converted to the new value's type,
// differs from the new one. Comparing the variants themselves could report a change for equal
// values of different types.
TEST(Parameter_Q1516, UpdatePropertyIfChangedComparesInTheValuesType)
{
    NumberInSet p(sampleDefinition(oneDecimal));
    Kivo::Parameter& q = *p.parameter;
    // Fills the published values by hand, so that the calls below have known ones to compare with.
    q.emitDataChanged({{Role::PlaceHolderValue, QVariant(QStringLiteral("x"))},
                       {Role::AccessLevel, QVariant(3)},
                       {Role::ReadOnly, QVariant(true)},
                       {Role::MinValue, QVariant(1.5)},
                       {Role::AllEnumItems, QVariant(QStringList{QStringLiteral("a")})},
                       {Role::HexValue, QVariant(QStringList{QStringLiteral("b")})}});
    Kivo::ParameterProperties changes;
    // Equal in the value's type: nothing.
    q.updatePropertyIfChanged(changes, Role::PlaceHolderValue, QStringLiteral("x"));
    q.updatePropertyIfChanged(changes, Role::AccessLevel, int32_t(3));
    q.updatePropertyIfChanged(changes, Role::ReadOnly, true);
    q.updatePropertyIfChanged(changes, Role::MinValue, 1.5);
    q.updatePropertyIfChanged(changes, Role::AllEnumItems, QStringList{QStringLiteral("a")});
    // A cached value that does not convert reads as the type's default.
    q.updatePropertyIfChanged(changes, Role::HexValue, int32_t(0));
    EXPECT_TRUE(changes.empty());

    q.updatePropertyIfChanged(changes, Role::AccessLevel, int32_t(4));
    q.updatePropertyIfChanged(changes, Role::ReadOnly, false);
    q.updatePropertyIfChanged(changes, Role::MinValue, 1.25);
    q.updatePropertyIfChanged(changes, Role::AllEnumItems, QStringList{});
    // A role that was never published counts as changed even for an empty string; four differing
    // roles and this one make the five expected entries.
    q.updatePropertyIfChanged(changes, Role::IconSource, QString()); // absent
    EXPECT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes.at(Role::AccessLevel), QVariant(4));
    EXPECT_EQ(changes.at(Role::ReadOnly), QVariant(false));
    EXPECT_EQ(changes.at(Role::MinValue), QVariant(1.25));
    EXPECT_EQ(changes.at(Role::IconSource).userType(), int(QMetaType::QString));
}

// Publishing goes by role: 12.0 and 12.01 are different words with the same text, so RawValue is
// announced and DisplayValue is left out. Views bound to the text are spared a needless update.
TEST(Parameter_Q1516, RepeatedPropertiesPublishOnlyWhatChanged)
{
    NumberInSet p(sampleDefinition(oneDecimal));
    p.parameter->setWordValue(word(raw(12.0)));
    // setWordValue has already published its results, so asking for the differences again has to
    // give none.
    EXPECT_TRUE(p.parameter->properties().empty());
    ChangeSpy spy(*p.parameter);
    p.parameter->setWordValue(word(raw(12.01))); // the same on screen
    ASSERT_EQ(spy.count(), 1);
    const Kivo::ParameterProperties last = spy.last();
    EXPECT_EQ(last.count(Role::DisplayValue), 0u);
    EXPECT_EQ(last.at(Role::RawValue).toString(), QStringLiteral("%1 (---)").arg(raw(12.01)));
}

namespace {

// Runs the core of the number behaviour on any kind, so a derived kind that overrides setValue or
// the stepping without keeping the base rules fails here.
template<typename Kind>
void expectNumberBehaviour()
{
    KivoTest::InSet<Kind> p(sampleDefinition(oddLimits));
    p.parameter->setValue(QVariant(QStringLiteral("10")));
    EXPECT_EQ(p.parameter->wordValue(), word(raw(9.97)));
    EXPECT_EQ(shown(*p.parameter), QStringLiteral("10.0"));
    p.parameter->setValue(QVariant(QStringLiteral("junk")));
    EXPECT_EQ(p.parameter->wordValue(), word(raw(9.97)));
    p.parameter->decrement();
    // The step ends on the shown grid: 9.97 goes down to 9.9, not to 9.87.
    EXPECT_EQ(p.parameter->wordValue(), word(raw(9.9)));
}

} // namespace

TEST(Parameter_Q1516, TheNumberKindsInheritTheBehaviour)
{
    {
        // Each kind has a block of its own because the trace label lasts until its scope ends;
        // without the braces a failure would carry the labels of the earlier kinds too.
        SCOPED_TRACE("settle time");
        expectNumberBehaviour<Kivo::ControlIO::Parameter_Q1516_SettleTime>();
    }
    {
        SCOPED_TRACE("angle limit");
        expectNumberBehaviour<Kivo::Parameter_Q1516_ActuatorAngleLimit>();
    }
    {
        SCOPED_TRACE("linear limit");
        expectNumberBehaviour<Kivo::Parameter_Q1516_ActuatorLinearLimit>();
    }
}

namespace {

// A number (70, 1) in a real set: 0 .. 100 by 0.1, its maximum narrowed by
// the partner (71, 1) to the partner's value less one step.
struct NarrowedNumber
{
    // With nullopt the partner is defined but never gets a value, which leaves the rule for the
    // maximum without its input.
    explicit NarrowedNumber(std::optional<double> partner)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        number = std::make_shared<Parameter_Q1516>(m.define(Kivo::PId(70, 1, false), 0.0, 100.0, 0.1));
        number->setPrefix(1);
        number->setWordValue(word(raw(1.0)));
        EXPECT_TRUE(m.set->add(number));
        m.define(Kivo::PId(71, 1, false), 0.0, 100.0, 0.1);
        if (partner) {
            EXPECT_TRUE(m.put(Kivo::PId(71, 1, false), *partner));
        }
        // Comes last, once both parameters are in place, as the set works out its limits from the
        // values it then finds. A later put() needs another finalise().
        m.set->finalise();
    }

    KivoTest::MeasuredSet m;
    std::shared_ptr<Parameter_Q1516> number;
};

} // namespace

// A limit from the set takes the place of the definition's in every respect tested here: snapping,
// the allowance of one raw unit, stepping and the shown maximum. With the partner at 5.03 the
// maximum is 5.03 - 0.1 = 4.93.
TEST(Parameter_Q1516, TheSetsLimitsBoundTheValueAndWhatIsShown)
{
    NarrowedNumber n(5.03); // maximum 4.93, shown as 4.9
    Parameter_Q1516& p = *n.number;
    const int32_t maximum = raw(4.93);
    EXPECT_EQ(p.effectiveLimits().second, word(maximum));
    EXPECT_EQ(p.effectiveLimits().first, word(raw(0.0)));
    EXPECT_EQ(p.property(Role::MaxValue).toDouble(), 4.9);
    EXPECT_TRUE(p.property(Role::Valid).toBool());

    const struct
    {
        QVariant offered;
        int32_t stored;
        Validity validity;
    } cases[] = {
        {QVariant(QStringLiteral("4.9")), maximum, Validity::Valid}, // the shown maximum is the set's word
        {QVariant(4.9), maximum, Validity::Valid},
        {QVariant(QStringLiteral("4.8")), raw(4.8), Validity::Valid},
        {QVariant(QStringLiteral("5.0")), raw(5.0), Validity::OutOfRange}, // within the definition, not the set
        {QVariant(maximum + 1), maximum + 1, Validity::Valid},
        {QVariant(maximum + 2), maximum + 2, Validity::OutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered.toString().toStdString());
        // Starts each case from 1.0, a value none of them offers, so an offer that was ignored
        // cannot pass by leaving the previous result behind.
        p.setWordValue(word(raw(1.0)));
        p.setValue(c.offered);
        EXPECT_EQ(p.wordValue(), word(c.stored));
        EXPECT_EQ(p.validity(), c.validity);
    }

    // A step onto the shown maximum lands on the set's word, and no further.
    p.setWordValue(word(raw(4.8)));
    p.increment();
    EXPECT_EQ(p.wordValue(), word(maximum));
    EXPECT_FALSE(p.property(Role::CanBeIncremented).toBool());
    p.increment();
    EXPECT_EQ(p.wordValue(), word(maximum));
}

TEST(Parameter_Q1516, ALimitTheSetCannotDetermineLeavesTheDefinitionsAndShowsNotValid)
{
    NarrowedNumber n(std::nullopt); // the partner is missing: status 4
    Parameter_Q1516& p = *n.number;
    EXPECT_EQ(p.effectiveLimits().second, word(raw(100.0)));
    EXPECT_EQ(p.property(Role::MaxValue).toDouble(), 100.0);
    p.setValue(QVariant(QStringLiteral("50")));
    EXPECT_EQ(p.wordValue(), word(raw(50.0)));
    EXPECT_EQ(p.validity(), Validity::Valid); // the value check uses the definition's limit
    EXPECT_FALSE(p.property(Role::Valid).toBool());

    // Once the partner is there, the limit holds again and so does Valid.
    ASSERT_TRUE(n.m.put(Kivo::PId(71, 1, false), 60.0));
    n.m.set->finalise();
    EXPECT_EQ(p.effectiveLimits().second, word(raw(59.9)));
    EXPECT_TRUE(p.property(Role::Valid).toBool());
}

// Two causes make the settle time read-only, a rule cell of its own prefix and the input type of
// that prefix, and each is tracked by itself. The tests switch them on and off one at a time,
// because either is enough to lock.
TEST(Parameter_Q1516, ASettleTimeIsReadOnlyWhileARuleCellOrTheInputTypeOfItsChannelIs)
{
    using Kivo::ControlIO::Parameter_Q1516_SettleTime;
    const auto derived = [](uint32_t id, uint8_t prefix) { return Kivo::PId(id, prefix, true); };
    KivoTest::MeasuredSet m;
    const auto settle = std::make_shared<Parameter_Q1516_SettleTime>(m.define(Kivo::PId(163, 2, false), 0.0, 5000.0));
    settle->setPrefix(2);
    settle->setWordValue(word(raw(100.0)));
    ASSERT_TRUE(m.set->add(settle));
    const auto firstCell = m.put(derived(100041, 2), 0.0);
    const auto lateCell = m.put(derived(100106, 2), 0.0);
    const auto otherChannel = m.put(derived(100041, 3), 0.0);
    const auto inputType = m.put(derived(100036, 2), 0.0);
    ASSERT_TRUE(firstCell && lateCell && otherChannel && inputType);
    // A cell of the 100100 range counts from the start.
    lateCell->emitDataChanged({{Role::RuleCellIsRestricted, QVariant(true)}});
    otherChannel->setReadOnly(true);
    m.set->finalise();
    EXPECT_TRUE(settle->ruleCellLocked());
    EXPECT_FALSE(settle->inputTypeReadOnly());
    EXPECT_TRUE(settle->property(Role::ReadOnly).toBool());

    // Plays the set's part: hands over the changed parameter with its roles, then renews the
    // properties, since ReadOnly is published and would otherwise still show the earlier state.
    const auto report = [&](const std::shared_ptr<KivoTest::TestParameter>& changed, Kivo::ParameterPropertyRoles roles) {
        settle->update(changed.get(), &roles);
        settle->refreshProperties();
        return settle->property(Role::ReadOnly).toBool();
    };
    // The lift is seen only through the roles that matter.
    lateCell->emitDataChanged({{Role::RuleCellIsRestricted, QVariant(false)}});
    // The cell is already free, but a report that names only DisplayValue does not make the settle
    // time look at it again, so the old lock stays until RuleCellIsRestricted is named.
    EXPECT_TRUE(report(lateCell, {Role::DisplayValue}));
    EXPECT_FALSE(report(lateCell, {Role::RuleCellIsRestricted}));
    // A read-only cell locks too; one of another channel does not.
    EXPECT_FALSE(report(otherChannel, {Role::ReadOnly}));
    firstCell->setReadOnly(true);
    EXPECT_TRUE(report(firstCell, {Role::ReadOnly}));
    firstCell->setReadOnly(false);
    EXPECT_FALSE(report(firstCell, {Role::ReadOnly}));
    // The input type, by its ReadOnly alone; the set passes its changes on.
    inputType->emitDataChanged({{Role::RuleCellIsRestricted, QVariant(true)}});
    EXPECT_FALSE(settle->property(Role::ReadOnly).toBool());
    inputType->setReadOnly(true);
    EXPECT_TRUE(settle->property(Role::ReadOnly).toBool());
    EXPECT_TRUE(report(inputType, {Role::ReadOnly}));
    EXPECT_TRUE(settle->inputTypeReadOnly());
    EXPECT_FALSE(settle->ruleCellLocked());
    // Still a number.
    settle->setValue(QVariant(QStringLiteral("250")));
    EXPECT_EQ(settle->wordValue(), word(raw(250.0)));
}

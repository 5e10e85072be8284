/*
 * Calls the two text makers of Parameter_Q1516Texts with tables of inputs and goes through each
 * table twice, so texts made anew and texts kept from the first round are both compared.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516Texts.h"

#include <gtest/gtest.h>

using Kivo::Parameter_Q1516Texts;
using Kivo::ScalarValue;

// Each case is asked twice: the kept text must be the one made the first time.
TEST(Parameter_Q1516Texts, NumbersFollowThePlacesAndTheLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The number arrives scaled by 10^places: 123 with one place is 12.3, with two 1.23. Rows that
    // differ only in places or locale would get each other's text if a kept one were looked up by
    // less than all three inputs.
    const struct
    {
        double scaled;
        int32_t places;
        const QLocale& locale;
        const char* text;
    } cases[] = {
        {123.0, 1, english, "12.3"},   {123.0, 2, english, "1.23"},      {123.0, 0, english, "123"},
        {123.0, 1, german, "12,3"},    {-123456.0, 2, german, "-1.234,56"}, {123.0, 1, english, "12.3"},
        {-5.0, 8, english, "-0.00000005"}, {0.0, 1, english, "0.0"},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.scaled << " " << c.places << " " << c.locale.name().toStdString());
            EXPECT_EQ(Parameter_Q1516Texts::number(c.scaled, c.places, c.locale), QString::fromUtf8(c.text));
        }
    }
}

TEST(Parameter_Q1516Texts, RawWordsTellNoWrittenWordFromAWrittenZero)
{
    const auto word = [](int32_t raw) { return ScalarValue::fromRaw(raw); };
    // An empty ScalarValue prints as 0 in first position but as dashes in second. The pair 5 and 0
    // also appears reversed, so a lookup that ignores the order fails.
    const struct
    {
        ScalarValue value;
        ScalarValue written;
        const char* text;
    } cases[] = {
        {word(5), ScalarValue(), "5 (---)"}, {word(5), word(0), "5 (0)"},     {word(0), word(5), "0 (5)"},
        {word(-65536), word(-65536), "-65536 (-65536)"}, {ScalarValue(), ScalarValue(), "0 (---)"},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(Parameter_Q1516Texts::rawWords(c.value, c.written), QString::fromUtf8(c.text));
        }
    }
}

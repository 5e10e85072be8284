/*
 * Checks how a FactoryParameter presents the id and 32-bit word it is built from. The word is read
 * as a signed Q15.16 number, the text joins id and number, and the same data is read again through
 * Qt properties.
 */
#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"

#include <QVariant>

#include <gtest/gtest.h>

TEST(FactoryParameter, ValueIsTheRawWordAsQ1516)
{
    const Kivo::FactoryParameter parameter({7, 0x00018000});
    EXPECT_EQ(parameter.id(), 7u);
    EXPECT_EQ(parameter.rawValue(), 0x00018000u);
    EXPECT_FALSE(parameter.value().isNull());
    // The word counts 65536ths: 0x00018000 is 98304, and 98304 / 65536 gives the 1.5 expected
    // below.
    EXPECT_EQ(parameter.value().raw(), 0x18000);
    EXPECT_DOUBLE_EQ(parameter.doubleValue(), 1.5);
    EXPECT_EQ(parameter.text(), QStringLiteral("7: 1.5"));
    EXPECT_EQ(parameter.parent(), nullptr);
    EXPECT_EQ(parameter.node(), nullptr);
}

TEST(FactoryParameter, TextAndNameOfLargeIdsAndValues)
{
    struct Case
    {
        uint32_t id;
        uint32_t raw;
        const char* text;
        const char* name;
    };
    // 0xFFFF8000 is -32768 as a signed word, so it shows as -0.5; 0x12345 cut to 0x2345 gives
    // 9029.
    const Case cases[] = {
        {0x00012345, 0xFFFF8000, "74565: -0.5", "9029"},         // the word reads as signed; name: low 16 bits
        {0x00000000, 0x00000000, "0: 0", "0"},
        {0xFFFFFFFF, 0x7FFFFFFF, "4294967295: 32768", "65535"}, // "g" keeps six digits
        {42, 1, "42: 1.52588e-05", "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Kivo::FactoryParameter parameter({c.id, c.raw});
        EXPECT_EQ(parameter.text(), QLatin1String(c.text));
        EXPECT_EQ(parameter.objectName(), QLatin1String(c.name));
        EXPECT_EQ(parameter.rawValue(), c.raw);
    }
}

TEST(FactoryParameter, PropertiesAreReadOnlyForQml)
{
    Kivo::FactoryParameter parameter({9, 0x00020000});
    EXPECT_EQ(parameter.property("id"), QVariant(9u));
    EXPECT_EQ(parameter.property("rawValue"), QVariant(0x20000u));
    EXPECT_EQ(parameter.property("doubleValue"), QVariant(2.0));
    EXPECT_EQ(parameter.property("value").value<Kivo::ScalarValue>().raw(), 0x20000);
    // The property was read successfully above, so false here means that it exists without a
    // setter.
    EXPECT_FALSE(parameter.setProperty("rawValue", 5u));
    EXPECT_EQ(parameter.rawValue(), 0x20000u);
}

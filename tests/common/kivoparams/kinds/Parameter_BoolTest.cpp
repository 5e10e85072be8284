/*
 * Checks which variants a bool parameter accepts, when it counts as valid, and the texts it shows.
 * Most cases put a fresh parameter in a set of its own, set a known value and read back the word
 * value, the validity and the properties; one parameter is kept out of the set for contrast.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Bool.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <gtest/gtest.h>

using Kivo::Parameter_Bool;
using Kivo::ScalarValue;
using Kivo::Validity;

TEST(Parameter_Bool, TakesBoolsAndScalarValuesAndDeclinesOtherTypes)
{
    const struct
    {
        const char* name;
        QVariant offered;
        std::optional<bool> stored; // none: the value stays as it was (on)
    } cases[] = {
        {"bool false", QVariant(false), false},
        {"bool true", QVariant(true), true},
        {"ScalarValue 0", QVariant::fromValue(ScalarValue::fromRaw(0)), false},
        {"ScalarValue 7 is on", QVariant::fromValue(ScalarValue::fromRaw(7)), true},
        {"a null ScalarValue", QVariant::fromValue(ScalarValue()), std::nullopt},
        {"an int", QVariant(0), std::nullopt},
        {"a text", QVariant(QStringLiteral("false")), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KivoTest::InSet<Parameter_Bool> inSet(KivoTest::sampleDefinition(99));
        // Starts from on because the declined values 0 and "false" would both turn into off if
        // they were converted; a wrong conversion therefore shows as a changed value.
        inSet.parameter->setValue(QVariant(true));
        inSet.parameter->setValue(c.offered);
        // A declined value falls back to true, the state set beforehand. ScalarValue 7 is stored
        // as plain true, not as 7.
        EXPECT_EQ(inSet.parameter->wordValue(), ScalarValue::fromBool(c.stored.value_or(true)));
        EXPECT_EQ(inSet.parameter->validity(), Validity::Valid);
    }
}

TEST(Parameter_Bool, ValidInASetOrphanWithout)
{
    KivoTest::InSet<Parameter_Bool> inSet(KivoTest::sampleDefinition(99));
    inSet.parameter->setValue(QVariant(true));
    EXPECT_EQ(inSet.parameter->evaluateValidity(inSet.set.get()), Validity::Valid);
    EXPECT_TRUE(inSet.parameter->property(Kivo::ParameterPropertyRole::DisplayValue).toBool());

    // Uses a definition from the set's store but is never added to the set itself. It still takes
    // a value, and is an orphan all the same.
    auto detached = std::make_shared<Parameter_Bool>(inSet.set->addMetaParameter(KivoTest::sampleDefinition(99)));
    detached->setPrefix(1);
    detached->setValue(QVariant(true));
    EXPECT_TRUE(detached->wordValue().toBool());
    EXPECT_EQ(detached->validity(), Validity::Orphan);
}

TEST(Parameter_Bool, ShowsTheOnOffTextsAndItsDefault)
{
    using Role = Kivo::ParameterPropertyRole;
    // 99 defaults to on, 98 to off.
    for (const auto& [id, defaultText] : {std::pair<uint32_t, const char*>{99, "KivoCommon.parameter.bool.on"},
                                          std::pair<uint32_t, const char*>{98, "KivoCommon.parameter.bool.off"}}) {
        SCOPED_TRACE(id);
        KivoTest::InSet<Parameter_Bool> inSet(KivoTest::sampleDefinition(id));
        // Set to off whatever the default is. For 99 the default text says on while the shown text
        // says off, so the two cannot come from the same value.
        inSet.parameter->setValue(QVariant(false));
        inSet.parameter->refreshProperties();
        EXPECT_EQ(inSet.parameter->property(Role::DefaultValue).toString(), QString::fromLatin1(defaultText));
        EXPECT_TRUE(inSet.parameter->property(Role::CanBeDefaulted).toBool());
        EXPECT_EQ(inSet.parameter->displayValue(), QStringLiteral("KivoCommon.parameter.bool.off"));
        inSet.parameter->setValue(QVariant(true));
        EXPECT_EQ(inSet.parameter->displayValue(), QStringLiteral("KivoCommon.parameter.bool.on"));
        // The id is filled into the prefix: 99 gives "B 1:99, ".
        EXPECT_TRUE(inSet.parameter->debugString().startsWith(QStringLiteral("B 1:%1, ").arg(id)));
        EXPECT_TRUE(inSet.parameter->debugString().contains(QStringLiteral(": true")));
        // Lists both options with fixed words, not with the texts used for display, and regardless
        // of the current value.
        EXPECT_EQ(inSet.parameter->debugInfo(), QStringLiteral("Options:\n0: Off\n1: On"));
    }
}

// The texts of a metadata database that leaves some keys untranslated (the
// fixture untranslated.sql; the sample names everything): a key without any
// text reads as the key, a key without German reads in English, wherever
// the reader names a thing.
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <QLocale>
#include <QVariantHash>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Loads the small database once per test and shares it as qdx. The tests switch the process-wide
// default locale to German and leave it so; TearDown puts US English back even after a failed
// ASSERT, so later tests do not inherit German.
class TextFallbacks : public ::testing::Test
{
protected:
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    KivoTest::SmallQdx small{QString::fromUtf8(KivoTest::readFile(KivoTest::fixturePath(QStringLiteral("qdx/untranslated.sql"))))};
    // Bound to the object that small holds, so small has to be declared, and thereby constructed,
    // before this reference.
    KivoQDX& qdx = *small.qdx;
};

} // namespace

TEST_F(TextFallbacks, AKeyWithoutTextIsShownAsTheKeyInEveryLanguage)
{
    // German has two steps to fall through, its own text and the English one, before the key
    // itself is shown; English has one. Both must end at the same key.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        EXPECT_EQ(qdx.translate(QStringLiteral("kpcd.parameter.name.99")), QStringLiteral("kpcd.parameter.name.99"));
        EXPECT_EQ(qdx.parameterName(99), QStringLiteral("kpcd.parameter.name.99"));
        const Kivo::EnumItems items = qdx.enumItems(13);
        // Stops the test before items[1] is read from a list that is too short.
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[1].label, QStringLiteral("kpcd.enum.13.1"));
    }
}

TEST_F(TextFallbacks, AKeyWithoutGermanIsShownInEnglish)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(qdx.translate(QStringLiteral("kpcd.parameter.name.10")), QStringLiteral("Vorwärtsgeschwindigkeit"));
    EXPECT_EQ(qdx.translate(QStringLiteral("kpcd.parameter.name.13")), QStringLiteral("Control mode"));
    EXPECT_EQ(qdx.applicationDisplayName(22), QStringLiteral("Remote application (new)"));
    QVariantHash event;
    // One event mixes both cases: its name has a German text and its message has none, so the
    // fallback is decided for each text and not for the whole event.
    ASSERT_TRUE(qdx.eventDescription(1, 0, event));
    EXPECT_EQ(event.value(QStringLiteral("name")).toString(), QStringLiteral("Eingeschaltet"));
    EXPECT_EQ(event.value(QStringLiteral("msg")).toString(), QStringLiteral("The chair was switched on."));
}

TEST_F(TextFallbacks, DefinitionsReadInGermanFallBackPerText)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const Kivo::ParameterDefinitions german = qdx.parameterDefinitions();
    // Returns a copy, and a default-constructed definition when the id is absent. A missing id is
    // thus reported with its number and the comparisons that follow fail normally, without
    // dereferencing end().
    const auto find = [&german](uint32_t id) {
        const auto found =
            std::find_if(german.begin(), german.end(), [id](const Kivo::ParameterDefinition& d) { return d.id == id; });
        EXPECT_NE(found, german.end()) << id;
        return found == german.end() ? Kivo::ParameterDefinition() : *found;
    };
    const Kivo::ParameterDefinition forward = find(10);
    EXPECT_EQ(forward.name, QStringLiteral("Vorwärtsgeschwindigkeit"));
    EXPECT_EQ(forward.help, QStringLiteral("Highest speed forwards, in percent of the maximum.")); // no German
    EXPECT_EQ(forward.profileName, QStringLiteral("Fahrfunktion"));
    EXPECT_EQ(forward.sectionName, QStringLiteral("Speeds")); // no German
    EXPECT_EQ(find(99).name, QStringLiteral("kpcd.parameter.name.99")); // no text at all
    EXPECT_TRUE(find(99).help.isEmpty());                               // no help key
    const Kivo::ParameterDefinition mode = find(13);
    // Labels of one enumeration fall back separately too: item 0 has a text, while item 1 has none
    // and shows its key.
    ASSERT_EQ(mode.enumItems.size(), 2u);
    EXPECT_EQ(mode.enumItems[0].label, QStringLiteral("Standard"));
    EXPECT_EQ(mode.enumItems[1].label, QStringLiteral("kpcd.enum.13.1"));
}

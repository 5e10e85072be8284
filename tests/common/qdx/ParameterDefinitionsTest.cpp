/*
 * Checks how parameter definitions are read from the sample database and completed into a stored
 * and a derived list. The fixture reads both once for the whole suite, the stored one first
 * because the derived one is built from it, and its tests look definitions up by id and compare
 * fields. Tests that need other conditions, such as German texts or a missing unit text, use a
 * reader or a copy of their own. The last two tests do without the fixture and check small
 * classifying functions on literal input.
 */
#include "KivoCommon/qdx/DefinitionCompletion.h"
#include "KivoCommon/qdx/InputCodes.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/ParameterDefinitionCache.h"
#include "tests/support/SampleQdx.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using Kivo::ParameterDefinition;
using Kivo::ParameterDefinitions;
using Kivo::ScalarValue;

namespace {

// The tests of this suite share both lists, so a test must not change them. One that needs a
// changed definition copies the list first, as the joystick test does.
class Definitions : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The expected names and labels are English, and texts come in the language that is the
        // default when the database is read, so the locale is set before the reader is made.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        KivoQDX qdx(KivoTest::sampleQdxPath());
        stored = new ParameterDefinitions(qdx.parameterDefinitions());
        // The stored list has to exist by now: the builder makes definitions from it that need no
        // derived row, such as the joystick rotation from parameter 202. Both lists outlive the
        // reader, which is local to this function.
        derived = new ParameterDefinitions(
            buildDerivedParameterDefinitions(qdx.derivedParameterDefinitions(), *stored));
    }
    static void TearDownTestSuite()
    {
        delete stored;
        delete derived;
    }

    // An id can occur more than once, since a parameter has a definition for each section and page
    // it is on (id 30 has three). The pointers lead into the shared list and come in its order.
    static std::vector<const ParameterDefinition*> withId(uint32_t id)
    {
        std::vector<const ParameterDefinition*> found;
        for (const ParameterDefinition& d : *stored)
            if (d.id == id)
                found.push_back(&d);
        return found;
    }
    // Takes the first match in list order. A missing id throws, which GoogleTest reports as a
    // failure of the running test, so callers can use the reference without a check.
    static const ParameterDefinition& storedDefinition(uint32_t id)
    {
        const auto found = withId(id);
        if (found.empty())
            throw std::runtime_error("no stored definition " + std::to_string(id));
        return *found.front();
    }
    // Searches by virtualBaseId because derived definitions carry 0 in id. Null means that the
    // list has no definition for that id, which some tests expect.
    static const ParameterDefinition* derivedDefinition(uint32_t virtualBaseId)
    {
        for (const ParameterDefinition& d : *derived)
            if (d.virtualBaseId == virtualBaseId)
                return &d;
        return nullptr;
    }
    // Keeps the order of the items, so comparing the result with a literal list checks the order
    // as well as the values.
    static std::vector<uint32_t> values(const Kivo::EnumItems& items)
    {
        std::vector<uint32_t> result;
        for (const Kivo::EnumItem& item : items)
            result.push_back(item.value);
        return result;
    }

    static ParameterDefinitions* stored;
    static ParameterDefinitions* derived;
};

ParameterDefinitions* Definitions::stored = nullptr;
ParameterDefinitions* Definitions::derived = nullptr;

} // namespace

TEST_F(Definitions, StoredKindsFollowTheDataTypeTextByPrefix)
{
    struct Case
    {
        uint32_t id;
        Enums::Parameter_DataType dataType;
        Enums::ParamDisplayType displayType;
        ScalarValue minimum, maximum, defaultValue;
    };
    const ScalarValue none;
    // Raw Q15.16 words are the real value times 65536, so the maximum 100 of id 10 is 6553600 and
    // its default 50 is 3276800. Id 1110 has the same display type but integer data, so its
    // maximum 10 is the plain word 10.
    const Case cases[] = {
        {10, Enums::DataType_Q15_16, Enums::ParamDisplayType_Q15_16, ScalarValue::fromRaw(0),
         ScalarValue::fromRaw(100 << 16), ScalarValue::fromRaw(50 << 16)},
        // "Q15.16x": a default of 0.5 is raw 32768
        {12, Enums::DataType_Q15_16, Enums::ParamDisplayType_Q15_16, ScalarValue::fromDouble(0.1),
         ScalarValue::fromRaw(10 << 16), ScalarValue::fromRaw(32768)},
        // integers are raw words, not scaled
        {1110, Enums::DataType_Integer, Enums::ParamDisplayType_Q15_16, ScalarValue::fromRaw(0),
         ScalarValue::fromRaw(10), ScalarValue::fromRaw(7)},
        {98, Enums::DataType_Boolean, Enums::ParamDisplayType_Boolean, ScalarValue::fromRaw(0),
         ScalarValue::fromRaw(1), ScalarValue::fromRaw(0)},
        {209, Enums::DataType_Enum, Enums::ParamDisplayType_Enum, ScalarValue::fromRaw(0), ScalarValue::fromRaw(6),
         ScalarValue::fromRaw(0)},
        {0x800008, Enums::DataType_Blob, Enums::ParamDisplayType_Blob, none, none, none},
        // a 32-bit maximum arrives as its low word
        {1200, Enums::DataType_Blob, Enums::ParamDisplayType_Blob, ScalarValue::fromRaw(0), ScalarValue::fromRaw(-1),
         ScalarValue::fromRaw(5)},
        // a type the program does not know
        {1201, Enums::DataType_Q15_16, Enums::ParamDisplayType_Q15_16, none, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ParameterDefinition& d = storedDefinition(c.id);
        EXPECT_EQ(d.dataType, c.dataType);
        EXPECT_EQ(d.displayType, c.displayType);
        EXPECT_EQ(d.minimum, c.minimum);
        EXPECT_EQ(d.maximum, c.maximum);
        EXPECT_EQ(d.defaultValue, c.defaultValue);
        // Stored and derived definitions use different key fields: here id is set and
        // virtualBaseId is 0, while derived ones have id 0 and are found by virtualBaseId.
        EXPECT_FALSE(d.isVirtual);
        EXPECT_EQ(d.virtualBaseId, 0u);
    }
    EXPECT_TRUE(storedDefinition(98).units.isEmpty()); // booleans lose their unit text
    EXPECT_TRUE(storedDefinition(0x800008).blobDefault.isEmpty());
    // isEmpty is also true for a null value, so this second check is what tells an empty default
    // from a null one.
    EXPECT_FALSE(storedDefinition(0x800008).blobDefault.isNull());
    EXPECT_TRUE(withId(100000).empty()); // derived rows never become stored definitions
}

TEST_F(Definitions, RowFieldsAreReadWithNullsAsZero)
{
    const ParameterDefinition& forward = storedDefinition(10);
    EXPECT_EQ(forward.name, QStringLiteral("Forward speed"));
    EXPECT_EQ(forward.units, QStringLiteral("%"));
    EXPECT_EQ(forward.help, QStringLiteral("Highest speed forwards, in percent of the maximum."));
    EXPECT_EQ(forward.editableAccessLevel, 16);
    EXPECT_EQ(forward.visibleAccessLevel, 0);
    EXPECT_TRUE(forward.profiled);
    EXPECT_TRUE(forward.liveUpdatable);
    EXPECT_EQ(forward.sectionId, 1u);
    EXPECT_EQ(forward.sectionName, QStringLiteral("Speeds"));
    EXPECT_EQ(forward.profileId, 455241u);
    EXPECT_EQ(forward.profileName, QStringLiteral("Drive function"));
    EXPECT_EQ(forward.profileSortOrder, 3);

    const ParameterDefinition& sleep = storedDefinition(20);
    EXPECT_EQ(sleep.resolution, 0.0); // NULL, not the record default 1.0
    EXPECT_EQ(sleep.scaler, 0.0);
    EXPECT_EQ(sleep.editableAccessLevel, 32);
    EXPECT_EQ(sleep.visibleAccessLevel, 16);

    EXPECT_EQ(storedDefinition(11).constraintMax, 10u);
    EXPECT_EQ(storedDefinition(21).constraintMin, 999u);
    EXPECT_EQ(storedDefinition(21).editableAccessLevel, 64);
    EXPECT_EQ(storedDefinition(31).scaler, 0.1);
    EXPECT_EQ(storedDefinition(31).offset, -40.0);
    // 100075 is itself the id of a derived definition, the one of type Advanced in
    // DerivedKindsComeFromTheirIds.
    EXPECT_EQ(storedDefinition(160).advancedParamID, 100075u);
}

TEST_F(Definitions, ParameterInTwoSectionsHasTwoDefinitionsAndLookupTakesTheFirst)
{
    const auto both = withId(30);
    ASSERT_EQ(both.size(), 3u); // section 1, and section 3 on two pages
    std::vector<uint32_t> sections;
    for (const ParameterDefinition* d : both)
        sections.push_back(d->sectionId);
    // The test fixes which sections occur, not their order in the list, so they are sorted first.
    // Duplicates stay, which gives 1, 3, 3 rather than 1, 3.
    std::sort(sections.begin(), sections.end());
    EXPECT_EQ(sections, (std::vector<uint32_t>{1, 3, 3}));

    // The three definitions share the id, so section and profile have to show which one was
    // returned. This first one comes from the fixture's list and the lookup uses a separate read,
    // so the test also relies on both reads giving the same order.
    const auto first = std::find_if(stored->begin(), stored->end(), [](const ParameterDefinition& d) { return d.id == 30; });
    ParameterDefinition found;
    found.id = 12345;
    // findParameterDefinition reads the process-wide list of the sample.
    KivoTest::sampleQdx();
    ASSERT_TRUE(findParameterDefinition(30, found));
    EXPECT_EQ(found.sectionId, first->sectionId);
    EXPECT_EQ(found.profileId, first->profileId);
    ParameterDefinition untouched;
    untouched.name = QStringLiteral("keep");
    // A failed lookup must leave the output argument alone; the preset name would show an
    // overwrite.
    EXPECT_FALSE(findParameterDefinition(999999, untouched));
    EXPECT_EQ(untouched.name, QStringLiteral("keep"));
}

TEST_F(Definitions, EnumItemsGetTheirIconsWhereATableHasThem)
{
    const ParameterDefinition& seating = storedDefinition(744);
    ASSERT_EQ(seating.enumItems.size(), 24u);
    EXPECT_EQ(seating.enumItems.front().icon, QStringLiteral("icon-seating-tilt-light-pc"));
    EXPECT_EQ(seating.enumItems.back().value, 255u);
    EXPECT_EQ(seating.enumItems.back().icon, QStringLiteral("icon-seating-none-light-pc"));

    const ParameterDefinition& function = storedDefinition(1100);
    // Fixes count and order before items are addressed by index. Value 0 gets the same icon as the
    // first item of 744, while value 30 has none and must stay in the list with an empty icon
    // text.
    ASSERT_EQ(values(function.enumItems), (std::vector<uint32_t>{0, 3, 30}));
    EXPECT_EQ(function.enumItems[0].icon, QStringLiteral("icon-seating-tilt-light-pc"));
    EXPECT_EQ(function.enumItems[1].icon, QStringLiteral("icon-seating-leftleg-light-pc"));
    EXPECT_TRUE(function.enumItems[2].icon.isEmpty());

    const ParameterDefinition& utility = storedDefinition(402);
    ASSERT_EQ(utility.enumItems.size(), 44u);
    EXPECT_TRUE(utility.enumItems[0].icon.isEmpty());
    EXPECT_EQ(utility.enumItems[9].icon, QStringLiteral("i-util-arrow-left"));
    EXPECT_EQ(utility.enumItems[43].icon, QStringLiteral("i-util-minus"));
    for (const Kivo::EnumItem& item : storedDefinition(401).enumItems) // odd ids have no icons
        EXPECT_TRUE(item.icon.isEmpty());
}

TEST_F(Definitions, DerivedKindsComeFromTheirIds)
{
    struct Case
    {
        uint32_t id;
        Enums::Parameter_DataType dataType;
        Enums::ParamDisplayType displayType;
        bool exempt;
    };
    // The data type does not settle the exempt flag: 100041, 100106 and 100077 are all
    // NewRuleCell, yet 100077 is not exempt. Integer kinds such as 100123 share the Q15.16 display
    // type, so the data type is needed to read their values.
    const Case cases[] = {
        {100000, Enums::DataType_Bool_ProfilesAndFunctionsFlag, Enums::ParamDisplayType_Boolean, false},
        {100013, Enums::DataType_Enum_FunctionPrimaryInput, Enums::ParamDisplayType_Enum, false},
        {100020, Enums::DataType_Enum_NewUtilityQuadrantMode, Enums::ParamDisplayType_Enum, false},
        {100035, Enums::DataType_Enum_NewUtilityQuadrantOutput, Enums::ParamDisplayType_Enum, false},
        {100036, Enums::DataType_ControlIOInputType, Enums::ParamDisplayType_Enum, true},
        {100040, Enums::DataType_ControlIOInputTypeNormallyClosed, Enums::ParamDisplayType_Boolean, true},
        {100041, Enums::DataType_NewRuleCell, Enums::ParamDisplayType_NewRuleCell, true},
        {100106, Enums::DataType_NewRuleCell, Enums::ParamDisplayType_NewRuleCell, true},
        {100077, Enums::DataType_NewRuleCell, Enums::ParamDisplayType_NewRuleCell, false},
        {100074, Enums::DataType_ControlIOInputTypeStopDrivingAndSeating, Enums::ParamDisplayType_Enum, true},
        {100075, Enums::DataType_Advanced, Enums::ParamDisplayType_Advanced, true},
        {100086, Enums::DataType_Q1516_SeatingSpeed, Enums::ParamDisplayType_Q15_16, false},
        {100091, Enums::DataType_Enum_AudibleCueIdentifier, Enums::ParamDisplayType_Enum, false},
        {100123, Enums::DataType_Integer_DerivedPositionSequenceOrder, Enums::ParamDisplayType_Q15_16, false},
        {100131, Enums::DataType_Integer_PositionAngleTarget, Enums::ParamDisplayType_Q15_16, false},
        {100163, Enums::DataType_Integer_PositionLinearTarget, Enums::ParamDisplayType_Q15_16, false},
        {100171, Enums::DataType_Enum_PositionSwitchTarget, Enums::ParamDisplayType_Enum, false},
        {100200, Enums::DataType_Enum_ActuatorAppliedLimits, Enums::ParamDisplayType_Enum, false},
        {100203, Enums::DataType_Q1516_ActuatorAngleLimit, Enums::ParamDisplayType_Q15_16, false},
        {100204, Enums::DataType_Q1516_ActuatorLinearLimit, Enums::ParamDisplayType_Q15_16, false},
        {4190574, Enums::DataType_Q15_16, Enums::ParamDisplayType_Q15_16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ParameterDefinition* d = derivedDefinition(c.id);
        // Has to be an ASSERT, since d is dereferenced below; a missing definition ends the whole
        // test, not just this round.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dataType, c.dataType);
        EXPECT_EQ(d->displayType, c.displayType);
        EXPECT_EQ(d->wellFormednessExempt, c.exempt);
        EXPECT_TRUE(d->isVirtual);
        EXPECT_EQ(d->id, 0u);
    }
    // These ids yield no definition at all. For 100095 the row does exist and is marked as
    // derived, as DerivedTestReadsTheDataTypeText checks, so it is left out while the list is
    // made.
    for (uint32_t dropped : {100095u, 100092u, 100110u, 100184u})
        EXPECT_EQ(derivedDefinition(dropped), nullptr) << dropped;
}

TEST_F(Definitions, DerivedLimitsAsRawWordsOrRealsByKind)
{
    const ParameterDefinition* speed = derivedDefinition(100086);
    ASSERT_NE(speed, nullptr);
    // The speed is Q15.16, so 100 is the raw word 6553600. The position target further down is an
    // integer, and its limits are the unscaled words -90 and 90.
    EXPECT_EQ(speed->maximum, ScalarValue::fromRaw(100 << 16));
    EXPECT_EQ(speed->defaultValue, ScalarValue::fromRaw(50 << 16));
    const ParameterDefinition* angle = derivedDefinition(4190554);
    ASSERT_NE(angle, nullptr);
    // Gives -2949120. It is a product because shifting a negative number left is undefined before
    // C++20.
    EXPECT_EQ(angle->minimum, ScalarValue::fromRaw(-45 * 65536));
    const ParameterDefinition* target = derivedDefinition(100131);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->minimum, ScalarValue::fromRaw(-90));
    EXPECT_EQ(target->maximum, ScalarValue::fromRaw(90));
    const ParameterDefinition* advanced = derivedDefinition(100075);
    ASSERT_NE(advanced, nullptr);
    EXPECT_EQ(advanced->maximum, ScalarValue::fromRaw(1));
    EXPECT_EQ(advanced->sortOrder, 0);
    EXPECT_EQ(derivedDefinition(100036)->sortOrder, 0);
    // 100036 and the advanced definition sort at 0, but 100037 must have a non-zero order, so the
    // zero is not simply the value of all derived definitions.
    EXPECT_NE(derivedDefinition(100037)->sortOrder, 0);
    const ParameterDefinition* applied = derivedDefinition(100200);
    EXPECT_TRUE(applied->minimum.isNull());
    EXPECT_TRUE(applied->maximum.isNull());
    EXPECT_EQ(applied->defaultValue, ScalarValue::fromRaw(1));
    EXPECT_TRUE(derivedDefinition(100041)->defaultValue.isNull());
}

TEST_F(Definitions, PrimaryInputOptionsAreMergedAndTheAbsorbedDefinitionsGo)
{
    const ParameterDefinition* first = derivedDefinition(100004);
    ASSERT_NE(first, nullptr);
    // The order counts: 2, 5, 1, 3 is not ascending, so sorting the merged options would fail
    // here. Value 1 is in both lists, so an option may belong to more than one definition.
    EXPECT_EQ(values(first->enumItems), (std::vector<uint32_t>{2, 5, 1, 3}));
    const ParameterDefinition* second = derivedDefinition(100005);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(values(second->enumItems), (std::vector<uint32_t>{1, 4, 6}));
    EXPECT_EQ(derivedDefinition(100008), nullptr);
    EXPECT_EQ(derivedDefinition(100009), nullptr);
}

TEST_F(Definitions, JoystickRotationAngleIsBuiltFromParameter202)
{
    const ParameterDefinition* rotation = derivedDefinition(1);
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->dataType, Enums::DataType_Enum_JoystickRotationAngle);
    EXPECT_EQ(rotation->displayType, Enums::ParamDisplayType_Enum);
    EXPECT_EQ(rotation->sourceParameterIds, std::vector<uint32_t>{202});
    // The unit text has moved into the labels, so the definition itself has none.
    EXPECT_TRUE(rotation->units.isEmpty());
    EXPECT_EQ(rotation->resolution, 0.0);
    EXPECT_EQ(rotation->name, QStringLiteral("Joystick rotation"));
    const QStringList expected = {QStringLiteral("0°"), QStringLiteral("90°"), QStringLiteral("180°"),
                                  QStringLiteral("270°")};
    ASSERT_EQ(rotation->enumItems.size(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        const Kivo::EnumItem& item = rotation->enumItems[i];
        // The value is the index and not the angle: value 3 is labelled 270°, which is 3 times 90.
        EXPECT_EQ(item.value, i);
        EXPECT_EQ(item.label, expected.at(int(i)));
        EXPECT_EQ(item.accessLevel, 16);
        EXPECT_TRUE(item.exemptFromNapiFilter);
        ASSERT_EQ(item.napis.size(), 1u);
        EXPECT_EQ(item.napis.front(), KivoComms::Blobs::NapiData{});
    }
    // Without a unit text the labels are the bare numbers.
    ParameterDefinitions plain = *stored;
    for (ParameterDefinition& d : plain)
        if (d.id == 202)
            d.units.clear();
    // With no derived rows given, the list still gets the definitions made in code, and the
    // rotation one comes first. Its last label is again 3 times 90, now without a unit.
    const ParameterDefinitions rebuilt = buildDerivedParameterDefinitions({}, plain);
    ASSERT_FALSE(rebuilt.empty());
    EXPECT_EQ(rebuilt.front().enumItems.back().label, QStringLiteral("270"));
}

TEST_F(Definitions, InputPortModeIsParameter160AsVirtual2)
{
    const ParameterDefinition* mode = derivedDefinition(2);
    ASSERT_NE(mode, nullptr);
    const ParameterDefinition& source = storedDefinition(160);
    EXPECT_EQ(mode->dataType, Enums::DataType_Enum_InputPortMode);
    // Pins the numeric value, so a reordered enum is noticed here even though the comparison by
    // name would still pass.
    EXPECT_EQ(int(mode->dataType), 9);
    EXPECT_EQ(mode->displayType, source.displayType);
    EXPECT_EQ(mode->maximum, source.maximum);
    EXPECT_EQ(values(mode->enumItems), values(source.enumItems));
    EXPECT_TRUE(mode->isVirtual);
    EXPECT_EQ(mode->id, 0u);
    // Without the stored definitions neither code-built definition appears.
    EXPECT_TRUE(buildDerivedParameterDefinitions({}, {}).empty());
}

TEST_F(Definitions, ProcessWideListsMatchAFreshRead)
{
    KivoTest::sampleQdx();
    EXPECT_EQ(parameterDefinitionCache().size(), stored->size());
    EXPECT_EQ(derivedParameterDefinitionCache().size(), derived->size());
    // The same address twice shows that the call hands out one lasting list rather than a new one
    // each time.
    EXPECT_EQ(&parameterDefinitionCache(), &parameterDefinitionCache());
}

TEST_F(Definitions, ListsCarryTheSameItemsAsTheSingleLookupsAndOnePassGivesBothLists)
{
    KivoQDX qdx(KivoTest::sampleQdxPath());
    for (const ParameterDefinition& d : *stored) {
        SCOPED_TRACE(d.id);
        const Kivo::EnumItems single = qdx.enumItems(int(d.id));
        ASSERT_EQ(d.enumItems.size(), single.size());
        for (size_t i = 0; i < single.size(); ++i) {
            EXPECT_EQ(d.enumItems[i].value, single[i].value);
            EXPECT_EQ(d.enumItems[i].label, single[i].label);
            EXPECT_EQ(d.enumItems[i].accessLevel, single[i].accessLevel);
            EXPECT_EQ(d.enumItems[i].napis, single[i].napis);
        }
        EXPECT_EQ(d.name, qdx.parameterName(int(d.id)));
    }
    const KivoQDX::StoredAndDerived both = qdx.storedAndDerivedParameterDefinitions();
    ASSERT_EQ(both.stored.size(), stored->size());
    // Compared with the rows as read and not with the shared derived list, because that one has
    // been completed: code-built definitions were added and absorbed ones removed, so its size can
    // differ.
    EXPECT_EQ(both.derived.size(), qdx.derivedParameterDefinitions().size());
    for (size_t i = 0; i < both.stored.size(); ++i) {
        EXPECT_EQ(both.stored[i].id, (*stored)[i].id);
        // The id alone would not tell apart the definitions of a parameter in several sections, so
        // the section is compared to check the order too.
        EXPECT_EQ(both.stored[i].sectionId, (*stored)[i].sectionId);
        EXPECT_EQ(both.stored[i].help, (*stored)[i].help);
    }
}

TEST_F(Definitions, TextsAreInTheLanguageOfTheRead)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    KivoQDX qdx(KivoTest::sampleQdxPath());
    const ParameterDefinitions german = qdx.parameterDefinitions();
    // The default locale is shared by the whole process. It is put back right after the read, so
    // that later tests that open a reader get English again; the German texts are already in the
    // list.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Returns a copy of the first match and does not test for the end of the list, so the id must
    // be one the sample has.
    const auto find = [&german](uint32_t id) {
        return *std::find_if(german.begin(), german.end(), [id](const ParameterDefinition& d) { return d.id == id; });
    };
    const ParameterDefinition forward = find(10);
    EXPECT_EQ(forward.name, QStringLiteral("Vorwärtsgeschwindigkeit"));
    EXPECT_EQ(forward.help, QStringLiteral("Höchste Geschwindigkeit vorwärts, in Prozent."));
    EXPECT_EQ(forward.sectionName, QStringLiteral("Geschwindigkeiten"));
    EXPECT_EQ(forward.profileName, QStringLiteral("Fahrfunktion"));
    EXPECT_EQ(find(11).help, QStringLiteral("Höchste Geschwindigkeit rückwärts, in Prozent."));
    EXPECT_TRUE(find(21).help.isEmpty());                               // NULL key
    const ParameterDefinition units = find(209);
    EXPECT_EQ(units.enumItems.at(0).label, QStringLiteral("Metrisch"));
    EXPECT_EQ(units.enumItems.at(2).label, QStringLiteral("Prozent"));
}

TEST_F(Definitions, DerivedTestReadsTheDataTypeText)
{
    KivoQDX qdx(KivoTest::sampleQdxPath());
    EXPECT_TRUE(qdx.isDerivedParameter(100000));
    // True even though the derived list has no definition for 100095: the answer depends on the
    // row, not on the finished list.
    EXPECT_TRUE(qdx.isDerivedParameter(100095));
    EXPECT_FALSE(qdx.isDerivedParameter(10));
    EXPECT_FALSE(qdx.isDerivedParameter(999999));
}

TEST(InputCodes, SortedByTheirLowByte)
{
    // 0x10C has the low byte 0x0C, which is 12, and 0x206 has 6, so the higher byte is ignored.
    // 0x100 has the low byte 0 and falls in neither group, as do 0 and 16.
    for (int code : {6, 8, 12, 13, 0x10C, 0x206})
        EXPECT_TRUE(isCode6_8_12_13(code)) << code;
    for (int code : {0, 1, 7, 14, 16, 0x100})
        EXPECT_FALSE(isCode6_8_12_13(code)) << code;
    for (int code : {1, 5, 7, 9, 11, 14, 15, 0x10F})
        EXPECT_TRUE(isCode1To15Other(code)) << code;
    for (int code : {0, 6, 8, 12, 13, 16, 0x100})
        EXPECT_FALSE(isCode1To15Other(code)) << code;
}

TEST(DefinitionCompletion, RowsSplitOnTheExactDerivedText)
{
    const QVariantHash derived{{QStringLiteral("dataType"), QStringLiteral("Derived")}};
    const QVariantHash lower{{QStringLiteral("dataType"), QStringLiteral("derived")}};
    // The split is by exact text with stored as the fallback: lower-case "derived" and a row
    // without any dataType both count as stored.
    EXPECT_TRUE(isDerivedDefinitionRow(derived));
    EXPECT_FALSE(isStoredDefinitionRow(derived));
    EXPECT_TRUE(isStoredDefinitionRow(lower));
    EXPECT_TRUE(isStoredDefinitionRow(QVariantHash()));
}

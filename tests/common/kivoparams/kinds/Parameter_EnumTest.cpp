/*
 * Checks how an enum parameter narrows its items down to those a user can pick, and how its value,
 * validity and display follow from that. A definition's items pass through an optional hook, the
 * NAPIs of the chair and the user's access level; the results are read through the AllEnumItems
 * and SelectableEnumItems roles and supportedItems. useChair sets up the chair's table and links
 * it to the definition, and the tests then set values, change the level or swap hooks and refresh.
 * The access level and the provider resolver are shared by the whole process, so tests that touch
 * them use the fixture that resets both.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/items/EnumItemProviders.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/qdx/QdxTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using Kivo::EnumItem;
using Kivo::EnumItems;
using Kivo::EnumItemsProvider;
using Kivo::Parameter_Enum;
using Kivo::ParameterPropertyRole;
using Kivo::ScalarValue;
using Kivo::Validity;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;
using KivoTest::ChangeSpy;
using KivoTest::sampleDefinition;
using EnumInSet = KivoTest::InSet<Parameter_Enum>;
using KivoTest::napi;

namespace {

std::vector<uint32_t> values(const EnumItems& items)
{
    std::vector<uint32_t> out;
    for (const EnumItem& item : items)
        out.push_back(item.value);
    return out;
}

// A property that does not hold EnumItems comes out as an empty list, since QVariant::value falls
// back to a default-constructed one.
std::vector<uint32_t> roleValues(const Kivo::Parameter& parameter, ParameterPropertyRole role)
{
    return values(parameter.property(role).value<EnumItems>());
}

// The chair's table of the set, and the NAPIs (from the sample: NAPI 1 in
// versions 1 and 3) that carry the parameter's definition.
void useChair(EnumInSet& p, std::vector<std::vector<NapiData>> vectors,
              std::vector<NapiData> required = {napi(1, 1), napi(1, 3)})
{
    // Replaces the table of this set, so a second call on the same parameter changes the chair.
    // The NAPI records, by contrast, are appended and would add up.
    p.set->table.version = 1;
    p.set->table.vectors = std::move(vectors);
    for (const NapiData& entry : required) {
        // The link is made in both directions: the record lists the definition and the definition
        // lists the record, and the store holds the record as well.
        auto record = std::make_shared<Kivo::Store::Napi>();
        record->store = &p.set->store();
        record->napi = entry;
        record->metaParameters.push_back(p.parameter->metaParameter());
        p.set->store().napis.push_back(record);
        p.parameter->metaParameter()->napis.push_back(record);
    }
    // Comes last, so that the item lists are taken with the table and all the links in place.
    p.parameter->refreshProperties();
}

// The user's level for one test.
class Parameter_EnumForUser : public ::testing::Test
{
protected:
    // Runs after a failed assertion too. A level left behind would change what later tests can
    // select, and resolvers set here capture local variables by reference, which are gone once the
    // test body ends.
    void TearDown() override
    {
        AccessLevels::instance()->clearKeyAccessLevel();
        Kivo::setEnumItemsProviderResolver({});
    }
    static void userLevel(int level) { AccessLevels::instance()->setKeyAccessLevel(level); }
};

} // namespace

TEST(Parameter_Enum, WithoutSetOrHookEveryItemShowsAndNothingIsKnown)
{
    // There is neither a store nor a set behind this definition, so there is no chair to filter
    // by.
    auto meta = std::make_shared<Kivo::Store::MetaParameter>(nullptr, sampleDefinition(209));
    auto parameter = std::make_shared<Parameter_Enum>(meta);
    parameter->setPrefix(1);
    const std::vector<uint32_t> all{0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(roleValues(*parameter, ParameterPropertyRole::AllEnumItems), all);
    EXPECT_EQ(roleValues(*parameter, ParameterPropertyRole::SelectableEnumItems), all);
    EXPECT_TRUE(parameter->supportedItems().empty());
    // Value 0 is in both lists above, yet it is not known: that is asked of the supported items,
    // and without a set there are none.
    EXPECT_FALSE(parameter->isKnownValue(0));
    EXPECT_EQ(parameter->validate(nullptr), Validity::Orphan);
}

TEST(Parameter_Enum, ItemsTheChairLacksLeaveOnceTheSetIsAlive)
{
    // 13: value 0 in NAPI 1.1 and 1.3, 1 only in 1.1, 2 only in 1.3, 3 in none.
    EnumInSet p(sampleDefinition(13));
    useChair(p, {{napi(1, 3)}});
    EXPECT_EQ(values(p.parameter->supportedItems()), (std::vector<uint32_t>{0, 2}));
    // The shown list is not filtered: it keeps 1 and 3, which this chair does not support, so
    // positions in it do not depend on the chair.
    EXPECT_EQ(roleValues(*p.parameter, ParameterPropertyRole::AllEnumItems), (std::vector<uint32_t>{0, 1, 2, 3}));

    // Both versions in the table, and the definition requires both: only the
    // item listing both stays.
    EnumInSet both(sampleDefinition(13));
    useChair(both, {{napi(1, 1)}, {napi(1, 3)}});
    EXPECT_EQ(values(both.parameter->supportedItems()), (std::vector<uint32_t>{0}));
}

TEST_F(Parameter_EnumForUser, AtTheEditableLevelHigherItemsAreShownButNotSelectable)
{
    // 209 on a 1.3 chair supports 0 (any), 2 (Dealer), 3 (OEM), 4 (HVR Engineering).
    userLevel(Enums::AccessLevel_Dealer);
    EnumInSet p(sampleDefinition(209));
    useChair(p, {{napi(1, 3)}});
    EXPECT_EQ(values(p.parameter->supportedItems()), (std::vector<uint32_t>{0, 2, 3, 4}));
    // Two filters have worked here: the chair removed 1, 5 and 6, and the dealer's level removed 3
    // and 4.
    EXPECT_EQ(roleValues(*p.parameter, ParameterPropertyRole::SelectableEnumItems), (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(roleValues(*p.parameter, ParameterPropertyRole::AllEnumItems),
              (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6}));

    // Below the editable level every supported item stays.
    userLevel(Enums::AccessLevel_Factory);
    // The level is applied while the properties are taken, so they are taken again after the
    // change.
    p.parameter->refreshProperties();
    EXPECT_EQ(roleValues(*p.parameter, ParameterPropertyRole::SelectableEnumItems),
              (std::vector<uint32_t>{0, 2, 3, 4}));
}

TEST_F(Parameter_EnumForUser, AKnownValueThatIsNotSelectableStaysValidAndReadOnly)
{
    userLevel(Enums::AccessLevel_Dealer);
    EnumInSet p(sampleDefinition(209));
    useChair(p, {{napi(1, 3)}});
    p.parameter->setValue(3); // OEM only
    EXPECT_EQ(p.parameter->validity(), Validity::OutOfRange);
    // The two answers differ on purpose: validity() goes by what the user can choose, validate()
    // by what the chair supports. A null argument does not mean an orphan here, as it does for the
    // parameter without a set above.
    EXPECT_EQ(p.parameter->validate(nullptr), Validity::Valid);
    EXPECT_TRUE(p.parameter->property(ParameterPropertyRole::ReadOnly).toBool());
    // Shown at its place, but its text is empty: it cannot be chosen.
    EXPECT_EQ(p.parameter->property(ParameterPropertyRole::DisplayValue), QVariant(3));
    EXPECT_EQ(p.parameter->displayValue(), QString());

    // Value 6 is in the shown list but not in the supported one, so here both ways of asking
    // reject it.
    p.parameter->setValue(6); // supported by no NAPI: unknown
    EXPECT_EQ(p.parameter->validate(nullptr), Validity::OutOfRange);
}

TEST_F(Parameter_EnumForUser, DisplayValueIsThePositionInTheShownList)
{
    userLevel(Enums::AccessLevel_Dealer);
    EnumInSet p(sampleDefinition(209));
    useChair(p, {{napi(1, 3)}});
    p.parameter->setValue(2);
    EXPECT_EQ(p.parameter->validity(), Validity::Valid);
    // Counted in the unfiltered list 0 to 6, where value 2 has position 2. In the selectable list
    // {0, 2} it would be at position 1.
    EXPECT_EQ(p.parameter->property(ParameterPropertyRole::DisplayValue), QVariant(2));
    EXPECT_EQ(p.parameter->displayValue(), QStringLiteral("Percent"));
    EXPECT_EQ(p.parameter->currentItem()->label, QStringLiteral("Percent"));

    // A value in no list: position -1, no icon, no text.
    p.parameter->setValue(40);
    EXPECT_EQ(p.parameter->validity(), Validity::OutOfRange);
    EXPECT_EQ(p.parameter->property(ParameterPropertyRole::DisplayValue), QVariant(-1));
    EXPECT_EQ(p.parameter->property(ParameterPropertyRole::IconSource), QVariant(QString()));
    EXPECT_EQ(p.parameter->displayValue(), QString());
    EXPECT_EQ(p.parameter->currentItem(), nullptr);
    // The text helper takes a null item, which is what currentItem() returns for a value found in
    // no list.
    EXPECT_EQ(Kivo::enumDisplayText(nullptr), QString());
}

TEST(Parameter_Enum, AHookItemAfterTheLastSharedOneIsSelectableButNotShown)
{
    EnumInSet p(sampleDefinition(209));
    p.parameter->setEnumItemsHook([](const Parameter_Enum*, const std::weak_ptr<Kivo::ParameterSet_ParameterInterface>&,
                                     const EnumItems& all) {
        EnumItems items{all.at(1)};
        EnumItem extra;
        extra.value = 99;
        extra.label = QStringLiteral("Added");
        // The added item names no NAPI, and items that no NAPI supports are filtered out, as value
        // 3 of definition 13 is above. The flag lets it through.
        extra.exemptFromNapiFilter = true;
        items.push_back(extra);
        return items;
    });
    // The chair has version 1 because item 1, which the hook returns, is not supported on version
    // 3.
    useChair(p, {{napi(1, 1)}}, {napi(1, 1)});
    EXPECT_EQ(roleValues(*p.parameter, ParameterPropertyRole::SelectableEnumItems), (std::vector<uint32_t>{1, 99}));
    EXPECT_EQ(roleValues(*p.parameter, ParameterPropertyRole::AllEnumItems),
              (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6}));
    p.parameter->setValue(99);
    EXPECT_EQ(p.parameter->validity(), Validity::Valid);
    // Position -1 does not mean invalid: the value can be selected and is valid, but it has no
    // place in the shown list.
    EXPECT_EQ(p.parameter->property(ParameterPropertyRole::DisplayValue), QVariant(-1));
}

// Parameters whose hooks give the same items share one list: after a
// change of language each must show its own new labels, and the old ones
// again after the change back.
TEST(Parameter_Enum, HookLabelsFollowALanguageChangeInParametersThatSharedTheirList)
{
    // The hook holds a reference to this variable, so an assignment further down changes the
    // labels it gives on its next run.
    QString language = QStringLiteral("en");
    const auto hook = [&language](const Parameter_Enum*, const std::weak_ptr<Kivo::ParameterSet_ParameterInterface>&,
                                  const EnumItems& all) {
        // Copies of the definition's items. The prefix is put on the copies, so the second round
        // gives "de:" plus the plain label and not "de:en:" plus the label.
        EnumItems items{all.at(1), all.at(2)};
        for (EnumItem& item : items) {
            item.label = language + QLatin1Char(':') + item.label;
            // Keeps both items whatever the chair supports, so that nothing but the labels varies.
            item.exemptFromNapiFilter = true;
        }
        return items;
    };
    EnumInSet p(sampleDefinition(209));
    EnumInSet q(sampleDefinition(209));
    for (EnumInSet* each : {&p, &q}) {
        each->parameter->setEnumItemsHook(hook);
        useChair(*each, {{napi(1, 1)}}, {napi(1, 1)});
        each->parameter->setValue(2);
    }
    // Taken from the definition's own items, which the hook does not alter, and used as the base
    // for the expected labels.
    const QString plain = p.parameter->allItems().at(2).label;
    // Going back to "en" in the third round would reveal labels of "de" that were kept in a shared
    // list.
    for (const char* name : {"en", "de", "en"}) {
        SCOPED_TRACE(name);
        language = QString::fromLatin1(name);
        for (EnumInSet* each : {&p, &q}) {
            // Both parameters are refreshed under the same language, p first. If q simply reused
            // an old shared list, it would show the labels of the round before.
            each->parameter->refreshProperties();
            const EnumItems selectable =
                each->parameter->property(ParameterPropertyRole::SelectableEnumItems).value<EnumItems>();
            ASSERT_EQ(values(selectable), (std::vector<uint32_t>{1, 2}));
            EXPECT_EQ(selectable.at(1).label, language + QLatin1Char(':') + plain);
            EXPECT_EQ(each->parameter->displayValue(), language + QLatin1Char(':') + plain);
        }
    }
}

TEST(Parameter_Enum, OnlyIntsAndScalarValuesSetAValue)
{
    EnumInSet p(sampleDefinition(209));
    p.parameter->setValue(0);
    ASSERT_EQ(p.parameter->wordValue(), ScalarValue::fromRaw(0));
    ChangeSpy spy(*p.parameter);
    // The unsigned 2 and the text "2" name an item that exists, so they are refused for their type
    // and not for their value. The null ScalarValue has the right type but holds nothing.
    const std::vector<QVariant> declined = {QVariant(2u), QVariant(QStringLiteral("2")), QVariant(true),
                                            QVariant::fromValue(ScalarValue())};
    for (const QVariant& value : declined) {
        SCOPED_TRACE(value.typeName());
        p.parameter->setValue(value);
        EXPECT_EQ(p.parameter->wordValue(), ScalarValue::fromRaw(0));
    }
    // A declined value must also go unannounced; the spy has listened since the value was 0.
    EXPECT_FALSE(spy.anyHas(ParameterPropertyRole::ValueRevision));

    p.parameter->setValue(QVariant::fromValue(ScalarValue::fromRaw(1)));
    EXPECT_EQ(p.parameter->wordValue(), ScalarValue::fromRaw(1));
    // The value is 1 at this point, so the return to the default 0 can be seen.
    p.parameter->setToDefault();
    EXPECT_EQ(p.parameter->wordValue(), ScalarValue::fromRaw(0));
}

TEST_F(Parameter_EnumForUser, DefaultTextAndWhetherTheDefaultCanBeChosen)
{
    userLevel(Enums::AccessLevel_Dealer);
    EnumInSet p(sampleDefinition(209));
    EXPECT_EQ(p.parameter->property(ParameterPropertyRole::DefaultValue), QVariant(QStringLiteral("Metric")));
    EXPECT_EQ(p.parameter->property(ParameterPropertyRole::CanBeDefaulted), QVariant(true));

    // A default only an OEM may choose.
    Kivo::ParameterDefinition oemDefault = sampleDefinition(209);
    // Changes a copy of the definition, so other tests still get the default "Metric".
    oemDefault.defaultValue = ScalarValue::fromRaw(3);
    EnumInSet q(oemDefault);
    // This chair supports value 3, so the level alone keeps the dealer from choosing it. The text
    // of the default is shown nevertheless.
    useChair(q, {{napi(1, 3)}});
    EXPECT_EQ(q.parameter->property(ParameterPropertyRole::DefaultValue), QVariant(QStringLiteral("Steps")));
    EXPECT_EQ(q.parameter->property(ParameterPropertyRole::CanBeDefaulted), QVariant(false));
}

TEST(Parameter_Enum, AnUnchangedParameterEmitsNothing)
{
    EnumInSet p(sampleDefinition(209));
    useChair(p, {{napi(1, 3)}});
    // Attached after useChair, whose own refresh would otherwise be counted.
    ChangeSpy spy(*p.parameter);
    p.parameter->refreshProperties();
    EXPECT_EQ(spy.count(), 0);
    p.parameter->setValue(2);
    // One signal carries all the changes of one setValue. It names just the roles that changed,
    // and the two item lists stay out because choosing a value does not alter them.
    ASSERT_EQ(spy.count(), 1);
    const Kivo::ParameterProperties changes = spy.last();
    EXPECT_TRUE(changes.count(ParameterPropertyRole::DisplayValue));
    EXPECT_FALSE(changes.count(ParameterPropertyRole::AllEnumItems));
    EXPECT_FALSE(changes.count(ParameterPropertyRole::SelectableEnumItems));
}

TEST_F(Parameter_EnumForUser, DebugTexts)
{
    EnumInSet p(sampleDefinition(164)); // options stored as 2, 1, 0
    useChair(p, {{napi(7, 5)}}, {napi(7, 5)});
    p.parameter->setValue(1);
    // The options keep their stored order 2, 1, 0 and are not sorted by value.
    EXPECT_EQ(p.parameter->debugInfo(), QStringLiteral("Options:\n2: Strong\n1: Light\n0: None"));
    EXPECT_EQ(p.parameter->debugString(), QStringLiteral("E 1:164, \"Input filter\": 1 (Valid)*"));

    // No chair is set up for this one: the options come from the definition and need no table.
    EnumInSet two(sampleDefinition(747));
    EXPECT_EQ(two.parameter->debugInfo().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("Options:"), QStringLiteral("0: No"), QStringLiteral("1: Yes")}));
}

TEST_F(Parameter_EnumForUser, FinaliseInstallsTheProviderOfAStoredBaseId)
{
    // Records each question to the resolver, so the test can tell that a parameter was never asked
    // about from one that got an empty hook.
    std::vector<std::pair<EnumItemsProvider, uint32_t>> asked;
    Kivo::setEnumItemsProviderResolver([&asked](EnumItemsProvider provider, const Parameter_Enum& parameter) {
        asked.emplace_back(provider, parameter.pid().baseId());
        // Cuts the list down to its first item, a result that could not come from the chair's
        // filter, which leaves 0, 2, 3 and 4.
        return [](const Parameter_Enum*, const std::weak_ptr<Kivo::ParameterSet_ParameterInterface>&,
                  const EnumItems& all) { return EnumItems{all.front()}; };
    });
    EnumInSet withProvider(sampleDefinition(209));
    useChair(withProvider, {{napi(1, 3)}});
    withProvider.parameter->finalise();
    EnumInSet withoutProvider(sampleDefinition(202));
    withoutProvider.parameter->finalise();
    EnumInSet derived(sampleDefinition(100013, true)); // a virtual base id is never given one
    derived.parameter->finalise();

    // Three parameters were finalised and one question was asked: 202 has no provider, and 100013
    // is virtual.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front(), std::make_pair(EnumItemsProvider::InputPrefix, 209u));
    // No refresh is called after finalise(), so installing the hook must have renewed the lists by
    // itself.
    EXPECT_EQ(roleValues(*withProvider.parameter, ParameterPropertyRole::SelectableEnumItems),
              std::vector<uint32_t>{0});
    EXPECT_FALSE(withoutProvider.parameter->enumItemsHook());
    EXPECT_FALSE(derived.parameter->enumItemsHook());
}

TEST_F(Parameter_EnumForUser, ChangesElsewhereChooseInputItemsAgainOrRevalidate)
{
    int installs = 0;
    Kivo::setEnumItemsProviderResolver([&installs](EnumItemsProvider provider, const Parameter_Enum&) {
        EXPECT_EQ(provider, EnumItemsProvider::InputSelectionBasic);
        ++installs;
        // An empty hook is enough, as the test counts how often the resolver is asked and not what
        // it returns.
        return Kivo::EnumItemsHook();
    });
    EnumInSet input(sampleDefinition(1001));
    input.parameter->finalise();
    EXPECT_EQ(installs, 1);
    input.parameter->update(nullptr, nullptr);
    EXPECT_EQ(installs, 1); // no changed parameter
    EnumInSet other(sampleDefinition(209));
    // With a changed parameter given, the input enum asks for its hook again. The roles are null
    // in both calls, so they are not what makes the difference.
    input.parameter->update(other.parameter.get(), nullptr);
    EXPECT_EQ(installs, 2);

    // Any other enum takes its validity again: the user's level drops below
    // an item chosen earlier.
    userLevel(Enums::AccessLevel_OEM);
    useChair(other, {{napi(1, 3)}});
    // Value 3 needs the OEM level, which is set at this point; the check that it is valid makes
    // the later drop meaningful.
    other.parameter->setValue(3);
    ASSERT_EQ(other.parameter->validity(), Validity::Valid);
    userLevel(Enums::AccessLevel_Dealer);
    other.parameter->refreshProperties();
    // Passes a changed parameter, as for the input enum above, but here the outcome is a new
    // validity: 3 is beyond a dealer.
    other.parameter->update(input.parameter.get(), nullptr);
    EXPECT_EQ(other.parameter->validity(), Validity::OutOfRange);
}

TEST(Parameter_Enum, SomeEnumsPublishTheirValidityWithTheirProperties)
{
    // A hook that withdraws the chosen item: 1010 shows it at once, 209 only
    // with its next validation.
    bool withdraw = false;
    // Leaves out the item that is currently chosen once withdraw is set. It reads the flag by
    // reference, so setting the flag has no effect until the hook runs again.
    const Kivo::EnumItemsHook hook = [&withdraw](const Parameter_Enum* parameter,
                                                 const std::weak_ptr<Kivo::ParameterSet_ParameterInterface>&,
                                                 const EnumItems& all) {
        EnumItems items;
        for (const EnumItem& item : all)
            if (!withdraw || item.value != parameter->currentItemValue())
                items.push_back(item);
        return items;
    };
    EnumInSet publishing(sampleDefinition(1010));
    useChair(publishing, {{napi(27, 2)}}, {napi(27, 1), napi(27, 2)});
    EnumInSet quiet(sampleDefinition(209));
    useChair(quiet, {{napi(1, 3)}});
    for (EnumInSet* p : {&publishing, &quiet}) {
        p->parameter->setEnumItemsHook(hook);
        p->parameter->setValue(2);
        // Both start out valid with value 2 chosen; otherwise a later false would prove nothing.
        ASSERT_EQ(p->parameter->property(ParameterPropertyRole::Valid), QVariant(true));
    }
    withdraw = true;
    // Both get the same refresh and no validation is asked for, so the difference below comes from
    // the kind of enum alone.
    publishing.parameter->refreshProperties();
    quiet.parameter->refreshProperties();
    EXPECT_EQ(publishing.parameter->property(ParameterPropertyRole::Valid), QVariant(false));
    // Still the validity from before the withdrawal, although the chosen item is no longer
    // offered.
    EXPECT_EQ(quiet.parameter->property(ParameterPropertyRole::Valid), QVariant(true));
}

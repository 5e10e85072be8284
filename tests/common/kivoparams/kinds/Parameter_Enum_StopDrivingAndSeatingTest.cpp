#include "KivoCommon/kivoparams/kinds/Parameter_Enum_StopDrivingAndSeating.h"
#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingPatterns.h"
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingState.h"
#include "tests/common/kivoparams/HooksTestSupport.h"
#include "tests/common/qdx/RulesTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Kivo::ParameterPropertyRole;
using Kivo::PId;
using Kivo::Validity;
using Kivo::ControlIO::Parameter_Enum_StopDrivingAndSeating;
using Kivo::ControlIO::Parameter_NewRuleCell;
using Kivo::ControlIO::SlotStopState;
using KivoTest::rulePattern;
using KivoTest::rulesWith;
using Kind = KivoQdxRules::RulePatternKind;
using Pattern = KivoQdxRules::RulePattern;

namespace {

constexpr uint8_t prefix = 1;
// The type-9 slots at prefix 1 and their virtual inputs (1024 + position);
// 1028 and 1029 are event inputs, the others state inputs.
constexpr uint32_t firstSlot = 100068; // position 0: 1024
constexpr uint32_t secondSlot = 100069; // 1025
constexpr uint32_t thirdSlot = 100072;  // 1026
constexpr uint16_t firstInput = 1024;
constexpr uint16_t secondInput = 1025;
constexpr uint16_t thirdInput = 1026;
constexpr uint16_t seatingMotion = 25600; // an output of a reason-6 channel

std::vector<Pattern> stops(uint16_t input)
{
    const auto three = Kivo::ControlIO::stopDrivingAndSeatingPatterns(input);
    return {three.begin(), three.end()};
}
std::vector<Pattern> operator+(std::vector<Pattern> a, const std::vector<Pattern>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// A, B and C on the first slot, and one pattern more.
QByteArray firstStopsAnd(const Pattern& more)
{
    return rulesWith(stops(firstInput) + std::vector<Pattern>{more});
}
Pattern simple(uint16_t input, uint16_t output = 4096)
{
    return rulePattern(Kind::Simple, output, input);
}
Pattern elseNot(uint16_t input, std::vector<uint16_t> negated)
{
    return rulePattern(Kind::Else, 4096, input, std::nullopt, std::move(negated));
}
Pattern ifOn(uint16_t input, uint16_t condition, uint16_t output = 4097)
{
    return rulePattern(Kind::If, output, input, condition);
}

// A type-9 input at prefix 1 on a chair that can stop driving and seating
// (NAPI 8 version 5; NAPI 7 version 5 carries the slot cells): choosing the
// type creates the six slot cells and the setting under the advanced settings.
class StopDrivingAndSeating : public ::testing::Test
{
protected:
    StopDrivingAndSeating()
    {
        set->table = KivoTest::napiTable({{1, 1}, {7, 5}, {8, 5}});
        channel.type->setValue(QVariant(9));
        setting = Kivo::ControlIO::findStopDrivingAndSeatingParameter(*set, prefix);
        rules = set->findParameter(PId(0x800008, 1, false));
    }

    std::shared_ptr<Parameter_NewRuleCell> cell(uint32_t slot) const
    {
        return std::dynamic_pointer_cast<Parameter_NewRuleCell>(set->findParameter(PId(slot, prefix, true)));
    }
    void dropCell(uint32_t slot)
    {
        set->parameters.erase(std::find(set->parameters.begin(), set->parameters.end(), cell(slot)));
    }
    // The chair's rules, then the set's general update.
    void load(const QByteArray& blob)
    {
        rules->setBlobValue(blob);
        generalUpdate();
    }
    void generalUpdate()
    {
        const Kivo::ParameterPropertyRoles none;
        setting->update(nullptr, &none);
    }
    std::vector<uint32_t> selectable() const
    {
        std::vector<uint32_t> values;
        for (const Kivo::EnumItem& item : setting->selectableItems())
            values.push_back(item.value);
        return values;
    }

    std::shared_ptr<KivoTest::HooksTestSet> set = KivoTest::HooksTestSet::make();
    KivoTest::TestChannel channel{*set, prefix};
    std::shared_ptr<Parameter_Enum_StopDrivingAndSeating> setting;
    std::shared_ptr<Kivo::Parameter> rules;
};

} // namespace

TEST_F(StopDrivingAndSeating, ValueIsReadFromThePatternsOfTheSlots)
{
    ASSERT_TRUE(setting);
    const std::vector<Pattern> allStops = stops(firstInput) + stops(secondInput) + stops(thirdInput);
    const struct
    {
        const char* name;
        QByteArray rules;
        uint32_t expected;
    } cases[] = {
        {"A, B and C on every slot", rulesWith(allStops), 1},
        {"no pattern: the first slot says no, the others nothing", rulesWith({}), 0},
        {"the first slot complete, a Simple pattern on another", firstStopsAnd(simple(secondInput)), 2},
        {"an Else guarded by 1, 2 and 768 agrees", firstStopsAnd(elseNot(secondInput, {1, 2, 768})), 1},
        {"an Else guarded by 1 and 2 only", firstStopsAnd(elseNot(secondInput, {1, 2})), 2},
        {"only If patterns on another slot decide nothing", firstStopsAnd(ifOn(secondInput, 5)), 1},
        {"the first slot incomplete", rulesWith({stops(firstInput)[0], stops(firstInput)[1]}), 0},
        {"the first slot complete but with a Simple pattern", firstStopsAnd(simple(firstInput)), 0},
        {"a blob the rules functions cannot read", QByteArray::fromHex("0100"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rules->setBlobValue(c.rules);
        generalUpdate();
        EXPECT_EQ(Kivo::ControlIO::channelInputCheck100036(*set, prefix), c.expected);
        EXPECT_EQ(setting->currentItemValue(), c.expected);
        // Read from the chair's rules: clean.
        EXPECT_FALSE(setting->isDirty());
        // 2 can never be chosen and validates as None.
        EXPECT_EQ(setting->validity(), c.expected == 2 ? Validity::None : Validity::Valid);
    }
    EXPECT_EQ(selectable(), (std::vector<uint32_t>{0, 1}));
}

TEST_F(StopDrivingAndSeating, SlotStatesOfThePatterns)
{
    const struct
    {
        const char* name;
        std::vector<Pattern> patterns;
        uint32_t slot;
        SlotStopState expected;
    } cases[] = {
        {"first slot with A, B, C", stops(firstInput), firstSlot, SlotStopState::Complete},
        {"first slot without", {}, firstSlot, SlotStopState::NotComplete},
        {"another slot without", {}, secondSlot, SlotStopState::Undecided},
        {"another slot with only Ifs", {ifOn(secondInput, 5), ifOn(secondInput, 6)}, secondSlot,
         SlotStopState::Undecided},
        {"Else {1, 2}", {elseNot(secondInput, {1, 2})}, secondSlot, SlotStopState::NotComplete},
        {"Else {1, 2, 768} and an If", {elseNot(secondInput, {1, 2, 768}), ifOn(secondInput, 5)}, secondSlot,
         SlotStopState::Complete},
        {"a Simple pattern", {simple(secondInput)}, secondSlot, SlotStopState::NotComplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rules->setBlobValue(rulesWith(c.patterns));
        EXPECT_EQ(Kivo::ControlIO::stopPatternStateOfSlot(*set, c.slot, prefix), c.expected);
    }
}

TEST_F(StopDrivingAndSeating, SlotWithoutItsCellIsUndecided)
{
    rules->setBlobValue(rulesWith({elseNot(secondInput, {1, 2, 768})}));
    dropCell(firstSlot);
    EXPECT_EQ(Kivo::ControlIO::stopPatternStateOfSlot(*set, firstSlot, prefix), SlotStopState::Undecided);
    EXPECT_FALSE(Kivo::ControlIO::slotCellInput(*set, firstSlot, prefix));
    // The slots left decide.
    generalUpdate();
    EXPECT_EQ(setting->currentItemValue(), 1u);
    // Choosing skips the missing cell and edits the others.
    setting->setValue(QVariant(0));
    EXPECT_EQ(Kivo::ControlIO::patternsOfInput(*set, secondInput).size(), 1u);
    EXPECT_EQ(Kivo::ControlIO::stopPatternStateOfSlot(*set, secondSlot, prefix), SlotStopState::NotComplete);
}

TEST_F(StopDrivingAndSeating, ChoosingAppliesOrClearsThePatternsThroughEverySlotCell)
{
    const Pattern other = rulePattern(Kind::Simple, 4098, 1100); // another channel's input
    load(rulesWith({simple(firstInput), simple(1028), other}));
    ASSERT_EQ(setting->currentItemValue(), 0u);

    setting->setValue(QVariant(1));
    // State inputs carry the stops, every Simple is now guarded; an event
    // input gets no stops.
    for (uint16_t input : {firstInput, secondInput, thirdInput, uint16_t(1027)})
        for (const Pattern& stop : stops(input))
            EXPECT_TRUE(Kivo::ControlIO::containsPattern(Kivo::ControlIO::patternsOfInput(*set, input), stop)) << input;
    EXPECT_TRUE(Kivo::ControlIO::containsPattern(Kivo::ControlIO::patternsOfInput(*set, firstInput),
                                                 elseNot(firstInput, {1, 2, 768})));
    const Kivo::ControlIO::RulePatternSet event = Kivo::ControlIO::patternsOfInput(*set, 1028);
    ASSERT_EQ(event.size(), 1u);
    EXPECT_EQ(*event.begin(), elseNot(1028, {1, 2, 768}));
    EXPECT_EQ(Kivo::ControlIO::patternsOfInput(*set, 1100).size(), 1u);
    // Read back from the blob, the channel stops driving and seating.
    generalUpdate();
    EXPECT_EQ(setting->currentItemValue(), 1u);

    setting->setValue(QVariant(0));
    const Kivo::ControlIO::RulePatternSet cleared = Kivo::ControlIO::patternsOfInput(*set, firstInput);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(*cleared.begin(), simple(firstInput));
    EXPECT_TRUE(Kivo::ControlIO::patternsOfInput(*set, secondInput).empty());
    generalUpdate();
    EXPECT_EQ(setting->currentItemValue(), 0u);
}

TEST_F(StopDrivingAndSeating, AFailedEditLeavesTheRulesAsTheyWere)
{
    const QByteArray unreadable = QByteArray::fromHex("0100");
    rules->setBlobValue(unreadable);
    LogCapture log;
    setting->setValue(QVariant(1));
    EXPECT_EQ(rules->blobValue(), unreadable);
    EXPECT_FALSE(log.messages(QtWarningMsg).isEmpty());

    // Without a rules blob the cells have nothing to edit.
    set->parameters.erase(std::find(set->parameters.begin(), set->parameters.end(), rules));
    setting->setValue(QVariant(0));
    EXPECT_EQ(setting->currentItemValue(), 0u);
}

TEST_F(StopDrivingAndSeating, ReadOnlyWhileASlotCellHoldsARestrictedOrReadOnlyTerm)
{
    EXPECT_EQ(setting->property(ParameterPropertyRole::ReadOnly), QVariant(false));
    const struct
    {
        const char* name;
        uint16_t output;
    } cases[] = {
        {"an output no selection node names: restricted", 4098},
        {"drive inhibit lies above the user's level: read-only", 35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The relayed blob change gives every cell its full update.
        load(rulesWith({simple(thirdInput, c.output)}));
        ASSERT_EQ(cell(thirdSlot)->ruleTerms().size(), 1u);
        EXPECT_TRUE(setting->hasRestrictedOrReadOnlyCell());
        EXPECT_EQ(setting->property(ParameterPropertyRole::ReadOnly), QVariant(true));
        // The horn is open to every user.
        load(rulesWith({simple(thirdInput, 14)}));
        EXPECT_FALSE(setting->hasRestrictedOrReadOnlyCell());
        EXPECT_EQ(setting->property(ParameterPropertyRole::ReadOnly), QVariant(false));
    }
}

TEST_F(StopDrivingAndSeating, SeatingMotionInATypeNineSlotLeavesOnlyItemZero)
{
    const struct
    {
        const char* name;
        uint32_t slot;
        uint16_t input;
        bool onlyZero;
    } cases[] = {
        {"a motion in slot 100069", secondSlot, secondInput, true},
        {"a motion in slot 100068 does not count", firstSlot, firstInput, false},
        {"a motion in slot 100071 does not count", 100071, 1029, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rules->setBlobValue(rulesWith({ifOn(c.input, 5, seatingMotion)}));
        EXPECT_EQ(cell(c.slot)->hasMotionOutput(), true);
        // The cell reports its new rules with a value change.
        cell(c.slot)->emitDataChanged({{ParameterPropertyRole::ValueRevision, 1u}});
        setting->refreshProperties();
        EXPECT_EQ(setting->hasMotionOutputCell(), c.onlyZero);
        EXPECT_EQ(selectable(), (c.onlyZero ? std::vector<uint32_t>{0} : std::vector<uint32_t>{0, 1}));
    }
    // Another output is no motion.
    rules->setBlobValue(rulesWith({ifOn(secondInput, 5, 4097)}));
    EXPECT_FALSE(cell(secondSlot)->hasMotionOutput());
}

TEST(StopDrivingAndSeatingAlone, HiddenWithTheChannelsInputOptions)
{
    auto set = KivoTest::HooksTestSet::make();
    const auto setting = set->addSample<Parameter_Enum_StopDrivingAndSeating>(100074, true, prefix);
    // The advanced-settings switch of the channel, as a plain value.
    const auto advanced =
        KivoTest::makeTestParameter(set->addMetaParameter(KivoTest::sampleDefinition(100075, true)), prefix);
    set->adopt(advanced, prefix);
    for (const int on : {1, 0, 1}) {
        SCOPED_TRACE(on);
        advanced->setValue(QVariant(on));
        setting->refreshProperties();
        EXPECT_EQ(setting->property(ParameterPropertyRole::Hidden), QVariant(on == 0));
    }
}

TEST(StopDrivingAndSeatingAlone, WithoutTheInputTypeTheHooksDoNothing)
{
    auto set = KivoTest::HooksTestSet::make();
    set->table = KivoTest::napiTable({{7, 5}, {8, 5}});
    set->addSample<Kivo::Parameter_Blob_CIORules>(0x800008, false, 1)->setBlobValue(rulesWith({simple(1024)}));
    const auto setting = set->addSample<Parameter_Enum_StopDrivingAndSeating>(100074, true, prefix);
    EXPECT_NO_THROW(setting->finalise());
    EXPECT_FALSE(setting->hasWordValue());
    EXPECT_NO_THROW(setting->setValue(QVariant(1)));
    EXPECT_EQ(Kivo::ControlIO::channelInputCheck100036(*set, prefix), 0u);
    EXPECT_EQ(Kivo::ControlIO::patternsOfInput(*set, 1024).size(), 1u);
}

TEST(StopDrivingAndSeatingAlone, RuleCellChangesAreThoseOfTheCellIds)
{
    auto set = KivoTest::HooksTestSet::make();
    const Kivo::ParameterPropertyRoles value{ParameterPropertyRole::ValueRevision};
    const Kivo::ParameterPropertyRoles pattern{ParameterPropertyRole::RuleCellHasReadOnlyTerm};
    const struct
    {
        uint32_t id;
        bool cell;
    } cases[] = {{100041, true}, {100073, true}, {100100, true}, {100106, true}, {100074, false}, {100040, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto parameter = set->addSample<Kivo::Parameter>(c.id, true, prefix);
        EXPECT_EQ(Kivo::ControlIO::isRuleCellValueChange(parameter.get(), &value), c.cell);
        EXPECT_EQ(Kivo::ControlIO::isRuleCellReadOnlyTermChange(parameter.get(), &pattern), c.cell);
        EXPECT_FALSE(Kivo::ControlIO::isRuleCellRestrictionChange(parameter.get(), &pattern));
        EXPECT_FALSE(Kivo::ControlIO::isRuleCellValueChange(parameter.get(), nullptr));
    }
    EXPECT_FALSE(Kivo::ControlIO::isRuleCellValueChange(nullptr, &value));
}

TEST_F(StopDrivingAndSeating, TheStopPatternsAreHiddenTermsOnAStateInputOnly)
{
    // The first slot carries A, B and C, so they are in force on the
    // channel; 100073's input (1028) is an event input with the same three.
    constexpr uint32_t eventSlot = 100073;
    constexpr uint16_t eventInput = 1028;
    load(rulesWith(stops(firstInput) + stops(eventInput)));
    ASSERT_EQ(setting->currentItemValue(), 1u);

    const std::vector<Kivo::ControlIO::RuleTerm>& state = cell(firstSlot)->ruleTerms();
    ASSERT_EQ(state.size(), 3u);
    for (const Kivo::ControlIO::RuleTerm& term : state) {
        SCOPED_TRACE(*term.condition);
        EXPECT_TRUE(term.isHidden);
        EXPECT_FALSE(term.isRestricted);
    }
    // Drive inhibit (35) lies above the user's level, but hidden terms do
    // not count, and validation skips them.
    EXPECT_FALSE(cell(firstSlot)->hasReadOnlyTerm());
    EXPECT_FALSE(cell(firstSlot)->hasRestrictedTerm());
    EXPECT_EQ(cell(firstSlot)->doValidate(set.get()), Validity::Valid);

    // On the event input they are ordinary If terms: conditions 1 and 2 have
    // no selection node, 768 has one.
    const std::vector<Kivo::ControlIO::RuleTerm>& event = cell(eventSlot)->ruleTerms();
    ASSERT_EQ(event.size(), 3u);
    std::vector<bool> restricted;
    for (const Kivo::ControlIO::RuleTerm& term : event) {
        EXPECT_FALSE(term.isHidden);
        restricted.push_back(term.isRestricted);
    }
    EXPECT_EQ(restricted, (std::vector<bool>{true, true, false}));
    // An event input's tree does not offer drive inhibit (state only): the
    // If 768 term no longer fits; the restricted ones are not judged.
    EXPECT_EQ(cell(eventSlot)->doValidate(set.get()), Validity::None);
}

TEST_F(StopDrivingAndSeating, ApplyingGuardsTheTermsOfACellAndClearingFreesThem)
{
    // Simple [767], Else [5] and If 5 on the first slot's state input.
    const Pattern guardedSimple = rulePattern(Kind::Simple, 14, firstInput, std::nullopt, {767});
    load(rulesWith({guardedSimple, elseNot(firstInput, {5}), ifOn(firstInput, 5)}));
    const std::shared_ptr<Parameter_NewRuleCell> first = cell(firstSlot);

    first->applyStopDrivingAndSeatingPattern();
    const auto text = [](const std::vector<Pattern>& patterns) {
        const Kivo::ControlIO::RulePatternSet ordered(patterns.begin(), patterns.end());
        return KivoTest::patternsText({ordered.begin(), ordered.end()});
    };
    const auto cellText = [&first] {
        return KivoTest::patternsText({first->patterns().begin(), first->patterns().end()});
    };
    EXPECT_EQ(cellText(), text(stops(firstInput)
                               + std::vector<Pattern>{rulePattern(Kind::Else, 14, firstInput, std::nullopt,
                                                                  {767, 1, 2, 768}),
                                                      elseNot(firstInput, {1, 2, 5, 768}), ifOn(firstInput, 5)}));

    // Clearing drops A, B and C; each Else keeps the If's 5 and its own 767.
    first->clearStopDrivingAndSeatingPattern();
    EXPECT_EQ(cellText(), text({rulePattern(Kind::Else, 14, firstInput, std::nullopt, {5, 767}),
                                elseNot(firstInput, {5}), ifOn(firstInput, 5)}));
    // With no If left an Else of the stop conditions alone becomes Simple.
    load(rulesWith(stops(firstInput) + std::vector<Pattern>{elseNot(firstInput, {1, 2, 768})}));
    first->clearStopDrivingAndSeatingPattern();
    EXPECT_EQ(cellText(), text({simple(firstInput)}));
}

TEST_F(StopDrivingAndSeating, LocksMakeTheSlotCellsOfTheChannelReadOnly)
{
    const auto readOnlyCells = [this] {
        std::vector<bool> flags;
        for (uint32_t slot = 100068; slot <= 100073; ++slot)
            flags.push_back(cell(slot)->property(ParameterPropertyRole::ReadOnly).toBool());
        return flags;
    };
    const std::vector<bool> none(6, false);
    const std::vector<bool> all(6, true);
    const struct
    {
        const char* name;
        QByteArray rules;
        uint32_t setting;
        std::vector<bool> readOnly;
    } cases[] = {
        {"terms every user may edit", rulesWith({simple(secondInput, 14)}), 0, none},
        // The slots disagree: the setting reads 2 and locks every slot cell.
        {"stop driving and seating undecided", firstStopsAnd(simple(secondInput, 14)), 2, all},
        // Input type 9: one restricted term locks the whole channel.
        {"a restricted term on one slot", rulesWith({simple(secondInput, 4098)}), 0, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.rules);
        ASSERT_EQ(setting->currentItemValue(), c.setting);
        EXPECT_EQ(readOnlyCells(), c.readOnly);
    }
}

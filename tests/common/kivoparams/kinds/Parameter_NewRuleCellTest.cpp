/*
 * Drives Parameter_NewRuleCell through its public surface and checks what it makes of the rules
 * blob. Most tests write rule patterns into the blob parameter, which makes the cell rebuild its
 * terms, then send a RuleTermAction through setValue or call an edit method directly. Edits travel
 * back through KivoQDX into the same blob, so results are read from the cell's reloaded patterns,
 * its role properties and its word value. The fixture's set, cell and blob parameter are built
 * anew for each test, while the access level and the KivoQDX instance are shared by the whole
 * process.
 */
#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"
#include "KivoCommon/kivoparams/rules/RuleTermEdits.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"
#include "tests/common/qdx/RulesTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Kivo::PId;
using Kivo::RuleTermAction;
using Kivo::ControlIO::Parameter_NewRuleCell;
using Kivo::ControlIO::RulePatternSet;
using KivoTest::functionOf;
using KivoTest::rulePattern;
using KivoTest::rulesWith;
using Kind = KivoQdxRules::RulePatternKind;
using Pattern = KivoQdxRules::RulePattern;
using Role = Kivo::ParameterPropertyRole;

namespace {

constexpr uint16_t input = 1024; // the slot cell 100068 at prefix 1

// A pattern without a condition. The builders here fix the input to the fixture cell's own, so a
// pattern for another input has to call rulePattern directly.
Pattern simple(uint16_t output, std::vector<uint16_t> negated = {})
{
    return rulePattern(Kind::Simple, output, input, std::nullopt, std::move(negated));
}
// Only an if carries a condition. The output defaults to the horn, so tests about conditions name
// just the condition.
Pattern ifOn(uint16_t condition, uint16_t output = 14)
{
    return rulePattern(Kind::If, output, input, condition);
}
// An else has no condition of its own; it lists the conditions of the ifs it stands against, so
// elseNot({5}) is the partner of ifOn(5).
Pattern elseNot(std::vector<uint16_t> negated, uint16_t output = 14)
{
    return rulePattern(Kind::Else, output, input, std::nullopt, std::move(negated));
}

// Wraps an action in the form setValue expects. Fields an action has no use for stay 0, so
// DeleteTerm gives only a term index, while choosing an entry also needs the list and the position
// in it.
QVariant act(int32_t action, int32_t termIndex = 0, int32_t list = 0, int32_t entry = 0)
{
    return QVariant::fromValue(RuleTermAction{action, termIndex, list, entry});
}

// A chair with function 1 (drive, output 29953) in profile 1. The set
// passes every change of the rules blob to its rule cells, as it does for
// the cells it creates itself. Its output tree offers the horn (14, node 150
// under the drive group 15), the chair angle (28676, node 152), the
// control-I/O outputs 4096 / 4097 (nodes 1400 / 1401 under 140 under 14) and
// function 1 (node 120 under 12).
class RuleCell : public ::testing::Test
{
protected:
    // The cell has to be added before it can be looked up, and it gets one explicit update before
    // any test loads a blob. The cell and the blob parameter are both kept as members because
    // tests write to one and read the other.
    RuleCell()
    {
        set->addParameterById(PId(100068, 1, true));
        cell = std::dynamic_pointer_cast<Parameter_NewRuleCell>(set->findParameter(PId(100068, 1, true)));
        rules = set->findParameter(PId(0x800008, 1, false));
        const Kivo::ParameterPropertyRoles none;
        cell->update(nullptr, &none);
    }
    // The access level lives in a singleton that outlives the fixture. Without this, the dealer
    // level set by one test would still hold in later ones and change the lists they count.
    void TearDown() override { AccessLevels::instance()->clearKeyAccessLevel(); }
    // Replaces the whole blob, so patterns from an earlier load in the same test are gone
    // afterwards.
    void load(const std::vector<Pattern>& patterns) { rules->setBlobValue(rulesWith(patterns)); }
    // Patterns are compared as text so that a failed check prints both sides in readable form.
    std::string cellPatterns() const
    {
        const RulePatternSet& patterns = cell->patterns();
        return KivoTest::patternsText({patterns.begin(), patterns.end()});
    }

    // Must stay declared before set, which is initialized from nav.set; members are built in
    // declaration order.
    KivoTest::NavigationSet nav{{{1, 0x01, {functionOf(1, Enums::Purpose_Drive, 1)}}}};
    std::shared_ptr<Kivo::ParameterSet> set = nav.set;
    std::shared_ptr<Parameter_NewRuleCell> cell;
    std::shared_ptr<Kivo::Parameter> rules;
};

} // namespace

// Kind 2 ids step by 6 from one base to the next whatever the prefix: 8019 for 100080, then 8019 +
// 6 = 8025 for 100081 at prefix 4. A slot cell's id does depend on the prefix, because that
// selects the channel it counts from. No update runs here, so kind and id must be known as soon as
// the cell is added.
TEST_F(RuleCell, OwnVirtualInputByKind)
{
    const struct
    {
        uint32_t base;
        uint8_t prefix;
        int kind;
        uint16_t expected;
    } cases[] = {
        {100080, 1, 2, 8019}, {100081, 4, 2, 8025}, {100082, 1, 2, 8031}, {100083, 2, 2, 8037},
        {100076, 3, 1, 872},  {100077, 3, 1, 873},
        // Slot cells: the channel's first control-I/O input (1048 at prefix 2)
        // + position + 6 x band; 100072 is position 2 of band 0, 100042 position 0 of band 2.
        {100072, 2, 0, 1050}, {100042, 1, 0, 1024 + 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        ASSERT_TRUE(set->addParameterById(PId(c.base, c.prefix, true)));
        // The cast gives null when the set made another type, so the assertion after it has to
        // come before any use of the cell.
        const auto made = std::dynamic_pointer_cast<Parameter_NewRuleCell>(set->findParameter(PId(c.base, c.prefix, true)));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->cellKind(), c.kind);
        EXPECT_EQ(made->virtualId(), c.expected);
    }
}

TEST_F(RuleCell, ASlotCellWithoutControlInputsHasNoIdAndNoTerms)
{
    // Prefix 7 carries no control-I/O virtual inputs in the sample.
    LogCapture log;
    ASSERT_TRUE(set->addParameterById(PId(100068, 7, true)));
    const auto orphan = std::dynamic_pointer_cast<Parameter_NewRuleCell>(set->findParameter(PId(100068, 7, true)));
    ASSERT_TRUE(orphan);
    const Kivo::ParameterPropertyRoles none;
    orphan->update(nullptr, &none);
    // An id of 0 stands for no virtual input, and such a cell stays without terms.
    EXPECT_EQ(orphan->virtualId(), 0);
    EXPECT_TRUE(orphan->ruleTerms().empty());
    EXPECT_TRUE(log.messages(QtWarningMsg).join(' ').contains("has no virtual input"));
}

// Six patterns go in and four terms come out: the one on input 1025 belongs to another cell and
// the second ifOn(5) merges with the first. The order is ifs by rising condition, then the else,
// then the simple term, regardless of load order. Term indexes in actions refer to this order.
TEST_F(RuleCell, TermsFollowTheBlobInPatternOrder)
{
    EXPECT_TRUE(cell->ruleTerms().empty());
    EXPECT_EQ(cell->property(Role::RuleCellIsRestricted), QVariant(false));
    // Another input's pattern stays out; the duplicate gives one term.
    load({simple(28676), elseNot({5, 9}), ifOn(9), ifOn(5), ifOn(5), rulePattern(Kind::Simple, 14, 1025)});
    EXPECT_EQ(cellPatterns(), KivoTest::patternsText({ifOn(5), ifOn(9), elseNot({5, 9}), simple(28676)}));
    std::vector<int32_t> kinds;
    for (const Kivo::ControlIO::RuleTerm& term : cell->ruleTerms())
        kinds.push_back(term.kind);
    // The numbers are term kinds: 2 is an if, 3 an else, 1 a simple term.
    EXPECT_EQ(kinds, (std::vector<int32_t>{2, 2, 3, 1}));
    EXPECT_EQ(cell->property(Role::RuleTerms).value<std::vector<Kivo::ControlIO::RuleTerm>>(), cell->ruleTerms());
    // The method returns this text whatever the terms are, unlike the DisplayValue role, which
    // carries the change count.
    EXPECT_EQ(cell->displayValue(), QStringLiteral("Display value"));
}

// The word value serves as a change counter. It goes up by one for an accepted add and stays put
// for choices in the new term, an index beyond the terms and a value that isn't a RuleTermAction.
TEST_F(RuleCell, ActionsCountAsChangesOnlyWhenTheyEdit)
{
    load({simple(14)});
    const int32_t before = cell->wordValue().raw();
    // Choosing in the new term's lists never counts.
    cell->setValue(act(RuleTermAction::ShowNewTerm));
    // Picks an output for the new term; without one the add below would be ignored and not
    // counted.
    cell->setValue(act(RuleTermAction::ChooseNewTermEntry, 0, Enums::RuleCellList_OUTPUT_LIST1, 0));
    EXPECT_EQ(cell->wordValue().raw(), before);
    EXPECT_EQ(cell->property(Role::IsNewRuleTermVisible), QVariant(true));
    // Adding counts whatever the blob makes of it.
    cell->setValue(act(RuleTermAction::AddNewTerm));
    EXPECT_EQ(cell->wordValue().raw(), before + 1);
    cell->setValue(act(RuleTermAction::DeleteTerm, 7)); // no such term
    EXPECT_EQ(cell->wordValue().raw(), before + 1);
    cell->setValue(QVariant(3)); // not an action
    EXPECT_EQ(cell->wordValue().raw(), before + 1);
    EXPECT_EQ(cell->property(Role::DisplayValue), QVariant(before + 1));
}

// The add is tried twice, first with nothing chosen and then with only a condition. Both must
// leave blob, patterns and counter alone, because a term needs an output, while a missing
// condition merely makes it unconditional.
TEST_F(RuleCell, AddingANewTermWithoutAChosenOutputDoesNothing)
{
    load({simple(14)});
    const QByteArray blob = rules->blobValue();
    const int32_t before = cell->wordValue().raw();
    // Shown, with a condition chosen (the profiles group's first input) but no output.
    cell->setValue(act(RuleTermAction::ShowNewTerm));
    cell->setValue(act(RuleTermAction::AddNewTerm));
    cell->setValue(act(RuleTermAction::ChooseNewTermEntry, 0, Enums::RuleCellList_CONDITION_LIST1, 3));
    cell->setValue(act(RuleTermAction::AddNewTerm));
    EXPECT_EQ(rules->blobValue(), blob);
    EXPECT_EQ(cellPatterns(), KivoTest::patternsText({simple(14)}));
    EXPECT_EQ(cell->wordValue().raw(), before);
    // The new term stays open with its condition.
    EXPECT_EQ(cell->property(Role::IsNewRuleTermVisible), QVariant(true));
    EXPECT_EQ(cell->property(Role::NewRuleTermCondList1CurrentIndex), QVariant(3));
}

// Hiding throws the choice away. If it were kept, the first index would still be 0 on showing
// again. The first output list marks no choice with -3 and the other two with -1, so a test for -1
// alone doesn't cover all three.
TEST_F(RuleCell, HidingThenShowingTheNewTermResetsItsOutputIndexes)
{
    load({simple(14)});
    cell->setValue(act(RuleTermAction::ShowNewTerm));
    cell->setValue(act(RuleTermAction::ChooseNewTermEntry, 0, Enums::RuleCellList_OUTPUT_LIST1, 0));
    cell->setValue(act(RuleTermAction::HideNewTerm));
    EXPECT_EQ(cell->property(Role::IsNewRuleTermVisible), QVariant(false));
    cell->setValue(act(RuleTermAction::ShowNewTerm));
    EXPECT_EQ(cell->property(Role::NewRuleTermOutputList1CurrentIndex), QVariant(-3));
    EXPECT_EQ(cell->property(Role::NewRuleTermOutputList2CurrentIndex), QVariant(-1));
    EXPECT_EQ(cell->property(Role::NewRuleTermOutputList3CurrentIndex), QVariant(-1));
}

// The else follows its ifs through each edit. Removing the if on 5 empties its negated list, which
// makes it simple; adding an if on 5 turns it back into else [5]; moving that if to 7 changes the
// list to [7]. Index 0 is the if each time, since ifs sort first.
TEST_F(RuleCell, EditsRewriteTheBlobAndTheCellReloads)
{
    load({ifOn(5), elseNot({5})});
    // Deleting the only if: the else becomes simple.
    cell->setValue(act(RuleTermAction::DeleteTerm, 0));
    EXPECT_EQ(cellPatterns(), KivoTest::patternsText({simple(14)}));
    // A new if on condition 5 with the chair angle.
    cell->addTerm(28676, 5);
    EXPECT_EQ(cellPatterns(), KivoTest::patternsText({ifOn(5, 28676), elseNot({5})}));
    cell->changeTermCondition(0, 7);
    EXPECT_EQ(cellPatterns(), KivoTest::patternsText({ifOn(7, 28676), elseNot({7})}));
}

TEST_F(RuleCell, AnOutputChangeDropsBeforeItAddsAndAFailureKeepsTheBlob)
{
    load({ifOn(5), elseNot({5})});
    {
        // Each recorder has its own block, so the second one starts empty and doesn't see the drop
        // and add recorded here.
        KivoTest::StatementRecorder recorder(KivoQDX::instance());
        cell->changeTermOutput(0, 28676);
        const QStringList edits = recorder.containing(QStringLiteral("Pattern("));
        ASSERT_EQ(edits.size(), 2);
        EXPECT_TRUE(edits[0].contains("rulesDropPattern"));
        EXPECT_TRUE(edits[1].contains("rulesAddPattern"));
    }
    EXPECT_EQ(cellPatterns(), KivoTest::patternsText({ifOn(5, 28676), elseNot({5})}));
    // The output it already has: nothing reaches the blob.
    {
        KivoTest::StatementRecorder recorder(KivoQDX::instance());
        cell->changeTermOutput(0, 28676);
        EXPECT_TRUE(recorder.containing(QStringLiteral("Pattern(")).isEmpty());
    }
    const QByteArray before = rules->blobValue();
    LogCapture log;
    {
        // The statement fails only while this object lives. The log capture is declared outside
        // the block so that it still holds the warning when the checks run.
        KivoTest::StepInterrupter failing(KivoQDX::instance());
        cell->setValue(act(RuleTermAction::DeleteTerm, 0));
    }
    EXPECT_EQ(rules->blobValue(), before);
    EXPECT_FALSE(log.messages(QtWarningMsg).isEmpty());
}

// The ifs sort by condition, so terms 0 to 3 have outputs 4096, 14, 4098 and 29953. Each list
// below the current output's depth is empty with index -1. Index 3 means different groups in the
// first two cases: 14 in the five-entry list and 15 in the four-entry one. An output no node names
// gets a single restricted entry at index 0.
TEST_F(RuleCell, ListsFollowTheDepthOfTheCurrentOutput)
{
    load({ifOn(5, 4096), ifOn(6, 14), ifOn(7, 4098), simple(29953)});
    const std::vector<Kivo::ControlIO::RuleTerm>& terms = cell->ruleTerms();
    ASSERT_EQ(terms.size(), 4u);
    const struct
    {
        const char* name;
        size_t term;
        std::vector<int32_t> sizes; // lists 1..3
        std::vector<int32_t> indexes;
    } cases[] = {
        // Group 14 lies above the user's level: only the term that uses it keeps it.
        {"third level: control-I/O output 4096", 0, {5, 1, 2}, {3, 0, 0}},
        {"second level: the horn", 1, {4, 2, 0}, {3, 0, -1}},
        {"no node names 4098", 2, {1, 0, 0}, {0, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Kivo::ControlIO::RuleTerm& t = terms[c.term];
        EXPECT_EQ((std::vector<int32_t>{int32_t(t.outputSelectionList1.size()), int32_t(t.outputSelectionList2.size()),
                                        int32_t(t.outputSelectionList3.size())}),
                  c.sizes);
        EXPECT_EQ((std::vector<int32_t>{t.outputSelectionList1CurrentIndex, t.outputSelectionList2CurrentIndex,
                                        t.outputSelectionList3CurrentIndex}),
                  c.indexes);
    }
    EXPECT_EQ(terms[2].outputSelectionList1.front().name, qtTrId("gui.controlinput.restricted"));
    EXPECT_TRUE(terms[2].isRestricted);
    EXPECT_EQ(cell->property(Role::RuleCellIsRestricted), QVariant(true));
    // A user function reads "<profile> → <function>".
    const Kivo::ControlIO::RuleTerm& function = terms[3];
    // Checked before the cast below, because -1 turned into size_t would index far past the end.
    ASSERT_GE(function.outputSelectionList2CurrentIndex, 0);
    const QString name = function.outputSelectionList2[size_t(function.outputSelectionList2CurrentIndex)].name;
    EXPECT_TRUE(name.contains(QStringLiteral(" \u2192 "))) << name.toStdString();
}

// Reusing 4096 would make this term equal to its sibling, and since duplicates collapse into one
// term, the user's second term would vanish.
TEST_F(RuleCell, ChoosingAGroupPicksTheFirstOutputNoSiblingUses)
{
    // A dealer sees the control-I/O group 14. Choosing it for the chair-angle
    // term gives 4097: its sibling with the same kind and condition uses 4096.
    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_Dealer);
    load({ifOn(5, 4096), ifOn(5, 28676)});
    const Kivo::ControlIO::RuleTerm& angle = cell->ruleTerms()[1];
    ASSERT_EQ(angle.output, 28676);
    // Found by id, because the position of a group depends on which groups the access level shows.
    const auto group = std::find_if(angle.outputSelectionList1.begin(), angle.outputSelectionList1.end(),
                                    [](const Kivo::ControlIO::RuleTermListEntry& e) { return e.id == 14; });
    ASSERT_NE(group, angle.outputSelectionList1.end());
    // The edit reloads the cell's terms, so angle and group, which point into them, must not be
    // used after this call.
    cell->setValue(act(RuleTermAction::ChooseTermEntry, 1, Enums::RuleCellList_OUTPUT_LIST1,
                       int32_t(group - angle.outputSelectionList1.begin())));
    EXPECT_EQ(cellPatterns(), KivoTest::patternsText({ifOn(5, 4096), ifOn(5, 4097)}));
}

// One case meets all three conditions and each of the others breaks exactly one. Output 29953 is
// 0x7501, base 0x7500 plus function 1. The profile with number 255 is what tells the two sets
// apart.
TEST(RuleCellAttendantExclusion, NeedsAControlInputAnAttendantOutputAndTheAttendantProfile)
{
    // 29953 (force function 1) has base id 0x7500; the horn's is 14. Input
    // 1024 lies on the control-I/O channel at prefix 1, 512 on a profile's.
    KivoTest::NavigationSet withAttendant{{{1, 0x01, {functionOf(1, Enums::Purpose_Drive, 1)}}, {255, 0x00, {}}}};
    KivoTest::NavigationSet without{{{1, 0x01, {functionOf(1, Enums::Purpose_Drive, 1)}}}};
    using Kivo::ControlIO::attendantExclusionApplies;
    EXPECT_TRUE(attendantExclusionApplies(*withAttendant.set, 1024, 29953));
    EXPECT_FALSE(attendantExclusionApplies(*without.set, 1024, 29953));
    EXPECT_FALSE(attendantExclusionApplies(*withAttendant.set, 1024, 14));
    EXPECT_FALSE(attendantExclusionApplies(*withAttendant.set, 512, 29953));
}

// The label answers what a term without a condition would mean beside the others: "else" if
// another if is present, "always" if not. With one if, that term itself reads "always", since no
// other if would remain, but the new term reads "else". With two ifs, each still has the other, so
// both read "else".
TEST_F(RuleCell, TheNoConditionEntryReadsAlwaysOrElse)
{
    // The user's condition lists (level Any): no condition (node 16, input 0),
    // joystick 10, user functions 11, profiles 13 (inputs 512 and 513 under it).
    const auto noneName = [](const Kivo::ControlIO::RuleTerm& term) {
        // An empty list gives an empty string, so the comparison fails with a message instead of
        // reading a missing element.
        return term.conditionSelectionList1.empty() ? QString() : term.conditionSelectionList1.front().name;
    };
    const QString always = qtTrId("gui.controlinput.always");
    const QString otherwise = qtTrId("gui.controlinput.else");
    const struct
    {
        const char* name;
        std::vector<Pattern> patterns;
        std::vector<QString> termLabels; // the no-condition entry of each term
        QString newTermLabel;
    } cases[] = {
        {"one if", {ifOn(512)}, {always}, otherwise},
        {"two ifs", {ifOn(512), ifOn(513)}, {otherwise, otherwise}, otherwise},
        {"one if and its else", {ifOn(512), elseNot({512})}, {always, otherwise}, otherwise},
        {"a simple term", {simple(14)}, {always}, always},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.patterns);
        const std::vector<Kivo::ControlIO::RuleTerm>& terms = cell->ruleTerms();
        // Has to stop the case on a mismatch, because the loop below indexes the expected labels
        // by term.
        ASSERT_EQ(terms.size(), c.termLabels.size());
        for (size_t i = 0; i < terms.size(); ++i)
            EXPECT_EQ(noneName(terms[i]), c.termLabels[i]) << "term " << i;
        // The new term's lists can be read without ShowNewTerm, and they start on the no-condition
        // entry.
        const QStringList newTerm = cell->property(Role::NewRuleTermCondList1).toStringList();
        ASSERT_FALSE(newTerm.isEmpty());
        EXPECT_EQ(newTerm.front(), c.newTermLabel);
        EXPECT_EQ(cell->property(Role::NewRuleTermCondList1CurrentIndex), QVariant(0));
        EXPECT_TRUE(cell->property(Role::NewRuleTermCondList2).toStringList().isEmpty());
    }
}

// The load order is not the term order: condition 5 sorts before 512, so term 0 is the unknown
// condition and term 1 the profile input. The four first-level entries are no condition, joystick,
// user functions and profiles, which puts 512 at index 3 and then 0 in the second list.
TEST_F(RuleCell, ConditionListsFollowTheDepthOfTheCurrentCondition)
{
    load({ifOn(512), ifOn(5), simple(14)});
    const std::vector<Kivo::ControlIO::RuleTerm>& terms = cell->ruleTerms();
    ASSERT_EQ(terms.size(), 3u);
    const struct
    {
        const char* name;
        size_t term;
        size_t list1Size, list2Size;
        int32_t index1, index2;
    } cases[] = {
        {"no node names condition 5", 0, 1, 0, 0, -1},
        {"second level: profile input 512", 1, 4, 2, 3, 0},
        {"no condition", 2, 4, 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Kivo::ControlIO::RuleTerm& t = terms[c.term];
        EXPECT_EQ(t.conditionSelectionList1.size(), c.list1Size);
        EXPECT_EQ(t.conditionSelectionList2.size(), c.list2Size);
        EXPECT_EQ(t.conditionSelectionList1CurrentIndex, c.index1);
        EXPECT_EQ(t.conditionSelectionList2CurrentIndex, c.index2);
    }
    EXPECT_EQ(terms[0].conditionSelectionList1.front().name, qtTrId("gui.controlinput.restricted"));
    EXPECT_TRUE(terms[0].isRestricted);

    // A fixed-input cell shows no conditions at all.
    ASSERT_TRUE(set->addParameterById(PId(100080, 1, true)));
    const auto fixed = std::dynamic_pointer_cast<Parameter_NewRuleCell>(set->findParameter(PId(100080, 1, true)));
    ASSERT_TRUE(fixed);
    // The pattern has a condition on purpose, to show that the lists stay empty because of the
    // cell's kind and not for want of a condition. It is bound to 8019, the fixed cell's input, so
    // the fixture's own cell has no part in it.
    rules->setBlobValue(rulesWith({rulePattern(Kind::If, 14, 8019, uint16_t(512))}));
    const Kivo::ParameterPropertyRoles none;
    fixed->update(nullptr, &none);
    ASSERT_EQ(fixed->ruleTerms().size(), 1u);
    EXPECT_TRUE(fixed->ruleTerms()[0].conditionSelectionList1.empty());
    EXPECT_EQ(fixed->ruleTerms()[0].conditionSelectionList1CurrentIndex, -1);
}

// Choosing a group selects its first input at once, so the second list is filled and already at
// index 0. Going back to entry 0 clears it again.
TEST_F(RuleCell, ChoosingTheNewTermsConditionFillsItsSecondList)
{
    load({simple(14)});
    cell->setValue(act(RuleTermAction::ShowNewTerm));
    // Entry 3 of the first list is the profiles group: its first input, 512.
    cell->setValue(act(RuleTermAction::ChooseNewTermEntry, 0, Enums::RuleCellList_CONDITION_LIST1, 3));
    EXPECT_EQ(cell->property(Role::NewRuleTermCondList1CurrentIndex), QVariant(3));
    EXPECT_EQ(cell->property(Role::NewRuleTermCondList2).toStringList().size(), 2);
    EXPECT_EQ(cell->property(Role::NewRuleTermCondList2CurrentIndex), QVariant(0));
    cell->setValue(act(RuleTermAction::ChooseNewTermEntry, 0, Enums::RuleCellList_CONDITION_LIST2, 1));
    EXPECT_EQ(cell->property(Role::NewRuleTermCondList2CurrentIndex), QVariant(1));
    // An entry outside the list changes nothing.
    cell->setValue(act(RuleTermAction::ChooseNewTermEntry, 0, Enums::RuleCellList_CONDITION_LIST2, 9));
    EXPECT_EQ(cell->property(Role::NewRuleTermCondList2CurrentIndex), QVariant(1));

    // Adding the term on 513 (output: the seating group's first, motion 1)
    // turns the simple term into else [513].
    cell->setValue(act(RuleTermAction::ChooseNewTermEntry, 0, Enums::RuleCellList_OUTPUT_LIST1, 0));
    cell->setValue(act(RuleTermAction::AddNewTerm));
    EXPECT_EQ(cellPatterns(), KivoTest::patternsText({ifOn(513, 25600), elseNot({513})}));

    // Back to no condition: the second list empties.
    cell->setValue(act(RuleTermAction::ShowNewTerm));
    cell->setValue(act(RuleTermAction::ChooseNewTermEntry, 0, Enums::RuleCellList_CONDITION_LIST1, 3));
    cell->setValue(act(RuleTermAction::ChooseNewTermEntry, 0, Enums::RuleCellList_CONDITION_LIST1, 0));
    EXPECT_EQ(cell->property(Role::NewRuleTermCondList1CurrentIndex), QVariant(0));
    EXPECT_TRUE(cell->property(Role::NewRuleTermCondList2).toStringList().isEmpty());
}

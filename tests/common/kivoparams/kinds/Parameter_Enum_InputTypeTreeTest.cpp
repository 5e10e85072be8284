/*
 * Sets input types on a channel and checks what is rebuilt around them: dependent switches under
 * the advanced settings, slot cells beside the input type, rules that use the cells' inputs, and
 * the port mode. Most tests build a HooksTestSet, choose its NAPI table, add a TestChannel and
 * then call setValue on the type, which does the rebuilding at once. The table has to be in place
 * before that call, because it decides which dependents and cells appear. Results are read back
 * from the tree and from the set, as a parameter has to enter and leave both.
 */
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_EnableInputType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"
#include "tests/common/kivoparams/HooksTestSupport.h"
#include "tests/common/kivoparams/tree/TreeTestSupport.h"
#include "tests/sqlext/RulesFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using Kivo::ParameterPropertyRole;
using Kivo::PId;
using Kivo::ScalarValue;
using Kivo::ControlIO::RuleMetadataEntry;
using KivoTest::childBaseIds;
using KivoTest::HooksTestSet;
using KivoTest::napiTable;
using KivoTest::TestChannel;
using namespace RulesFixtures;

namespace {

using Ids = std::vector<uint32_t>;
using Napis = std::initializer_list<std::pair<uint32_t, uint8_t>>;

// Both the stop-driving-and-seating (NAPI 8 from 5) and the stability-check
// (NAPI 7 from 7) features; NAPI 7 version 5 carries the slot cells.
const Napis bothFeatures = {{7, 5}, {7, 7}, {8, 5}};
// NAPI 8 is one version short of 5 and NAPI 7 stays at 5, below the 7 that stability checking
// needs, so both features are off while slot cells are still available.
const Napis noFeatures = {{7, 5}, {8, 4}};

// The slots beside the input type under the channel's group.
Ids slotCells(const TestChannel& channel)
{
    // Whatever is left after taking out these three ids counts as a slot, so a new kind of child
    // under the group has to be excluded here too. The order of the children is kept, and the
    // tests compare it.
    Ids cells;
    for (uint32_t id : childBaseIds(channel.group))
        if (id != 2 && id != 100075 && id != 100036)
            cells.push_back(id);
    return cells;
}

// Both ends of the range belong to it, so 1048 to 1053 covers six inputs.
bool referencesAny(const KivoSql::RulesModel& rules, uint16_t first, uint16_t last)
{
    for (const KivoSql::Rule& rule : rules.rules)
        for (const KivoSql::RuleInput& input : rule.inputs)
            if (input.id >= first && input.id <= last)
                return true;
    return false;
}

} // namespace

TEST(InputTypeTree, ChoosingATypeCreatesItsDependentParameters)
{
    // Type 5 shows what the features add: without them 100074 (NAPI 8) and 100039 (NAPI 7) drop
    // out, leaving 100037 and 100038. Type 12 gets all five dependents even without the features.
    // On channel 124 only 100074 can appear, and only with its feature.
    const struct
    {
        const char* name;
        uint8_t prefix;
        int32_t type;
        // An initializer_list only refers to its elements. The two lists above live at namespace
        // scope, so the cases can copy them without the arrays going away.
        Napis napis;
        Ids dependents;
    } cases[] = {
        {"switch input with both features", 1, 5, bothFeatures, {100037, 100074, 100039, 100038}},
        {"switch input without them", 1, 5, noFeatures, {100037, 100038}},
        {"type 9 on a channel without switch-input features", 2, 9, bothFeatures, {100037, 100074, 100040}},
        {"type 9 with switch-input features", 5, 9, bothFeatures, {100037, 100074, 100039, 100038, 100040}},
        {"type 7", 1, 7, bothFeatures, {100040}},
        {"a channel without parameters", 124, 9, bothFeatures, {100074}},
        {"a channel without parameters, no feature", 124, 9, noFeatures, {}},
        {"a type above the known ones", 1, 12, noFeatures, {100037, 100074, 100039, 100038, 100040}},
        {"no type", 1, 0, bothFeatures, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = HooksTestSet::make();
        set->table = napiTable(c.napis);
        const TestChannel channel(*set, c.prefix);
        channel.type->setValue(QVariant(c.type));
        // The comparison includes the order under the advanced settings, not just which dependents
        // are there.
        EXPECT_EQ(childBaseIds(channel.advancedNode()), c.dependents);
        for (uint32_t id : c.dependents)
            EXPECT_TRUE(set->findParameter(PId(id, c.prefix, true)));
    }
}

TEST(InputTypeTree, SwitchingTypesReplacesTheDependentsAndTheSlotCells)
{
    auto set = HooksTestSet::make();
    set->table = napiTable(bothFeatures);
    set->populated = true;
    const TestChannel channel(*set, 5); // features 0x2 | 0x8
    channel.type->setValue(QVariant(9));
    EXPECT_EQ(childBaseIds(channel.advancedNode()), (Ids{100037, 100074, 100039, 100038, 100040}));
    EXPECT_EQ(slotCells(channel), (Ids{100068, 100069, 100070, 100071, 100072, 100073}));
    for (uint32_t slot : slotCells(channel)) {
        const auto cell = set->findParameter(PId(slot, 5, true));
        // Cells made by the rebuild are not edits by the user, so they must not show up as unsaved
        // changes.
        EXPECT_FALSE(cell->isDirty());
        EXPECT_NE(std::find(set->finalised.begin(), set->finalised.end(), cell.get()), set->finalised.end());
    }

    // The old cells leave the tree through it: announced, and out of its index.
    std::vector<KivoTest::UID> oldCells;
    // The node ids are collected before the switch, because afterwards the cells can no longer be
    // found in the set.
    for (uint32_t slot : slotCells(channel))
        oldCells.push_back(set->findParameter(PId(slot, 5, true))->treeUid());
    // Without this check an empty list would let the loop over the old cells pass without testing
    // anything.
    ASSERT_EQ(oldCells.size(), 6u);
    // Starts listening only after the first build, so the removals it records come from the change
    // to type 1.
    KivoTest::TreeEvents events(*set->tree);
    channel.type->setValue(QVariant(1));
    for (KivoTest::UID uid : oldCells) {
        EXPECT_EQ(set->tree->nodeByUid(uid), nullptr);
        // Exactly one removal per cell, with the group as parent: a missing one would leave a view
        // with a stale row, a double one would make it remove a row too many.
        EXPECT_EQ(std::count_if(events.removed.begin(), events.removed.end(),
                                [&](const KivoTest::TreeEvents::Removed& r) {
                                    return r.node == uid && r.parent == channel.group->uid();
                                }),
                  1);
    }
    EXPECT_EQ(childBaseIds(channel.advancedNode()), (Ids{100037, 100074, 100039, 100038}));
    EXPECT_EQ(slotCells(channel), (Ids{100051, 100052, 100053, 100054, 100055, 100056, 100057, 100058, 100059, 100060}));
    // The old parameters must leave the set as well as the tree, or a lookup by id would still
    // find a cell of type 9.
    EXPECT_FALSE(set->findParameter(PId(100068, 5, true)));
    EXPECT_FALSE(set->findParameter(PId(100040, 5, true)));

    channel.type->setValue(QVariant(0));
    EXPECT_TRUE(childBaseIds(channel.advancedNode()).empty());
    EXPECT_TRUE(slotCells(channel).empty());
}

TEST(InputTypeTree, LeavingATypeDropsItsSlotCellsInputsFromTheRules)
{
    auto set = HooksTestSet::make();
    set->table = napiTable({{7, 5}});
    const TestChannel channel(*set, 2); // the channel's virtual inputs start at 1048
    channel.type->setValue(QVariant(9));
    ASSERT_EQ(slotCells(channel).size(), 6u);
    EXPECT_EQ(std::dynamic_pointer_cast<Kivo::ControlIO::Parameter_NewRuleCell>(set->findParameter(PId(100072, 2, true)))
                  ->virtualId(),
              1050); // position 2 of band 0

    const auto rules = set->findParameter(PId(0x800008, 1, false));
    // The first two rules mix an input of this channel with one of another, 1048 with 1024 and
    // 1050 with 1025. The third uses only 1072, which lies outside the channel's six cell inputs.
    rules->setBlobValue(blobOf(model({andRule(35, {plain(1048), plain(1024)}), orRule(14, {plain(1050), plain(1025)}),
                                      andRule(4096, {plain(1072)})})));
    // Going to type 0 removes the cells and takes 1048 and 1050 out of the rules, while 1024 or
    // 1025, and 1072, are still referenced.
    channel.type->setValue(QVariant(0));
    const KivoSql::RulesModel left = modelOf(rules->blobValue());
    EXPECT_FALSE(referencesAny(left, 1048, 1053));
    EXPECT_TRUE(referencesAny(left, 1024, 1025)); // other channels' inputs stay
    EXPECT_TRUE(referencesAny(left, 1072, 1072));
    EXPECT_TRUE(slotCells(channel).empty());
}

TEST(InputTypeTree, WithoutARulesBlobTheCellsGoAllTheSame)
{
    auto set = HooksTestSet::make();
    set->table = napiTable({{7, 5}});
    const TestChannel channel(*set, 2);
    channel.type->setValue(QVariant(9));
    ASSERT_EQ(slotCells(channel).size(), 6u);
    // The rules parameter goes only once the six cells exist, so the next change of type has cells
    // to remove but no rules to tidy up. That must not stop the removal.
    set->parameters.erase(std::find(set->parameters.begin(), set->parameters.end(),
                                    set->findParameter(PId(0x800008, 1, false))));
    channel.type->setValue(QVariant(0));
    EXPECT_TRUE(slotCells(channel).empty());
}

TEST(InputTypeTree, ADependentWithoutMetadataIsLeftOut)
{
    auto set = HooksTestSet::make();
    set->table = napiTable(bothFeatures);
    // With these features type 5 would have 100037, 100074, 100039 and 100038. The two ids without
    // metadata are skipped and the other two keep their order.
    set->withoutMetadata = {100074, 100039};
    const TestChannel channel(*set, 1);
    channel.type->setValue(QVariant(5));
    EXPECT_EQ(childBaseIds(channel.advancedNode()), (Ids{100037, 100038}));
}

TEST(InputTypeTree, DisabledInputParksItsPortModeAndTypeAndShowsPortModeZero)
{
    auto set = HooksTestSet::make();
    set->table = napiTable(noFeatures);
    const TestChannel channel(*set, 1);
    auto metadata = Kivo::ControlIO::findRuleMetadataParameter(*set);
    // A disabled input: its switch is off and stays off through the rebuild.
    auto enable =
        set->addSample<Kivo::ControlIO::Parameter_Bool_EnableInputType>(100037, true, 1, channel.advancedNode());
    enable->setValue(QVariant(false));

    // The rebuild works out port mode 10 for type 5, but the input is disabled. The 10 is
    // therefore stored with the type in the channel's metadata entry and the port mode itself goes
    // to 0.
    channel.type->setValue(QVariant(5));
    const auto parked = entryFor(*metadata, 1);
    ASSERT_TRUE(parked.has_value());
    // Type 5 with fail-safe off, on a chair without stability checking, is port mode 10.
    EXPECT_EQ(parked->portMode, ScalarValue::fromRaw(10));
    EXPECT_EQ(parked->inputType, ScalarValue::fromRaw(5));
    EXPECT_EQ(channel.portMode->currentItemValue(), 0u);
    const auto rebuilt = Kivo::ControlIO::findEnableInputTypeParameter(*set, 1);
    ASSERT_TRUE(rebuilt);
    // The rebuild makes a new switch instead of reusing this one. The test still holds the old
    // object, so its address cannot have been given to the new one and the comparison is
    // meaningful.
    EXPECT_NE(rebuilt, enable);
    EXPECT_FALSE(rebuilt->wordValue().toBool());

    // Type 7 has no enable switch: the input is enabled, nothing stays parked.
    channel.type->setValue(QVariant(7));
    EXPECT_FALSE(entryFor(*metadata, 1).has_value());
    EXPECT_EQ(channel.portMode->currentItemValue(), 1u); // type 7, normally open
}

TEST(InputTypeTree, ShownPositionIsNeverTakenAsTheType)
{
    // The definition lists the types backwards, so a type's position in the
    // shown list differs from its value.
    Kivo::ParameterDefinition backwards = KivoTest::sampleDefinition(100036, true);
    std::reverse(backwards.enumItems.begin(), backwards.enumItems.end());
    const struct
    {
        const char* name;
        int32_t type;
        Ids dependents;
    } cases[] = {
        {"type 5 shown at another position", 5, {100037, 100074, 100039, 100038}},
        {"a value the list does not show (-1)", 42, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = HooksTestSet::make();
        set->table = napiTable(bothFeatures);
        auto type = std::dynamic_pointer_cast<Kivo::ControlIO::Parameter_Enum_InputType>(
            Kivo::createParameter(set->addMetaParameter(backwards), 1));
        type->setValue(QVariant(c.type)); // before it joins the set: no rebuild yet
        const TestChannel channel(*set, 1);
        // The channel's own input type gives way to the one built from the reversed definition, so
        // a lookup of 100036 at prefix 1 finds the latter.
        set->parameters.erase(std::find(set->parameters.begin(), set->parameters.end(), channel.type));
        type->setParameterSet(set);
        set->addParameter(type, channel.group);
        type->refreshProperties();
        // If position and value happened to be equal, mixing them up would go unnoticed, so the
        // case is worth running only when they differ.
        ASSERT_NE(type->property(ParameterPropertyRole::DisplayValue).toInt(), c.type);

        const Kivo::ParameterPropertyRoles shown{ParameterPropertyRole::DisplayValue};
        // Reports a change of the type's own display value, which holds a list position. The type
        // must stay 5, or 42, and the dependents must follow that value and not the position.
        type->update(type.get(), &shown);
        EXPECT_EQ(type->currentItemValue(), uint32_t(c.type));
        EXPECT_EQ(childBaseIds(channel.advancedNode()), c.dependents);
    }
}

TEST(InputTypeTree, MissingAdvancedSettingsIsFailFastAndNoSetDoesNothing)
{
    auto set = HooksTestSet::make();
    set->addSample<Kivo::Parameter_Blob_CIORules>(0x800008, false, 1);
    set->addSample<Kivo::ControlIO::Parameter_Blob_RuleMetadata>(0x800009, false, 1);
    // The channel is put together by hand because TestChannel would bring the advanced settings
    // along. Rules, metadata and port mode are all present, which leaves the missing settings node
    // as the cause of the throw.
    Kivo::TreeNodeSource* group = set->addGroup();
    set->addSample<Kivo::ControlIO::Parameter_Enum_InputPortMode>(2, true, 1, group);
    auto type = set->addSample<Kivo::ControlIO::Parameter_Enum_InputType>(100036, true, 1, group);
    EXPECT_THROW(type->setValue(QVariant(5)), Kivo::FailFast);

    // Created from a definition but never given a set, so there is no channel to rebuild. The
    // value is still stored, and calling applyInputType directly returns without effect.
    auto orphan = std::dynamic_pointer_cast<Kivo::ControlIO::Parameter_Enum_InputType>(
        Kivo::createParameter(set->addMetaParameter(KivoTest::sampleDefinition(100036, true)), 3));
    orphan->setValue(QVariant(5));
    orphan->applyInputType();
    EXPECT_EQ(orphan->currentItemValue(), 5u);
}

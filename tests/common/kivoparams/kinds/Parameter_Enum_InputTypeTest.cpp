/*
 * Checks which input types a channel may have: the types offered for selection, the types that fit
 * the port mode in force, their validation, and when the input type becomes read-only. The
 * fixture's set carries a NAPI table, modules and firmware that a test can replace, and
 * TestChannel adds the channel's parameters and tree nodes to it. Fit is decided from the port
 * mode while the input is enabled, and from the rule metadata entry parked for the channel while
 * it is disabled. Validation gives the same answer for the types tried here, with types 3 and 4
 * refused.
 */
#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_EnableInputType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"
#include "tests/common/kivoparams/ChairSetSupport.h"
#include "tests/common/kivoparams/HooksTestSupport.h"
#include "tests/common/qdx/RulesTestSupport.h"

#include <gtest/gtest.h>

using Kivo::ParameterPropertyRole;
using Kivo::ScalarValue;
using Kivo::Validity;
using Kivo::ControlIO::inputTypeFitsChannel;
using Kivo::ControlIO::RuleMetadataEntry;
using KivoTest::HooksTestSet;
using KivoTest::napiTable;
using KivoTest::TestChannel;

namespace {

ScalarValue raw(int32_t value)
{
    return ScalarValue::fromRaw(value);
}

// An enable switch that leaves the port mode and the rule metadata to the test.
class QuietEnable : public Kivo::ControlIO::Parameter_Bool_EnableInputType
{
public:
    using Kivo::ControlIO::Parameter_Bool_EnableInputType::Parameter_Bool_EnableInputType;

    void doValueChangedHook() override {}
};

class InputType : public ::testing::Test
{
protected:
    // Pairs are a NAPI number and its version. Tests that need other features replace the whole
    // table.
    InputType() { set->table = napiTable({{7, 5}, {8, 5}}); }

    // The switch has to be in the set, where the fit check finds it by id, and is also hung under
    // the given node as a channel's real switch would be.
    std::shared_ptr<Kivo::ControlIO::Parameter_Bool_EnableInputType> addEnable(uint8_t prefix, bool on,
                                                                               Kivo::TreeNodeSource* under)
    {
        auto enable = std::make_shared<QuietEnable>(set->addMetaParameter(KivoTest::sampleDefinition(100037, true)));
        set->adopt(enable, prefix);
        under->appendChild(std::make_shared<Kivo::TreeNodeSource>(set->tree, enable));
        enable->setValue(QVariant(on));
        return enable;
    }

    Kivo::ControlIO::Parameter_Blob_RuleMetadata& metadata()
    {
        // Dereferenced without a check, so a TestChannel must have been built on the set first; a
        // bare set has no rule metadata parameter.
        return *Kivo::ControlIO::findRuleMetadataParameter(*set);
    }

    std::shared_ptr<HooksTestSet> set = HooksTestSet::make();
};

} // namespace

TEST_F(InputType, OffersTheTypesItsChannelAndModulesAllow)
{
    using Modules = std::map<std::pair<uint16_t, uint8_t>, bool>;
    using Firmware = std::map<std::pair<uint16_t, uint8_t>, VersionList>;
    const struct
    {
        const char* name;
        uint8_t prefix;
        Modules modules;
        Firmware firmware;
        std::vector<uint32_t> offered;
    } cases[] = {
        {"switch-input features (0x2)", 1, {}, {}, {0, 1, 2, 5, 7, 8}},
        {"features 0x4", 2, {}, {}, {0, 9}},
        {"a channel without parameters", 124, {}, {}, {9}},
        {"no channel instance at all", 7, {}, {}, {9}},
        {"every feature, no chair to ask", 20, {}, {}, {0, 1, 2, 5, 6, 7, 8, 9, 10, 11}},
        {"type 11 needs its variant on the chair", 20, {{{64, 0}, false}, {{69, 0}, true}}, {},
         {0, 1, 2, 5, 6, 7, 8, 9, 10}},
        {"a legacy module offers 0, 10 and 11 only", 20, {{{64, 0}, true}}, {{{64, 0}, makeVersionList(1, 0, 0, 0)}},
         {0, 10, 11}},
        {"later firmware is no legacy", 20, {{{64, 0}, true}}, {{{64, 0}, makeVersionList(2, 0, 0, 0)}},
         {0, 1, 2, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both maps are replaced as a whole, so modules of an earlier case do not carry over.
        set->modules = c.modules;
        set->firmware = c.firmware;
        const TestChannel channel(*set, c.prefix);
        // Filtering the full item list directly and asking for the selectable items must agree, so
        // the filter is shown to be in use for selection as well.
        EXPECT_EQ(KivoTest::valuesOf(channel.type->inputTypeItems(channel.type->allItems())), c.offered);
        EXPECT_EQ(KivoTest::valuesOf(channel.type->selectableItems()), c.offered);
    }
}

TEST_F(InputType, TypeFitsTheChannelByThePortModeInForce)
{
    const TestChannel channel(*set, 1);
    const auto fits = [&](uint32_t type) { return inputTypeFitsChannel(*set, 1, type); };

    // Nothing set and nothing parked: only "no type" fits.
    EXPECT_TRUE(fits(0));
    EXPECT_FALSE(fits(5));
    // An enabled input (no enable switch counts as enabled) fits by its port mode.
    channel.portMode->setWordValue(raw(10));
    EXPECT_TRUE(fits(5));
    EXPECT_FALSE(fits(1));
    EXPECT_FALSE(fits(0));
    addEnable(1, true, channel.advancedNode());
    EXPECT_TRUE(fits(5));

    // A disabled input shows port mode 0 and fits by what is parked for it.
    set->findParameter(Kivo::PId(100037, 1, true))->setValue(QVariant(false));
    EXPECT_FALSE(fits(5)); // the port still shows a mode
    channel.portMode->setWordValue(raw(0));
    EXPECT_FALSE(fits(5)); // nothing parked
    // With the port at 0 the parked pair decides: port mode 10 with type 5 lets only type 5
    // through among the three tried.
    setEntry(metadata(), 1, RuleMetadataEntry{raw(10), raw(5)});
    EXPECT_TRUE(fits(5));
    EXPECT_FALSE(fits(1));
    EXPECT_FALSE(fits(0)); // something is parked
    // A parked switch input (type 3) stands for type 9, not for itself.
    setEntry(metadata(), 1, RuleMetadataEntry{raw(3), raw(3)});
    EXPECT_TRUE(fits(9));
    EXPECT_FALSE(fits(3));
    setEntry(metadata(), 1, RuleMetadataEntry{raw(10), raw(4)});
    EXPECT_FALSE(fits(9)); // 10 is no port mode of type 9
}

TEST_F(InputType, SwitchTypesThreeAndFourAlwaysValidateAsNone)
{
    const TestChannel channel(*set, 1);
    // There is no enable switch, so the input counts as enabled and mode 3 decides: type 9 can
    // have that mode, type 5 cannot.
    channel.portMode->setWordValue(raw(3));
    for (int32_t type : {3, 4})
        EXPECT_EQ(channel.type->doValidateValueHook(set.get(), raw(type)), Validity::None);
    EXPECT_EQ(channel.type->doValidateValueHook(set.get(), raw(9)), Validity::Valid);
    EXPECT_EQ(channel.type->doValidateValueHook(set.get(), raw(5)), Validity::None);
    // Type 9 was valid with a set just above; without one there is no port mode to compare with,
    // and the answer is Orphan.
    EXPECT_EQ(channel.type->doValidateValueHook(nullptr, raw(9)), Validity::Orphan);
}

TEST_F(InputType, FitNeedsThePortModeAndTheRuleMetadata)
{
    // The parameters are added one at a time, so the second throw can only come from the missing
    // rule metadata. With both present but nothing set or parked, the answer is a plain false.
    auto bare = HooksTestSet::make();
    EXPECT_THROW(inputTypeFitsChannel(*bare, 1, 5), Kivo::FailFast);
    bare->addSample<Kivo::ControlIO::Parameter_Enum_InputPortMode>(2, true, 1);
    EXPECT_THROW(inputTypeFitsChannel(*bare, 1, 5), Kivo::FailFast);
    bare->addSample<Kivo::ControlIO::Parameter_Blob_RuleMetadata>(0x800009, false, 1);
    EXPECT_FALSE(inputTypeFitsChannel(*bare, 1, 5));
}

TEST_F(InputType, StopDrivingAndSeatingSupportByType)
{
    const auto supportedOn = [&](uint32_t type, std::initializer_list<std::pair<uint32_t, uint8_t>> napis) {
        set->table = napiTable(napis);
        return Kivo::ControlIO::supportsStopDrivingAndSeatingFor(type, *set);
    };
    // These types depend on NAPI 8 from version 5 on: 5 and 9 pass, 4 is too low, and a table with
    // NAPI 7 alone does not help.
    for (uint32_t type : {1u, 2u, 5u, 9u}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(supportedOn(type, {{8, 5}}));
        EXPECT_TRUE(supportedOn(type, {{8, 9}}));
        EXPECT_FALSE(supportedOn(type, {{8, 4}}));
        EXPECT_FALSE(supportedOn(type, {{7, 5}}));
    }
    // These types are supported even with an empty table. The last one is -1 as an unsigned value,
    // so the rule holds up to the end of the range.
    for (uint32_t type : {3u, 4u, 12u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(supportedOn(type, {}));
    }
    // NAPI 8 at a sufficient version does not help these types, so the type is decisive before the
    // table is.
    for (uint32_t type : {0u, 6u, 7u, 8u, 10u, 11u}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(supportedOn(type, {{8, 5}}));
    }
}

TEST_F(InputType, ReadOnlyWhileARuleCellOfItsSlotsHoldsATermTheViewsCannotChange)
{
    // The slot cell 100069 at prefix 2 owns input 1049. With NAPI 1 the drive
    // outputs are offered: the horn (14) to every user, drive inhibit (35)
    // only from OEM up; no selection node names 4098.
    const struct
    {
        const char* name;
        int32_t type;
        int itemLevel; // access level of the type's item
        uint16_t cellOutput; // 0: no rules
        bool expected;
    } cases[] = {
        {"no cell holds a term", 9, 0, 0, false},
        {"a cell with a term the user may change", 9, 0, 14, false},
        {"a cell with a read-only term", 9, 0, 35, true},
        {"a cell with a restricted term", 9, 0, 4098, true},
        {"a type the channel does not offer, open to the user", 5, 0, 0, false},
        {"a type neither offered nor within the user's level", 5, Enums::AccessLevel_OEM, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto caseSet = HooksTestSet::make();
        caseSet->table = c.cellOutput != 0 ? napiTable({{1, 1}, {7, 5}}) : napiTable({{7, 5}});
        // The item's access level is changed in the definition before the channel is built from
        // it, as the input type takes its items from there.
        Kivo::ParameterDefinition definition = KivoTest::sampleDefinition(100036, true);
        for (Kivo::EnumItem& item : definition.enumItems)
            if (int32_t(item.value) == c.type)
                item.accessLevel = c.itemLevel;
        const TestChannel channel(*caseSet, 2, definition);
        const auto& type = channel.type;
        // Setting type 9 is what creates the slot cells, so cell 100069 can be looked up only
        // after this. Type 5 is not offered at prefix 2, which has only 0 and 9, and there the
        // item's access level decides.
        type->setValue(QVariant(c.type));
        if (c.cellOutput != 0) {
            const auto cell = caseSet->findParameter(Kivo::PId(100069, 2, true));
            ASSERT_TRUE(cell);
            const std::shared_ptr<Kivo::Parameter> rules = caseSet->findParameter(Kivo::PId(0x800008, 1, false));
            ASSERT_TRUE(rules);
            // The rule joins the case's output with input 1049, the one the cell owns, so the cell
            // now holds that output as a term.
            rules->setBlobValue(KivoTest::rulesWith(
                {KivoTest::rulePattern(KivoQdxRules::RulePatternKind::Simple, c.cellOutput, 1049)}));
        }
        // The rules changed after the type was set, so the read-only property is worked out again
        // before it is read.
        type->refreshProperties();
        EXPECT_EQ(type->property(ParameterPropertyRole::ReadOnly).toBool(), c.expected);
    }
}

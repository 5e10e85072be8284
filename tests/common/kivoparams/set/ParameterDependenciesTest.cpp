#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/set/DependencyList.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

#include <algorithm>

using Kivo::PId;

namespace {

PId stored(uint32_t id, uint8_t prefix)
{
    return PId(id, prefix, false);
}

PId derived(uint32_t id, uint8_t prefix)
{
    return PId(id, prefix, true);
}

// Every NAPI of the sample, so that every definition is at hand.
std::shared_ptr<Kivo::ParameterSet> fullSet()
{
    KivoTest::sampleQdx();
    KivoComms::Blobs::NapiVector vector;
    for (const auto& [name, version] : std::initializer_list<std::pair<uint32_t, uint8_t>>{
             {1, 3}, {5, 3}, {7, 6}, {8, 1}, {9, 1}, {11, 3}, {13, 1}, {14, 1}, {15, 1}, {19, 2}, {27, 2}, {29, 1},
             {31, 1}})
        vector.push_back({KivoComms::Blobs::NapiName(name), version});
    return Kivo::ParameterSet::create(KivoTest::tableOf({vector}));
}

class ParameterDependencies : public ::testing::Test
{
protected:
    std::shared_ptr<Kivo::Parameter> add(PId id)
    {
        EXPECT_TRUE(set->addParameterById(id)) << id.baseId();
        return set->findParameter(id);
    }
    bool dependsOn(PId dependent, PId source) const { return set->dependencies().dependsOn(dependent, source); }

    std::shared_ptr<Kivo::ParameterSet> set = fullSet();
};

} // namespace

TEST(DependencyList, KeepsOneEntryPerSourceAndEachDependentOnce)
{
    Kivo::DependencyList list;
    list.addDependency(stored(2, 1), stored(1, 1));
    list.addDependency(stored(2, 1), stored(1, 1));
    list.addDependency(stored(3, 1), stored(1, 1));
    list.addDependency(stored(2, 1), derived(1, 1)); // virtual: another source
    list.addDependency(stored(1, 1), stored(3, 1));
    ASSERT_EQ(list.entries().size(), 3u);
    EXPECT_EQ(*list.dependentsOf(stored(1, 1)), (std::vector<PId>{stored(2, 1), stored(3, 1)}));
    EXPECT_EQ(list.dependentsOf(stored(1, 2)), nullptr);

    list.remove(stored(3, 1));
    EXPECT_EQ(*list.dependentsOf(stored(1, 1)), (std::vector<PId>{stored(2, 1)}));
    EXPECT_EQ(list.dependentsOf(stored(3, 1)), nullptr);
    EXPECT_EQ(list.entries().size(), 2u);
    EXPECT_TRUE(list.dependsOn(stored(2, 1), derived(1, 1)));
}

TEST(DependencyList, APairRemovedByIdOrPatternCanBeAddedAgain)
{
    Kivo::DependencyList list;
    list.addDependency(stored(2, 1), stored(1, 1));
    list.addDependency(stored(3, 1), stored(1, 1));
    list.addDependency(stored(3, 2), stored(1, 1));
    list.addDependency(stored(1, 1), stored(2, 1));

    list.remove(stored(2, 1)); // as dependent and as source
    EXPECT_FALSE(list.dependsOn(stored(2, 1), stored(1, 1)));
    EXPECT_FALSE(list.dependsOn(stored(1, 1), stored(2, 1)));
    list.addDependency(stored(2, 1), stored(1, 1));
    list.addDependency(stored(1, 1), stored(2, 1));
    EXPECT_EQ(*list.dependentsOf(stored(1, 1)), (std::vector<PId>{stored(3, 1), stored(3, 2), stored(2, 1)}));
    EXPECT_EQ(*list.dependentsOf(stored(2, 1)), (std::vector<PId>{stored(1, 1)}));

    list.removeMatching(stored(3, 0), stored(1, 0)); // base id 3 at any prefix
    EXPECT_EQ(*list.dependentsOf(stored(1, 1)), (std::vector<PId>{stored(2, 1)}));
    EXPECT_FALSE(list.dependsOn(stored(3, 2), stored(1, 1)));
    list.addDependency(stored(3, 2), stored(1, 1));
    EXPECT_TRUE(list.dependsOn(stored(3, 2), stored(1, 1)));
    EXPECT_EQ(*list.dependentsOf(stored(1, 1)), (std::vector<PId>{stored(2, 1), stored(3, 2)}));

    // An entry emptied by a pattern goes, and comes back with its next dependent.
    list.removeMatching(stored(1, 0), stored(2, 1));
    EXPECT_EQ(list.dependentsOf(stored(2, 1)), nullptr);
    list.addDependency(stored(1, 1), stored(2, 1));
    EXPECT_EQ(*list.dependentsOf(stored(2, 1)), (std::vector<PId>{stored(1, 1)}));
}

TEST_F(ParameterDependencies, ARuleCellFollowsItsChannelAndDrivesTheSettleTime)
{
    ASSERT_TRUE(set);
    const auto cell = add(derived(100050, 3));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(dependsOn(stored(163, 3), cell->pid()));
    EXPECT_TRUE(dependsOn(cell->pid(), derived(100074, 3)));
    EXPECT_TRUE(dependsOn(cell->pid(), stored(0x800008, 1)));
    EXPECT_TRUE(dependsOn(cell->pid(), stored(0x80002A, 1)));
    for (uint32_t other = 100041; other <= 100106; ++other) {
        if (other > 100073 && other < 100100)
            continue;
        SCOPED_TRACE(other);
        EXPECT_EQ(dependsOn(cell->pid(), derived(other, 3)), other != 100050);
        EXPECT_FALSE(dependsOn(cell->pid(), derived(other, 4)));
    }
    // A name blob that joins later drives the cell too; leaving drops it again.
    const auto names = add(stored(0x80002D, 3));
    ASSERT_TRUE(names);
    EXPECT_TRUE(dependsOn(cell->pid(), names->pid()));
    set->removeParameter(cell);
    EXPECT_FALSE(dependsOn(stored(163, 3), cell->pid()));
    EXPECT_EQ(set->dependencies().dependentsOf(cell->pid()), nullptr);
}

TEST_F(ParameterDependencies, FinaliseAddsTheFixedPairsBothWaysAndTheFixedTable)
{
    ASSERT_TRUE(set);
    const auto position = add(stored(1153, 4));
    ASSERT_TRUE(position);
    set->finalise();
    for (const auto& [a, b] : std::initializer_list<std::pair<uint32_t, uint32_t>>{{70, 71}, {12, 14}}) {
        EXPECT_TRUE(dependsOn(stored(a, 1), stored(b, 1)));
        EXPECT_TRUE(dependsOn(stored(b, 1), stored(a, 1)));
    }
    EXPECT_TRUE(dependsOn(stored(93, 1), stored(92, 1)));
    EXPECT_FALSE(dependsOn(stored(71, 2), stored(70, 2)));
    // The position channel word of prefix 17, wherever the word sits.
    EXPECT_TRUE(dependsOn(position->pid(), stored(690, 17)));
    EXPECT_FALSE(dependsOn(position->pid(), stored(690, 4)));

    // Finalising again adds nothing new.
    const std::size_t entries = set->dependencies().entries().size();
    set->finalise();
    EXPECT_EQ(set->dependencies().entries().size(), entries);

    EXPECT_THROW(set->registerFixedDependencies(nullptr), Kivo::FailFast);
    EXPECT_THROW(set->registerChannelMarkerDependents(nullptr), Kivo::FailFast);
}

TEST_F(ParameterDependencies, FixedTableRowsByBaseId)
{
    ASSERT_TRUE(set);
    const struct
    {
        PId registered;
        std::vector<PId> sources;
    } rows[] = {
        {stored(28, 2), {stored(29, 2), stored(52, 2)}},
        {stored(163, 5), {stored(0x800008, 1), derived(100036, 5)}},
        {stored(404, 3), {derived(100025, 3), stored(0x800008, 1)}},
        {derived(100029, 3), {derived(100031, 3), stored(409, 3)}},
        {derived(100027, 3), {derived(100025, 3), derived(100024, 3), stored(407, 3)}},
        {stored(1113, 6), {stored(690, 3)}},
        {stored(1152, 4), {stored(690, 16)}},
        {derived(100143, 2), {stored(1153, 2)}},
        {derived(100203, 2), {stored(761, 2), stored(690, 2), derived(100200, 2)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.registered.baseId());
        // An unowned record: the table reads only the id.
        Kivo::ParameterDefinition definition;
        definition.isVirtual = row.registered.isVirtual();
        (definition.isVirtual ? definition.virtualBaseId : definition.id) = row.registered.baseId();
        auto parameter =
            std::make_shared<KivoTest::TestParameter>(Kivo::Store::MetaParameter::fromDefinition(definition));
        ASSERT_TRUE(parameter->setPId(row.registered.baseId(), row.registered.prefix()));
        set->registerFixedDependencies(parameter);
        for (PId source : row.sources)
            EXPECT_TRUE(dependsOn(parameter->pid(), source)) << source.baseId();
    }
    EXPECT_FALSE(dependsOn(stored(1152, 4), stored(690, 4)));
    EXPECT_FALSE(dependsOn(stored(1113, 6), stored(690, 6)));
}

TEST_F(ParameterDependencies, FunctionPurposeAndPortModeAndMarkers)
{
    ASSERT_TRUE(set);
    Kivo::UserProfileTable::Profile profile{5, 0, {}};
    Kivo::UserProfileTable::Function utility;
    utility.id = 1;
    utility.purpose = Enums::Purpose_Utility;
    utility.prefix = 2;
    set->registerFunctionPurposeDependency(utility, profile);
    EXPECT_TRUE(dependsOn(derived(100015, 2), stored(2008, 5)));
    const std::size_t entries = set->dependencies().entries().size();
    Kivo::UserProfileTable::Function unknown = utility;
    unknown.purpose = 0xFF;
    set->registerFunctionPurposeDependency(unknown, profile);
    EXPECT_EQ(set->dependencies().entries().size(), entries);

    // A new motion marker drives the rule cells that exist, and no selector
    // while there is none.
    const auto cell = add(derived(100041, 1));
    const auto marker = add(stored(0x80002B, 2));
    ASSERT_TRUE(cell && marker);
    set->registerChannelMarkerDependents(marker);
    ASSERT_NE(set->dependencies().dependentsOf(marker->pid()), nullptr);
    EXPECT_EQ(*set->dependencies().dependentsOf(marker->pid()), (std::vector<PId>{cell->pid()}));
}

TEST_F(ParameterDependencies, APortModeTakesTheStoredModeOfItsChannel)
{
    // NAPI 7 at version 5 still carries the stored mode (160).
    set = Kivo::ParameterSet::create(
        KivoTest::tableOf({{{KivoComms::Blobs::NapiName(1), 3}, {KivoComms::Blobs::NapiName(7), 5}}}));
    ASSERT_TRUE(set);
    const auto storedMode = add(stored(160, 4));
    ASSERT_TRUE(storedMode);
    storedMode->setWordValue(Kivo::ScalarValue::fromRaw(3));
    const auto portMode = add(derived(2, 4));
    ASSERT_TRUE(portMode);
    EXPECT_EQ(portMode->wordValue().raw(), 3);
    EXPECT_TRUE(dependsOn(portMode->pid(), storedMode->pid()));

    // Without the stored mode nothing is copied and nothing is listed.
    const auto alone = add(derived(2, 5));
    ASSERT_TRUE(alone);
    EXPECT_FALSE(alone->hasWordValue());
    for (const Kivo::DependencyList::Entry& entry : set->dependencies().entries())
        EXPECT_EQ(std::count(entry.dependents.begin(), entry.dependents.end(), alone->pid()), 0);
}

TEST_F(ParameterDependencies, ChairAngleChoiceFollowsEveryMarkerAndInputTypeThatExists)
{
    ASSERT_TRUE(set);
    const auto marker = add(stored(0x800037, 1));
    const auto sequence = add(stored(1111, 2));
    const auto derivedSequence = add(derived(100111, 4));
    const auto inputType = add(derived(100036, 5));
    const auto choice = add(stored(691, 1));
    ASSERT_TRUE(marker && sequence && derivedSequence && inputType && choice);
    set->registerFixedDependencies(choice);
    // No chair-angle channel of the sample uses prefix 1: the position words count too.
    for (PId source : {marker->pid(), sequence->pid(), derivedSequence->pid(), inputType->pid(), stored(690, 1)})
        EXPECT_TRUE(dependsOn(choice->pid(), source)) << source.baseId();

    // A new input type and a new chair-angle marker drive the choice.
    set->registerChannelMarkerDependents(inputType);
    set->registerChannelMarkerDependents(marker);
    EXPECT_TRUE(dependsOn(choice->pid(), inputType->pid()));
    EXPECT_EQ(*set->dependencies().dependentsOf(marker->pid()), (std::vector<PId>{choice->pid()}));
}

TEST_F(ParameterDependencies, FinaliseMakesEachFunctionsPrimaryInputFollowItsProfile)
{
    ASSERT_TRUE(set);
    Kivo::UserProfileTable& table = set->userNavManager().userProfileTable();
    ASSERT_TRUE(table.fromBytes(QByteArray::fromHex("02  01 00 01 01 00 00 02 00 00  05 00 01 02 00 03 02 00 00")));
    set->finalise();
    EXPECT_TRUE(dependsOn(derived(100005, 2), stored(2008, 1)));
    EXPECT_TRUE(dependsOn(derived(100015, 2), stored(2008, 5)));
    EXPECT_FALSE(dependsOn(derived(100015, 2), stored(2008, 1)));
}

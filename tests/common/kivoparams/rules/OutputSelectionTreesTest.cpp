#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNode.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"

#include <gtest/gtest.h>

#include <vector>

using Kivo::VirtualIOSelectionNode;
using KivoTest::functionOf;

namespace {

// Node ids depth first, pre-order.
std::vector<int32_t> idsOf(const VirtualIOSelectionNode& tree)
{
    std::vector<int32_t> ids{tree.data().id};
    for (const VirtualIOSelectionNode* child : tree.childPointers()) {
        const std::vector<int32_t> below = idsOf(*child);
        ids.insert(ids.end(), below.begin(), below.end());
    }
    return ids;
}

// Function 1 drives in profile 1; function 2 (output 29954, node 121) is a
// template. The sample's output tree (sample.sql, sample-selection.sql):
//   10 seating: 100..103 motions 1..4 (state), 104 a step (event), all on
//      motion channels 1..4; the set has motion channels 1 and 2 only
//   11 positions (channels the set lacks)   13 lighting (the same)
//   12 functions: 120 function 1, 121 function 2
//   14 control I/O (state only): 140 {1400, 1401}, 141 {1410, no parameters}
//   15 drive: 150 horn (event), 151 drive inhibit, 152 chair angle (state)
class OutputSelectionTrees : public ::testing::Test
{
protected:
    KivoTest::NavigationSet nav{{{1, 0x01, {functionOf(1, Enums::Purpose_Drive, 1)}},
                                 {254, 0x00, {functionOf(2, Enums::Purpose_Drive, 2)}}}};
    std::shared_ptr<Kivo::ParameterSet> set = nav.set;
};

} // namespace

TEST_F(OutputSelectionTrees, TheFullTreeKeepsWhatTheConfigurationCanUse)
{
    // Node 121 goes although function 2 exists: it is a template; the
    // channel rule takes motions 3 and 4, position 3 and lighting, and their
    // emptied categories; 1410's channel carries no parameters, so it stays.
    EXPECT_EQ(idsOf(set->getFullVOSNTreeForParamSet()),
              (std::vector<int32_t>{1, 10, 100, 101, 104, 11, 110, 111, 12, 120, 14, 140, 1400, 1401, 141, 1410, 15,
                                    150, 151, 152}));
}

TEST_F(OutputSelectionTrees, EventTreesDropStateOnlyOutputsAndMotionChannels)
{
    // The state-only control-I/O category is gone with all its subgroups.
    EXPECT_EQ(idsOf(set->getEventVOSNTreeForParamSet()),
              (std::vector<int32_t>{1, 10, 104, 11, 110, 111, 12, 120, 15, 150}));
    // The step fires on an event but lies on a motion channel.
    EXPECT_EQ(idsOf(set->getFallingEdgeEventVOSNTreeForParamSet()),
              (std::vector<int32_t>{1, 11, 110, 111, 12, 120, 15, 150}));
}

TEST_F(OutputSelectionTrees, ARuleCellGetsItsTreeByActivationAndSlot)
{
    const VirtualIOSelectionNode* full = &set->getFullVOSNTreeForParamSet();
    const VirtualIOSelectionNode* event = &set->getEventVOSNTreeForParamSet();
    const VirtualIOSelectionNode* fallingEdge = &set->getFallingEdgeEventVOSNTreeForParamSet();
    const struct
    {
        bool useFullTree;
        bool byBaseId;
        uint32_t baseId;
        const VirtualIOSelectionNode* tree;
    } cases[] = {
        {false, true, 100069, fallingEdge}, {false, true, 100070, fallingEdge}, {false, true, 100072, fallingEdge},
        {false, true, 100073, fallingEdge}, {false, true, 100071, event},       {false, true, 100068, event},
        {false, false, 100072, event},      {true, true, 100072, full},         {true, false, 100041, full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useFullTree << c.byBaseId << " " << c.baseId);
        EXPECT_EQ(&set->outputSelectionTree(c.useFullTree, c.byBaseId, c.baseId), c.tree);
    }
}

TEST_F(OutputSelectionTrees, TreesAreKeptUntilTheirInputsChange)
{
    const auto function121 = [](const VirtualIOSelectionNode& node) { return node.data().id == 121; };
    const VirtualIOSelectionNode* event = &set->getEventVOSNTreeForParamSet();
    const uint64_t builds = set->selectionTrees().builds();
    EXPECT_FALSE(event->findNode(function121));

    // A value of no concern to the trees: the same trees, none built.
    const std::shared_ptr<Kivo::Parameter> name = set->findParameter(Kivo::PId(0x800032, 1, false));
    ASSERT_TRUE(name);
    name->setBlobValue(QByteArray("Outdoor"));
    EXPECT_EQ(&set->getEventVOSNTreeForParamSet(), event);
    EXPECT_EQ(set->selectionTrees().builds(), builds);

    // Function 2 leaves the template for profile 1: the table's blob
    // parameter changes, and the next request builds the trees again.
    const Kivo::UserProfileTable::Function function = *nav.table().findFunction(2);
    nav.table().removeFunction(*nav.table().locateFunction(2));
    nav.table().insertFunction({0, 1}, function);
    for (const VirtualIOSelectionNode* tree :
         {&set->getFullVOSNTreeForParamSet(), &set->getEventVOSNTreeForParamSet(),
          &set->getFallingEdgeEventVOSNTreeForParamSet()}) {
        EXPECT_TRUE(tree->findNode(function121));
    }
    EXPECT_EQ(set->selectionTrees().builds(), builds + 3);
    EXPECT_EQ(&set->getFullVOSNTreeForParamSet(), &set->getFullVOSNTreeForParamSet());
    EXPECT_EQ(set->selectionTrees().builds(), builds + 3);
}

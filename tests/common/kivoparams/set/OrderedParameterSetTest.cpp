#include "KivoCommon/kivoparams/kinds/Parameter_Bool.h"
#include "KivoCommon/kivoparams/set/OrderedParameterSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Kivo::OrderedParameterSet;
using Kivo::Parameter;

namespace {

std::vector<std::shared_ptr<Parameter>> parameters(int count)
{
    std::vector<std::shared_ptr<Parameter>> made;
    for (int i = 0; i < count; ++i)
        made.push_back(std::make_shared<Kivo::Parameter_Bool>(nullptr));
    return made;
}

} // namespace

TEST(OrderedParameterSet, ErasedMembersLeaveTheInsertionOrderOfTheOthers)
{
    const auto p = parameters(5);
    OrderedParameterSet set;
    for (const auto& parameter : p)
        EXPECT_TRUE(set.insert(parameter));
    EXPECT_FALSE(set.insert(p[2])) << "a member is held once";
    EXPECT_FALSE(set.insert(nullptr));

    EXPECT_TRUE(set.erase(p[1].get()));
    EXPECT_FALSE(set.erase(p[1].get()));
    EXPECT_TRUE(set.erase(p[3].get()));
    EXPECT_EQ(set.size(), 3u);
    EXPECT_FALSE(set.contains(p[1].get()));
    EXPECT_EQ(set.inOrder(), (std::vector<std::shared_ptr<Parameter>>{p[0], p[2], p[4]}));

    // Back in: at the end, and erasable again at its new place.
    EXPECT_TRUE(set.insert(p[1]));
    EXPECT_TRUE(set.erase(p[2].get()));
    EXPECT_EQ(set.inOrder(), (std::vector<std::shared_ptr<Parameter>>{p[0], p[4], p[1]}));
    EXPECT_TRUE(set.erase(p[1].get()));
    EXPECT_EQ(set.inOrder(), (std::vector<std::shared_ptr<Parameter>>{p[0], p[4]}));

    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(set.inOrder().empty());
    EXPECT_TRUE(set.insert(p[3]));
    EXPECT_EQ(set.inOrder(), (std::vector<std::shared_ptr<Parameter>>{p[3]}));
}

TEST(OrderedParameterSet, ManyEditsInAndOutKeepTheOrderWithoutReads)
{
    // Parameters edited back and forth enter and leave the modified set each
    // time, with no read of the order in between; members behind the gaps
    // move when the gaps close and must still be found.
    const auto p = parameters(4);
    OrderedParameterSet set;
    set.insert(p[0]);
    for (int round = 0; round < 1000; ++round) {
        ASSERT_TRUE(set.insert(p[2]));
        ASSERT_TRUE(set.insert(p[1]));
        ASSERT_TRUE(set.erase(p[2].get()));
        ASSERT_TRUE(set.erase(p[1].get()));
        ASSERT_EQ(set.size(), 1u);
    }
    set.insert(p[1]);
    set.insert(p[2]);
    set.insert(p[3]);
    for (int round = 0; round < 100; ++round) {
        ASSERT_TRUE(set.erase(p[2].get()));
        ASSERT_TRUE(set.insert(p[2]));
    }
    EXPECT_TRUE(set.erase(p[1].get()));
    EXPECT_EQ(set.inOrder(), (std::vector<std::shared_ptr<Parameter>>{p[0], p[3], p[2]}));
    EXPECT_TRUE(set.erase(p[3].get()));
    EXPECT_EQ(set.inOrder(), (std::vector<std::shared_ptr<Parameter>>{p[0], p[2]}));
}

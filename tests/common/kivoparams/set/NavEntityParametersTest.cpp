#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using Kivo::PId;
using Kivo::UserProfileTable;
using KivoTest::functionOf;

namespace {

constexpr int32_t drive = CommonDefs::MetaProfileId_Drive_Function;

class NavEntityParameters : public ::testing::Test
{
protected:
    // Two drive functions in profile 1, a seating function in profile 2.
    KivoTest::NavigationSet nav{{{1, 0x01, {functionOf(1, Enums::Purpose_Drive, 1), functionOf(2, Enums::Purpose_Drive, 2)}},
                                 {2, 0x00, {functionOf(3, Enums::Purpose_Actuators, 1)}}}};
    Kivo::ParameterSet& set = *nav.set;

    std::vector<std::shared_ptr<Kivo::Parameter>> atPrefix(int32_t metaProfile, uint8_t prefix) const
    {
        std::vector<std::shared_ptr<Kivo::Parameter>> found;
        for (const auto& parameter : set.parameters())
            if (parameter->pid().prefix() == prefix && int32_t(parameter->metaData().profileId) == metaProfile)
                found.push_back(parameter);
        return found;
    }
    std::vector<std::shared_ptr<Kivo::Store::MetaParameter>> driveDefinitions() const
    {
        std::vector<std::shared_ptr<Kivo::Store::MetaParameter>> metas;
        for (const auto& meta : set.store().metaParameters)
            if (int32_t(meta->definition().profileId) == drive)
                metas.push_back(meta);
        return metas;
    }
    const UserProfileTable::Profile& profile(uint8_t id) const { return *nav.table().findProfile(id); }
};

} // namespace

TEST_F(NavEntityParameters, ANewDriveFunctionGetsEveryDriveParameterAtItsDefault)
{
    ASSERT_FALSE(driveDefinitions().empty());
    ASSERT_TRUE(atPrefix(drive, 7).empty());
    const UserProfileTable::Function added = functionOf(9, Enums::Purpose_Drive, 7);
    EXPECT_TRUE(set.createNavEntityParameters(added, profile(1), {2, 1}));
    for (const auto& meta : driveDefinitions()) {
        const PId id(meta->definition().isVirtual ? meta->definition().virtualBaseId : meta->definition().id, 7,
                     meta->definition().isVirtual);
        SCOPED_TRACE(id.baseId());
        const std::shared_ptr<Kivo::Parameter> made = set.findParameter(id);
        ASSERT_TRUE(made);
        if (id.isBlob())
            EXPECT_EQ(made->blobValue(), meta->definition().blobDefault);
        else
            EXPECT_EQ(made->wordValue(), meta->definition().defaultValue);
        EXPECT_FALSE(made->isUnvalidated());
    }
    // Its primary input follows the input type of the profile that holds it.
    EXPECT_TRUE(set.dependencies().dependsOn(PId(100005, 7, true), PId(2008, 1, false)));

    // A purpose without a metaprofile makes nothing.
    const std::size_t count = set.parameters().size();
    EXPECT_FALSE(set.createNavEntityParameters(functionOf(10, 7, 8), profile(1), {2, 1}));
    EXPECT_EQ(set.parameters().size(), count);
}

TEST_F(NavEntityParameters, ADuplicateCopiesTheCurrentValues)
{
    const std::vector<std::shared_ptr<Kivo::Parameter>> sources = atPrefix(drive, 2);
    ASSERT_FALSE(sources.empty());
    const std::shared_ptr<Kivo::Parameter> edited = sources.front();
    ASSERT_FALSE(edited->pid().isBlob());
    const Kivo::ScalarValue changed = Kivo::ScalarValue::fromRaw(edited->wordValue().raw() + 65536);
    edited->setWordValue(changed);

    const UserProfileTable::Function source = *nav.table().findFunction(2);
    EXPECT_TRUE(set.duplicateNavEntityParameters(source, functionOf(4, Enums::Purpose_Drive, 3), profile(1), {2, 1}));
    const std::shared_ptr<Kivo::Parameter> copy = set.findParameter(PId(edited->pid().baseId(), 3, edited->pid().isVirtual()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->wordValue(), changed);
    EXPECT_NE(changed, copy->metaData().defaultValue);
    EXPECT_EQ(atPrefix(drive, 3).size(), sources.size());
}

TEST_F(NavEntityParameters, ADuplicateOverAnExpiredInstanceLeavesNoOrphan)
{
    std::shared_ptr<Kivo::Store::MetaProfile> record;
    for (const auto& candidate : set.store().metaProfiles)
        if (int32_t(candidate->profileId) == drive && candidate->prefix == 2)
            record = candidate;
    ASSERT_TRUE(record);
    {
        // A parameter that died without leaving its record.
        const auto gone = std::make_shared<KivoTest::TestParameter>(set.store().metaParameters.front());
        record->addInstance(gone);
    }
    const std::size_t count = set.parameters().size();
    const UserProfileTable::Function source = *nav.table().findFunction(2);
    EXPECT_FALSE(set.duplicateNavEntityParameters(source, functionOf(4, Enums::Purpose_Drive, 3), profile(1), {2, 1}));
    EXPECT_EQ(set.parameters().size(), count);
    EXPECT_TRUE(atPrefix(drive, 3).empty());

    // No source record at all: nothing either.
    EXPECT_FALSE(set.duplicateNavEntityParameters(functionOf(5, Enums::Purpose_Drive, 30), functionOf(6, 0, 31),
                                                  profile(1), {2, 1}));
    EXPECT_EQ(set.parameters().size(), count);
}

TEST_F(NavEntityParameters, AMoveToAnotherProfileRetargetsThePrimaryInput)
{
    const PId input(100005, 1, true);
    set.addDependency(input, PId(2008, 1, false));
    ASSERT_NE(nav.functionUid(1), 0u);

    // Within its own profile: the node moves, the dependency stays.
    EXPECT_EQ(set.moveFunction(1, 1, 1, 2), std::nullopt);
    EXPECT_TRUE(set.dependencies().dependsOn(input, PId(2008, 1, false)));

    EXPECT_EQ(set.moveFunction(1, 1, 2, 0), input);
    EXPECT_FALSE(set.dependencies().dependsOn(input, PId(2008, 1, false)));
    EXPECT_TRUE(set.dependencies().dependsOn(input, PId(2008, 2, false)));
    const Kivo::TreeNodeSource* moved = set.treeSource()->nodeByUid(nav.functionUid(1));
    ASSERT_TRUE(moved && moved->parent());
    EXPECT_EQ(moved->parent()->uid(), nav.profileUid(2));

    // A function the table does not hold moves nothing.
    EXPECT_EQ(set.moveFunction(1, 60, 2, 0), std::nullopt);
}

TEST_F(NavEntityParameters, RemovingASubtreeUnregistersExactlyItsParameters)
{
    Kivo::TreeNodeSource* function = set.treeSource()->nodeByUid(nav.functionUid(2));
    ASSERT_TRUE(function && function->parent());
    std::vector<std::shared_ptr<Kivo::Parameter>> shown;
    function->parameters(shown);
    ASSERT_FALSE(shown.empty());
    Kivo::TreeNodeSource* parent = function->parent();
    const auto& siblings = parent->children();
    const int index = int(std::find_if(siblings.begin(), siblings.end(),
                                       [function](const auto& child) { return child.get() == function; })
                          - siblings.begin());
    const std::size_t before = set.parameters().size();
    set.removeTreeChild(parent, index);
    EXPECT_EQ(set.parameters().size(), before - shown.size());
    for (const auto& parameter : shown) {
        EXPECT_FALSE(parameter->parameterSet());
        EXPECT_FALSE(set.findParameter(parameter->pid()));
    }
    EXPECT_TRUE(set.findParameter(atPrefix(drive, 1).front()->pid()));
    EXPECT_THROW(set.removeTreeChild(nullptr, 0), Kivo::FailFast);
}

TEST_F(NavEntityParameters, NavEntityAndMoveParameterNode)
{
    const Kivo::TreeNodeData_NavEntity* entity = set.navEntity(nav.functionUid(3));
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->entityId(), 3);
    EXPECT_TRUE(entity->isFunction());
    ASSERT_TRUE(set.navEntity(nav.profileUid(2)));
    EXPECT_FALSE(set.navEntity(nav.profileUid(2))->isFunction());
    EXPECT_EQ(set.navEntity(0), nullptr);
    EXPECT_EQ(set.navEntity(set.treeSource()->root()->uid()), nullptr);

    const std::shared_ptr<Kivo::Parameter> parameter = atPrefix(drive, 1).front();
    Kivo::TreeNodeSource* target = set.treeSource()->nodeByUid(nav.profileUid(2));
    ASSERT_TRUE(parameter->treeNodeSource());
    EXPECT_TRUE(set.moveParameterNode(parameter, target));
    EXPECT_EQ(parameter->treeNodeSource()->parent(), target);
    EXPECT_FALSE(set.moveParameterNode(nullptr, target));
}

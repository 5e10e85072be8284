/*
 * Pins the names and numbers of the enumerators in CommonDefs by comparing its Qt meta-object with
 * expected lists, so that a renamed or renumbered one fails. Some lists are written out here and
 * others come from the expected namespace. A separate test checks that issue values combine as
 * flags.
 */
#include "KivoCommon/CommonDefs.h"

#include "ExpectedEnums.h"

#include <gtest/gtest.h>

#include <type_traits>

// Because both names mean one type, its enumerators form a single list; the test below therefore
// joins two expected lists under ParamDisplayType.
static_assert(std::is_same_v<CommonDefs::TreeNodeDisplayType, CommonDefs::ParamDisplayType>,
              "tree node kinds and parameter display kinds are one type");

TEST(CommonDefs, EveryEnumeratorHasItsPublishedValue)
{
    // The second field is true for the two sets of issues, whose values are separate bits (1, 2,
    // 4, 8 and so on) that can be set together. The other enums hold one value at a time.
    const std::vector<ExpectedEnum> holder = {
        {"ParamDisplayType", false, joined(expected::paramDisplayTypes(), expected::treeNodeDisplayTypes())},
        {"AddRemoveChannelType", false, expected::addRemoveChannelTypes()},
        {"AddRemoveIssues", true,
         {{"AddRemoveIssues_NONE", 0},
          {"AddRemoveIssues_NOT_SUPPORTED", 1},
          {"AddRemoveIssues_MAXIMUM_NUMBER_REACHED", 2},
          {"AddRemoveIssues_INSUFFICIENT_PRIVILEGE", 4},
          {"AddRemoveIssues_MODULE_DELETE_NOT_SUPPORTED", 8},
          {"AddRemoveIssues_NO_MODULES_TO_ADD", 16},
          {"AddRemoveIssues_NOTHING_TO_DELETE", 32}}},
        {"UpdatePositionIssues", true,
         {{"UpdatePositionIssues_NONE", 0},
          {"UpdatePositionIssues_NOT_SUPPORTED", 1},
          {"UpdatePositionIssues_NOT_IN_LIVE_UPDATE", 2},
          {"UpdatePositionIssues_INSUFFICIENT_PRIVILEGE", 4},
          {"UpdatePositionIssues_ONLY_ZERO_SEQUENCE", 8},
          {"UpdatePositionIssues_NO_ANGLE_STREAMS", 16},
          {"UpdatePositionIssues_UNKNOWN_ANGLE_SOURCE", 32},
          {"UpdatePositionIssues_UNAVAILABLE_ANGLE_SOURCE", 64},
          {"UpdatePositionIssues_INVALID_ANGLE_CONFIGURATION", 128},
          {"UpdatePositionIssues_LIVE_DIAGNOSTICS_SESSION_ACTIVE", 256}}},
        {"ConnectionState", false,
         {{"ConnectionState_NotConnected", 0},
          {"ConnectionState_Reconnecting", 1},
          {"ConnectionState_LiveUpdate", 2},
          {"ConnectionState_BulkEdit", 3},
          {"ConnectionState_PoweredOff", 4}}},
        {"DialogType", false, expected::dialogTypes()},
        {"DeviceStatus", false,
         {{"DeviceStatus_Connected", 0}, {"DeviceStatus_Recent", 1}, {"DeviceStatus_Discovered", 2}}},
        {"SystemKind", false, expected::systemKinds()},
        {"LDScreens", false, expected::ldScreens()},
        {"LD_DataType", false, expected::ldDataTypes()},
        {"MetaProfileId", false, expected::metaProfileIds()},
    };
    // The meta-object knows just the enums registered with Qt, so the comparison depends on that
    // registration as well as on the values.
    expectHolderMatches(CommonDefs::staticMetaObject, holder);
}

TEST(CommonDefs, IssueBitsCombineAsFlags)
{
    // This compiles only while the flag operators are declared for the enum; otherwise | would
    // give an int, which does not convert to the flags type.
    const CommonDefs::UpdatePositionIssues issues =
        CommonDefs::UpdatePositionIssues_NOT_SUPPORTED | CommonDefs::UpdatePositionIssues_NO_ANGLE_STREAMS;
    // 1 + 16 = 17. The bit for 8 is not part of it, so the last check must be false.
    EXPECT_EQ(int(issues), 17);
    EXPECT_TRUE(issues.testFlag(CommonDefs::UpdatePositionIssues_NO_ANGLE_STREAMS));
    EXPECT_FALSE(issues.testFlag(CommonDefs::UpdatePositionIssues_ONLY_ZERO_SEQUENCE));
}

/*
 * Checks how a set of issue bits becomes the one text id that explains it. Each test hands a table
 * and one ToolbarIssueTexts function to a shared helper, which compares the results case by case.
 * Several bits may be set at once, so the tables mainly fix which one wins.
 */
#include "gui/docwindow/ToolbarIssueTexts.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/Enums.h"

#include <gtest/gtest.h>

namespace {

// The issues are a QVariant, so that a table can also hold a string or an empty variant next to
// the numbers.
struct Case
{
    QVariant issues;
    const char* id;
};

// The text functions share one signature, so a plain function pointer is enough to run a table
// against any of them. A failure prints the issue value, since the loop gives no other hint of the
// case.
void expectTable(QString (*text)(const QVariant&), const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(text(c.issues).toStdString(), c.id) << c.issues.toString().toStdString();
}

} // namespace

TEST(ToolbarIssueTexts, NavigationIssuesAreExplainedByTheFirstListedBit)
{
    // Zero, an empty variant and a string give no text, even though the string "16" could be
    // converted to a number. A value of 1 gives the same "notsupported" text as
    // REQUIRE_NAPI_MISSING, so a nonzero value is explained even there.
    expectTable(&ToolbarIssueTexts::navigationIssue, {
        {0, ""},
        {QStringLiteral("16"), ""}, // not a number
        {QVariant(), ""},
        {uint(Enums::NavOperationIssues_PROFILE_NOT_EMPTY), "gui.error.functionsandprofiles.operation.profile_not_empty"},
        // The attendant bit is listed first, whatever its value.
        {uint(Enums::NavOperationIssues_PROFILE_NOT_EMPTY | Enums::NavOperationIssues_PROFILE_CANNOT_DELETE_ATTENTDANT),
         "gui.error.functionsandprofiles.operation.cannot_delete_attendant"},
        // 8192 before 4096.
        {uint(Enums::NavOperationIssues_MAXIMUM_NUMBER_OF_SEATING_FUNCTIONS
              | Enums::NavOperationIssues_MAXIMUM_NUMBER_OF_FUNCTIONS),
         "FunctionsAndProfiles.ProgramContainsNoMoreThan40UserFunctions"},
        {uint(Enums::NavOperationIssues_CANNOT_DELETE_FUNCTION_BECAUSE_IT_IS_TARGET_OF_FORCE_TO_FUNCTION_RULE),
         "FunctionsAndProfiles.CannotDeleteFunctionBecauseItIsTargetOfForceToFunctionRule"},
        {uint(Enums::NavOperationIssues_REQUIRE_NAPI_MISSING), "gui.error.functionsandprofiles.operation.notsupported"},
        {1, "gui.error.functionsandprofiles.operation.notsupported"},
    });
}

TEST(ToolbarIssueTexts, ModuleAndChannelIssuesNamePrivilegeFirst)
{
    // Kept as uint so that combining it with another issue by | stays unsigned, like the cast
    // values in the other rows. The bit is used for both modules and channels and wins over the
    // issue it is combined with.
    const uint privilege = CommonDefs::AddRemoveIssues_INSUFFICIENT_PRIVILEGE;
    expectTable(&ToolbarIssueTexts::moduleIssue, {
        {0, ""},
        {privilege | CommonDefs::AddRemoveIssues_NO_MODULES_TO_ADD, "gui.InsufficientPrivilege"},
        {uint(CommonDefs::AddRemoveIssues_MODULE_DELETE_NOT_SUPPORTED), "gui.add_remove.tooltip.delete_not_supported_for_item"},
        {uint(CommonDefs::AddRemoveIssues_NO_MODULES_TO_ADD), "gui.add_remove.tooltip.added_all_modules"},
        {uint(CommonDefs::AddRemoveIssues_NOTHING_TO_DELETE), "gui.add_remove.tooltip.delete_not_supported"},
    });
    expectTable(&ToolbarIssueTexts::channelIssue, {
        {0, ""},
        {privilege | CommonDefs::AddRemoveIssues_MAXIMUM_NUMBER_REACHED, "gui.InsufficientPrivilege"},
        {uint(CommonDefs::AddRemoveIssues_MAXIMUM_NUMBER_REACHED), "gui.add_remove.tooltip.reached_add_limit"},
        {uint(CommonDefs::AddRemoveIssues_NOT_SUPPORTED), "gui.add_remove.tooltip.delete_not_supported"},
    });
}

TEST(ToolbarIssueTexts, UpdatePositionNamesALiveDiagnosticsSessionBeforeTheEditMode)
{
    // Two rows set two bits to fix the order: an active diagnostics session hides
    // NOT_IN_LIVE_UPDATE, and missing privilege hides NO_ANGLE_STREAMS.
    expectTable(&ToolbarIssueTexts::updatePositionIssue, {
        {0, ""},
        {uint(CommonDefs::UpdatePositionIssues_NOT_IN_LIVE_UPDATE), "gui.update_position.error.not_in_live_update"},
        {uint(CommonDefs::UpdatePositionIssues_NOT_IN_LIVE_UPDATE
              | CommonDefs::UpdatePositionIssues_LIVE_DIAGNOSTICS_SESSION_ACTIVE),
         "gui.update_position.error.live_diag_active"},
        {uint(CommonDefs::UpdatePositionIssues_INSUFFICIENT_PRIVILEGE | CommonDefs::UpdatePositionIssues_NO_ANGLE_STREAMS),
         "gui.InsufficientPrivilege"},
        {uint(CommonDefs::UpdatePositionIssues_INVALID_ANGLE_CONFIGURATION), "gui.update_position.error.missing_angles"},
        {uint(CommonDefs::UpdatePositionIssues_NOT_SUPPORTED), "gui.update_position.error.not_supported"},
    });
}

/*
 * Reduces a set of issue bits to one translation id, so that a single reason is given. Each public
 * method owns a table of bits and ids and passes it to firstMatch with its own fallback id.
 * firstMatch lets bitsOf weed out unusable values, then walks the table from the top. The outcome
 * is an empty id when there are no usable bits, the id of the first entry that matches, or the
 * fallback when bits are set but none is listed. Row order is therefore priority.
 */
#include "gui/docwindow/ToolbarIssueTexts.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/Enums.h"

#include <optional>

namespace {

// One table row; the id must be Latin-1, as firstMatch wraps it in a QLatin1String.
struct IssueText
{
    uint bit;
    const char* id;
};

// The type is checked besides the conversion because toUInt also accepts other types, such as the
// string "4" or the boolean true, which must not count as issue bits. Double is listed because a
// JavaScript number can arrive as one.
std::optional<uint> bitsOf(const QVariant& issues)
{
    bool ok = false;
    const uint bits = issues.toUInt(&ok);
    const int type = issues.userType();
    const bool number = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::Double
        || type == QMetaType::LongLong || type == QMetaType::ULongLong || type == QMetaType::Long
        || type == QMetaType::ULong;
    if (!ok || !number || bits == 0)
        return std::nullopt;
    return bits;
}

// N is deduced from the array, so a table needs neither a count nor an end marker.
template <size_t N>
QString firstMatch(const QVariant& issues, const IssueText (&table)[N], const char* otherwise)
{
    const std::optional<uint> bits = bitsOf(issues);
    if (!bits)
        return {};
    for (const IssueText& entry : table)
        if (*bits & entry.bit)
            return QLatin1String(entry.id);
    // Bits are set here, but the table lists none of them; the caller still gets a reason instead
    // of the empty id.
    return QLatin1String(otherwise);
}

} // namespace

// If the bits for the attendant and for a profile that is not empty are both set, the attendant
// text is returned, since its row comes first.
QString ToolbarIssueTexts::navigationIssue(const QVariant& issues)
{
    static const IssueText table[] = {
        {Enums::NavOperationIssues_PROFILE_CANNOT_DELETE_ATTENTDANT,
         "gui.error.functionsandprofiles.operation.cannot_delete_attendant"},
        {Enums::NavOperationIssues_PROFILE_NOT_EMPTY, "gui.error.functionsandprofiles.operation.profile_not_empty"},
        {Enums::NavOperationIssues_MAXIMUM_NUMBER_OF_FUNCTIONS,
         "FunctionsAndProfiles.ProgramContainsNoMoreThan40UserFunctions"},
        {Enums::NavOperationIssues_MAXIMUM_NUMBER_OF_SEATING_FUNCTIONS,
         "FunctionsAndProfiles.ProgramContainsNoMoreThan20SeatingUserFunctions"},
        {Enums::NavOperationIssues_PROFILE_ORDERING_VIOLATION, "FunctionsAndProfiles.ProfileOrderingViolation"},
        {Enums::NavOperationIssues_PROFILE_CANNOT_DELETE_LAST, "FunctionsAndProfiles.CannotDeleteLastProfile"},
        {Enums::NavOperationIssues_PROFILE_CONSTRAINT_VIOLATION, "FunctionsAndProfiles.ProfileConstraintViolation"},
        {Enums::NavOperationIssues_ATTENDANT_PROFILE_ONLY_SUPPORTS_DRIVE_AND_SEATING,
         "FunctionsAndProfiles.AttendantProfileOnlySupportsDriveAndSeating"},
        {Enums::NavOperationIssues_QUF_TOLVI_RUNEL_PROFILE_ONLY_SUPPORTS_DRIVE,
         "FunctionsAndProfiles.QUFandTolviRunelProfileOnlySupportsDrive"},
        {Enums::NavOperationIssues_PROFILE_MINIMUM_DRIVE_FUNCTIONS_FOR_FIRST_PROFILE,
         "FunctionsAndProfiles.CannotDeleteDriveFunctionBecauseFirstProfileMustContainOneToThreeDriveFunctions"},
        {Enums::NavOperationIssues_PROFILE_MAXIMUM_DRIVE_FUNCTIONS_FOR_FIRST_PROFILE,
         "FunctionsAndProfiles.CannotAddDriveFunctionBecauseFirstProfileInMustContainOneToThreeDriveFunctions"},
        {Enums::NavOperationIssues_PROFILE_MINIMUM_SEATING_FUNCTIONS_FOR_SECOND_PROFILE,
         "FunctionsAndProfiles.CannotDeleteSeatingFunctionBecauseSecondProfileMustContainAtLeastOneSeatingFunction"},
        {Enums::NavOperationIssues_PROFILE_CANNOT_DELETE_FIRST_TWO_PROFILES,
         "FunctionsAndProfiles.CannotDeleteFirstTwoProfilesIfAFyx6xxIsPresent"},
        {Enums::NavOperationIssues_CANNOT_DELETE_FUNCTION_BECAUSE_IT_IS_TARGET_OF_FORCE_TO_FUNCTION_RULE,
         "FunctionsAndProfiles.CannotDeleteFunctionBecauseItIsTargetOfForceToFunctionRule"},
    };
    return firstMatch(issues, table, "gui.error.functionsandprofiles.operation.notsupported");
}

// Missing privilege comes first and hides the other two reasons.
QString ToolbarIssueTexts::moduleIssue(const QVariant& issues)
{
    static const IssueText table[] = {
        {CommonDefs::AddRemoveIssues_INSUFFICIENT_PRIVILEGE, "gui.InsufficientPrivilege"},
        {CommonDefs::AddRemoveIssues_MODULE_DELETE_NOT_SUPPORTED, "gui.add_remove.tooltip.delete_not_supported_for_item"},
        {CommonDefs::AddRemoveIssues_NO_MODULES_TO_ADD, "gui.add_remove.tooltip.added_all_modules"},
    };
    return firstMatch(issues, table, "gui.add_remove.tooltip.delete_not_supported");
}

// Shares its fallback with moduleIssue. The bits for an undeletable module or for no modules to
// add are not listed here, so either one alone gives that fallback.
QString ToolbarIssueTexts::channelIssue(const QVariant& issues)
{
    static const IssueText table[] = {
        {CommonDefs::AddRemoveIssues_INSUFFICIENT_PRIVILEGE, "gui.InsufficientPrivilege"},
        {CommonDefs::AddRemoveIssues_MAXIMUM_NUMBER_REACHED, "gui.add_remove.tooltip.reached_add_limit"},
    };
    return firstMatch(issues, table, "gui.add_remove.tooltip.delete_not_supported");
}

// Privilege is third here, unlike in the two methods above: an active live diagnostics session or
// a missing live update is reported before it.
QString ToolbarIssueTexts::updatePositionIssue(const QVariant& issues)
{
    static const IssueText table[] = {
        {CommonDefs::UpdatePositionIssues_LIVE_DIAGNOSTICS_SESSION_ACTIVE, "gui.update_position.error.live_diag_active"},
        {CommonDefs::UpdatePositionIssues_NOT_IN_LIVE_UPDATE, "gui.update_position.error.not_in_live_update"},
        {CommonDefs::UpdatePositionIssues_INSUFFICIENT_PRIVILEGE, "gui.InsufficientPrivilege"},
        {CommonDefs::UpdatePositionIssues_ONLY_ZERO_SEQUENCE, "gui.update_position.error.only_zero_sequence"},
        {CommonDefs::UpdatePositionIssues_NO_ANGLE_STREAMS, "gui.update_position.error.no_chair_angle_streams"},
        {CommonDefs::UpdatePositionIssues_UNKNOWN_ANGLE_SOURCE, "gui.update_position.error.unknown_angle_source"},
        {CommonDefs::UpdatePositionIssues_UNAVAILABLE_ANGLE_SOURCE, "gui.update_position.error.unavailable_angle_source"},
        {CommonDefs::UpdatePositionIssues_INVALID_ANGLE_CONFIGURATION, "gui.update_position.error.missing_angles"},
    };
    return firstMatch(issues, table, "gui.update_position.error.not_supported");
}

/*
 * Answers whether a channel may be added or deleted, as issue bits that depend on the section, the
 * access level and the parameter set. Both functions turn away levels below Dealer first and then
 * branch on the section: motions, modules, trigger angles and chair angles need OEM, while
 * positions can do with less. Nothing is stored or changed here.
 */
#include "gui/controller/ChannelEditChecks.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <optional>

namespace {

constexpr uint32_t Dealer = Enums::AccessLevel_Dealer;
constexpr uint32_t OEM = Enums::AccessLevel_OEM;

// Without a set no prefix can be free, so a null set reports the maximum as reached.
uint32_t issuesOfNextPrefix(const Kivo::ParameterSet* set, CommonDefs::AddRemoveChannelType type)
{
    const bool free = set && set->getNextChannelPrefix(type).has_value();
    return free ? CommonDefs::AddRemoveIssues_NONE : CommonDefs::AddRemoveIssues_MAXIMUM_NUMBER_REACHED;
}

} // namespace

namespace ChannelEditChecks {

uint32_t addIssues(const Kivo::ParameterSet* set, uint32_t section, uint32_t level, bool hasAddableModules)
{
    if (level < Dealer)
        return CommonDefs::AddRemoveIssues_INSUFFICIENT_PRIVILEGE;
    // Stays empty only on paths that return inside the switch, so the dereference at the end
    // always finds a value.
    std::optional<CommonDefs::AddRemoveChannelType> type;
    switch (section) {
    case CommonDefs::TreeNodeDisplayType_Motion:
        type = CommonDefs::Motion;
        break;
    case CommonDefs::TreeNodeDisplayType_Module:
        // No prefix is looked up for a module; the caller's flag decides instead of the set.
        if (level < OEM)
            return CommonDefs::AddRemoveIssues_INSUFFICIENT_PRIVILEGE;
        return hasAddableModules ? CommonDefs::AddRemoveIssues_NONE : CommonDefs::AddRemoveIssues_NO_MODULES_TO_ADD;
    case CommonDefs::TreeNodeDisplayType_TriggerAngle:
        type = CommonDefs::TriggerAngle;
        break;
    case CommonDefs::TreeNodeDisplayType_Position:
        // A dealer may add positions.
        return issuesOfNextPrefix(set, CommonDefs::Position);
    case CommonDefs::TreeNodeDisplayType_ChairAngle:
        type = CommonDefs::ChairAngle;
        break;
    default:
        return CommonDefs::AddRemoveIssues_NONE;
    }
    // Motion, trigger angle and chair angle arrive here. The level is checked before the prefix,
    // so a dealer sees the privilege issue even when no prefix is free.
    if (level < OEM)
        return CommonDefs::AddRemoveIssues_INSUFFICIENT_PRIVILEGE;
    return issuesOfNextPrefix(set, *type);
}

uint32_t deleteIssues(const Kivo::ParameterSet* set, int section, uint32_t uid, uint32_t level, uint32_t sortOrderId)
{
    if (level < Dealer)
        return CommonDefs::AddRemoveIssues_INSUFFICIENT_PRIVILEGE;
    switch (section) {
    case CommonDefs::TreeNodeDisplayType_Motion:
    case CommonDefs::TreeNodeDisplayType_TriggerAngle:
    case CommonDefs::TreeNodeDisplayType_ChairAngle:
        return level < OEM ? CommonDefs::AddRemoveIssues_INSUFFICIENT_PRIVILEGE : CommonDefs::AddRemoveIssues_NONE;
    case CommonDefs::TreeNodeDisplayType_Position:
        // Below OEM, a position can go only if the set has the flag for this uid; a dealer without
        // a set is therefore refused.
        if (level >= OEM || (set && set->positionFlagSet(uid)))
            return CommonDefs::AddRemoveIssues_NONE;
        return CommonDefs::AddRemoveIssues_INSUFFICIENT_PRIVILEGE;
    case CommonDefs::TreeNodeDisplayType_Module: {
        if (level < OEM)
            return CommonDefs::AddRemoveIssues_INSUFFICIENT_PRIVILEGE;
        if (!set)
            return CommonDefs::AddRemoveIssues_MODULE_DELETE_NOT_SUPPORTED;
        for (const KivoQdxModules::AddableModule& module : KivoQDX::instance().modulesForNapis(set->napiTableBytes())) {
            // The first module with this sort order decides: it is refused if its own access level
            // is above the user's.
            if (uint32_t(module.sortOrder) != sortOrderId)
                continue;
            return module.accessLevel > int32_t(level) ? CommonDefs::AddRemoveIssues_INSUFFICIENT_PRIVILEGE
                                                       : CommonDefs::AddRemoveIssues_NONE;
        }
        return CommonDefs::AddRemoveIssues_MODULE_DELETE_NOT_SUPPORTED;
    }
    default:
        return CommonDefs::AddRemoveIssues_NOTHING_TO_DELETE;
    }
}

} // namespace ChannelEditChecks

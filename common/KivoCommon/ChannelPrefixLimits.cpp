#include "KivoCommon/ChannelPrefixLimits.h"

const std::map<CommonDefs::AddRemoveChannelType, std::vector<channelPrefixLimits>>& channelPrefixLimitsTable()
{
    static const std::map<CommonDefs::AddRemoveChannelType, std::vector<channelPrefixLimits>> table = {
        {CommonDefs::Motion, {{"gui.menu.add.motion", 9, 32, 16, 1, std::nullopt}}},
        {CommonDefs::Position, {{"gui.menu.add.position", 29, 16, 16, 1, std::nullopt}}},
        {CommonDefs::ChairAngle, {{"gui.menu.add.angle_source", 31, 32, 16, 1, std::nullopt}}},
        // Version 2 of the trigger-angle NAPI allows 16 trigger angles, version 1 only 7.
        {CommonDefs::TriggerAngle,
         {{"gui.menu.add.trigger_angle", 27, 32, 16, 2, std::nullopt},
          {"gui.menu.add.trigger_angle", 27, 32, 7, 1, 1}}},
    };
    return table;
}

std::optional<channelPrefixLimits> channelPrefixLimitsFor(CommonDefs::AddRemoveChannelType type,
                                                          int32_t napiVersion)
{
    const auto& table = channelPrefixLimitsTable();
    const auto rows = table.find(type);
    if (rows == table.end())
        return std::nullopt;
    for (const channelPrefixLimits& row : rows->second) {
        if (row.admits(napiVersion))
            return row;
    }
    return std::nullopt;
}

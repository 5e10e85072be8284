#include "KivoCommon/MetaProfileTables.h"

namespace {

struct ContextPair
{
    const char* name;
    CommonDefs::MetaProfileId id;
};

// The one list both tables are built from, so they stay inverses.
constexpr ContextPair contextPairs[] = {
    {"", CommonDefs::MetaProfileId_All},
    {"Home", CommonDefs::MetaProfileId_Home},
    {"Profiles", CommonDefs::MetaProfileId_Profiles},
    {"Drive Function", CommonDefs::MetaProfileId_Drive_Function},
    {"Seating Function", CommonDefs::MetaProfileId_Seating_Function},
    {"Mouse Mover Function", CommonDefs::MetaProfileId_Mouse_Mover_Function},
    {"Switch Control Function", CommonDefs::MetaProfileId_Switch_Control_Function},
    {"Utility Function", CommonDefs::MetaProfileId_Utility_Function},
    {"Power Module", CommonDefs::MetaProfileId_Power_Module},
    {"Actuator", CommonDefs::MetaProfileId_Actuator},
    {"Motions", CommonDefs::MetaProfileId_Seating_Motion},
    {"Positions", CommonDefs::MetaProfileId_Actuator_Positions},
    {"Angle Sources", CommonDefs::MetaProfileId_Chair_Angle},
    {"Trigger Angles", CommonDefs::MetaProfileId_Trigger_Angle},
    {"HVR Level Parameters", CommonDefs::MetaProfileId_HVR_Level_Parameters},
};

} // namespace

const std::map<QString, CommonDefs::MetaProfileId>& metaProfileIdsByName()
{
    static const std::map<QString, CommonDefs::MetaProfileId> table = [] {
        std::map<QString, CommonDefs::MetaProfileId> byName;
        for (const auto& [name, id] : contextPairs)
            byName.emplace(QString::fromLatin1(name), id);
        return byName;
    }();
    return table;
}

const std::map<int, QString>& metaProfileNamesById()
{
    static const std::map<int, QString> table = [] {
        std::map<int, QString> byId;
        for (const auto& [name, id] : contextPairs)
            byId.emplace(int(id), QString::fromLatin1(name));
        return byId;
    }();
    return table;
}

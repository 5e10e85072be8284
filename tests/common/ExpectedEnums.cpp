#include "ExpectedEnums.h"

#include <gtest/gtest.h>

#include <QMetaEnum>

#include <set>
#include <string>

void expectHolderMatches(const QMetaObject& holder, const std::vector<ExpectedEnum>& expected)
{
    std::set<std::string> expectedNames;
    for (const ExpectedEnum& e : expected) {
        SCOPED_TRACE(e.name);
        expectedNames.insert(e.name);
        const int index = holder.indexOfEnumerator(e.name);
        ASSERT_GE(index, 0) << "missing enum";
        const QMetaEnum metaEnum = holder.enumerator(index);
        EXPECT_EQ(metaEnum.isFlag(), e.isFlag);
        EXPECT_EQ(metaEnum.keyCount(), int(e.keys.size()));
        for (const ExpectedKey& k : e.keys) {
            bool ok = false;
            const int value = metaEnum.keyToValue(k.key, &ok);
            EXPECT_TRUE(ok) << "missing key " << k.key;
            EXPECT_EQ(value, k.value) << k.key;
        }
    }
    for (int i = holder.enumeratorOffset(); i < holder.enumeratorCount(); ++i)
        EXPECT_TRUE(expectedNames.count(holder.enumerator(i).name())) << "unexpected enum " << holder.enumerator(i).name();
}

std::vector<ExpectedKey> joined(std::vector<ExpectedKey> a, const std::vector<ExpectedKey>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace expected {

const std::vector<ExpectedKey>& metaProfileIds()
{
    static const std::vector<ExpectedKey> keys = {
        {"MetaProfileId_All", 0},
        {"MetaProfileId_Custom_Functions", 1},
        {"MetaProfileId_Custom_Modules", 2},
        {"MetaProfileId_Custom_ChairLogs", 3},
        {"MetaProfileId_Home", 461901},
        {"MetaProfileId_Profiles", 857440},
        {"MetaProfileId_Drive_Function", 455241},
        {"MetaProfileId_Seating_Function", 412550},
        {"MetaProfileId_Mouse_Mover_Function", 946445},
        {"MetaProfileId_Switch_Control_Function", 993777},
        {"MetaProfileId_Utility_Function", 971423},
        {"MetaProfileId_Power_Module", 623861},
        {"MetaProfileId_Remote", 675391},
        {"MetaProfileId_Gyro_Module", 675421},
        {"MetaProfileId_Actuator", 675441},
        {"MetaProfileId_Angle_Sensor", 454791},
        {"MetaProfileId_Control_Inputs_Outputs", 417990},
        {"MetaProfileId_Primary_Input", 868257},
        {"MetaProfileId_DisplaySettings", 957602},
        {"MetaProfileId_Speaker", 1173959},
        {"MetaProfileId_Seating_Motion", 406323},
        {"MetaProfileId_Actuator_Positions", 1429226},
        {"MetaProfileId_Chair_Angle", 1429687},
        {"MetaProfileId_Trigger_Angle", 1138375},
        {"MetaProfileId_User_Preferences", 454201},
        {"MetaProfileId_Core_Features", 454291},
        {"MetaProfileId_Drive_Limits", 253144},
        {"MetaProfileId_Gyro_Limits", 460981},
        {"MetaProfileId_Lighting", 416020},
        {"MetaProfileId_HVR_Level_Parameters", 455251},
        {"MetaProfileId_Zephra_Home", 1556746},
        {"MetaProfileId_Zephra_Controller", 1559270},
        {"MetaProfileId_Zephra_Drive", 1559906},
        {"MetaProfileId_Zephra_Internal_Registers", 1556743},
    };
    return keys;
}

const std::vector<ExpectedKey>& paramDisplayTypes()
{
    static const std::vector<ExpectedKey> keys = {
        {"ParamDisplayType_Q15_16", 0}, {"ParamDisplayType_Boolean", 1},
        {"ParamDisplayType_Blob", 2}, {"ParamDisplayType_Enum", 3},
        {"ParamDisplayType_NewRuleCell", 12}, {"ParamDisplayType_Advanced", 13},
        {"ParamDisplayType_LAST", 14},
    };
    return keys;
}

const std::vector<ExpectedKey>& treeNodeDisplayTypes()
{
    static const std::vector<ExpectedKey> keys = {
        {"TreeNodeDisplayType_Parameter", 14}, {"TreeNodeDisplayType_Root", 15},
        {"TreeNodeDisplayType_Menu", 16}, {"TreeNodeDisplayType_CustomType", 17},
        {"TreeNodeDisplayType_Profile", 18}, {"TreeNodeDisplayType_Function", 19},
        {"TreeNodeDisplayType_Motion", 20}, {"TreeNodeDisplayType_Section", 21},
        {"TreeNodeDisplayType_Module", 22}, {"TreeNodeDisplayType_TriggerAngle", 23},
        {"TreeNodeDisplayType_Position", 24}, {"TreeNodeDisplayType_ChairAngle", 25},
    };
    return keys;
}

const std::vector<ExpectedKey>& addRemoveChannelTypes()
{
    static const std::vector<ExpectedKey> keys = {
        {"Motion", 6}, {"TriggerAngle", 13}, {"Position", 15}, {"ChairAngle", 16},
        {"LAST_CHANNEL_FIRST_MODULE", 1000000},
        {"VQ740Module", 1105578}, {"VQ310Module", 1116512},
        {"ZOR611Module", 1564296}, {"ZOR612Module", 1564297}, {"ZOR613Module", 1564298},
        {"ZOR7xxModule", 1105525}, {"ZOR8xxModule", 1105526},
        {"VornaModule", 1132719}, {"FAZ920", 1106016},
    };
    return keys;
}

const std::vector<ExpectedKey>& dialogTypes()
{
    static const std::vector<ExpectedKey> keys = {
        {"DialogType_Plain", 0}, {"DialogType_OK", 1}, {"DialogType_Info", 2},
        {"DialogType_Query", 3}, {"DialogType_Warning", 4},
    };
    return keys;
}

const std::vector<ExpectedKey>& ldScreens()
{
    static const std::vector<ExpectedKey> keys = {
        {"LD_Drive", 0}, {"LD_ActuatorChannel", 1}, {"LD_AngleSensor", 2},
        {"LD_AngleSource", 3}, {"LD_ControlInput", 4}, {"LD_LinearSensor", 5},
    };
    return keys;
}

const std::vector<ExpectedKey>& ldDataTypes()
{
    static const std::vector<ExpectedKey> keys = {
        {"LD_VOLTAGE", 0}, {"LD_CURRENT", 1}, {"LD_PERCENTAGE", 2},
        {"LD_INTEGER_PERCENTAGE", 3}, {"LD_SOC_AS_PERCENTAGE", 4}, {"LD_RESISTANCE", 5},
        {"LD_ANGLE", 6}, {"LD_UNITLESS", 7}, {"LD_CONTROL_IO_STATUS", 8},
        {"LD_ACTUATOR_STATUS", 9}, {"LD_OFFSET", 10},
    };
    return keys;
}

const std::vector<ExpectedKey>& systemKinds()
{
    static const std::vector<ExpectedKey> keys = {
        {"UnknownSystem", 0}, {"KivoSystem", 1}, {"ZephraSystem", 2},
    };
    return keys;
}

} // namespace expected

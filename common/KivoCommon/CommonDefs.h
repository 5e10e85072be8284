#pragma once

#include <QObject>

// Shared enumerations of the models, the engine and the user interface,
// published to the meta-object system so that QML can name them
// ("CommonDefs.ConnectionState_LiveUpdate"). The class only declares; it is
// never instantiated. The numbers are stored in documents and used by QML:
// never renumber an enumerator.
//
// Enums repeats several of these lists for QML pages that import only that
// holder; its values are taken from here, so the two cannot drift apart.
//
// Thread affinity: none (compile-time constants only).
class CommonDefs : public QObject
{
    Q_OBJECT

public:
    // Kind of a parameter's value display; the tree node kinds continue the
    // same numbering, so one type serves both (TreeNodeDisplayType).
    enum ParamDisplayType {
        ParamDisplayType_Q15_16 = 0,
        ParamDisplayType_Boolean = 1,
        ParamDisplayType_Blob = 2,
        ParamDisplayType_Enum = 3,
        ParamDisplayType_NewRuleCell = 12,
        ParamDisplayType_Advanced = 13,
        ParamDisplayType_LAST = 14,

        TreeNodeDisplayType_Parameter = 14,
        TreeNodeDisplayType_Root = 15,
        TreeNodeDisplayType_Menu = 16,
        TreeNodeDisplayType_CustomType = 17,
        TreeNodeDisplayType_Profile = 18,
        TreeNodeDisplayType_Function = 19,
        TreeNodeDisplayType_Motion = 20,
        TreeNodeDisplayType_Section = 21,
        TreeNodeDisplayType_Module = 22,
        TreeNodeDisplayType_TriggerAngle = 23,
        TreeNodeDisplayType_Position = 24,
        TreeNodeDisplayType_ChairAngle = 25,
    };
    Q_ENUM(ParamDisplayType)
    using TreeNodeDisplayType = ParamDisplayType;

    // What can be added to or deleted from a configuration. The channel kinds
    // carry the metadata database's channel reasons; the module kinds above
    // LAST_CHANNEL_FIRST_MODULE are module display name ids.
    enum AddRemoveChannelType {
        Motion = 6,
        TriggerAngle = 13,
        Position = 15,
        ChairAngle = 16,
        LAST_CHANNEL_FIRST_MODULE = 1000000,
        VQ740Module = 1105578,
        VQ310Module = 1116512,
        ZOR611Module = 1564296,
        ZOR612Module = 1564297,
        ZOR613Module = 1564298,
        ZOR7xxModule = 1105525,
        ZOR8xxModule = 1105526,
        VornaModule = 1132719,
        FAZ920 = 1106016,
    };
    Q_ENUM(AddRemoveChannelType)

    // Why a channel or module cannot be added or deleted (bits).
    enum AddRemoveIssue {
        AddRemoveIssues_NONE = 0,
        AddRemoveIssues_NOT_SUPPORTED = 1,
        AddRemoveIssues_MAXIMUM_NUMBER_REACHED = 2,
        AddRemoveIssues_INSUFFICIENT_PRIVILEGE = 4,
        AddRemoveIssues_MODULE_DELETE_NOT_SUPPORTED = 8,
        AddRemoveIssues_NO_MODULES_TO_ADD = 16,
        AddRemoveIssues_NOTHING_TO_DELETE = 32,
    };
    Q_DECLARE_FLAGS(AddRemoveIssues, AddRemoveIssue)
    Q_FLAG(AddRemoveIssues)

    // Why a seating position cannot be taught from the live chair angles (bits).
    enum UpdatePositionIssue {
        UpdatePositionIssues_NONE = 0,
        UpdatePositionIssues_NOT_SUPPORTED = 1,
        UpdatePositionIssues_NOT_IN_LIVE_UPDATE = 2,
        UpdatePositionIssues_INSUFFICIENT_PRIVILEGE = 4,
        UpdatePositionIssues_ONLY_ZERO_SEQUENCE = 8,
        UpdatePositionIssues_NO_ANGLE_STREAMS = 16,
        UpdatePositionIssues_UNKNOWN_ANGLE_SOURCE = 32,
        UpdatePositionIssues_UNAVAILABLE_ANGLE_SOURCE = 64,
        UpdatePositionIssues_INVALID_ANGLE_CONFIGURATION = 128,
        UpdatePositionIssues_LIVE_DIAGNOSTICS_SESSION_ACTIVE = 256,
    };
    Q_DECLARE_FLAGS(UpdatePositionIssues, UpdatePositionIssue)
    Q_FLAG(UpdatePositionIssues)

    enum ConnectionState {
        ConnectionState_NotConnected = 0,
        ConnectionState_Reconnecting = 1,
        ConnectionState_LiveUpdate = 2,
        ConnectionState_BulkEdit = 3,
        ConnectionState_PoweredOff = 4,
    };
    Q_ENUM(ConnectionState)

    // The look of a question or notification dialog.
    enum DialogType {
        DialogType_Plain = 0,
        DialogType_OK = 1,
        DialogType_Info = 2,
        DialogType_Query = 3,
        DialogType_Warning = 4,
    };
    Q_ENUM(DialogType)

    // A row of the device list: connected now, connected before, or found by a search.
    enum DeviceStatus {
        DeviceStatus_Connected = 0,
        DeviceStatus_Recent = 1,
        DeviceStatus_Discovered = 2,
    };
    Q_ENUM(DeviceStatus)

    // The family of a chair system.
    enum SystemKind {
        UnknownSystem = 0,
        KivoSystem = 1,
        ZephraSystem = 2,
    };
    Q_ENUM(SystemKind)

    // The screens of the live-diagnostics window.
    enum LDScreens {
        LD_Drive = 0,
        LD_ActuatorChannel = 1,
        LD_AngleSensor = 2,
        LD_AngleSource = 3,
        LD_ControlInput = 4,
        LD_LinearSensor = 5,
    };
    Q_ENUM(LDScreens)

    // How a live-diagnostics value is read and shown.
    enum LD_DataType {
        LD_VOLTAGE = 0,
        LD_CURRENT = 1,
        LD_PERCENTAGE = 2,
        LD_INTEGER_PERCENTAGE = 3,
        LD_SOC_AS_PERCENTAGE = 4,
        LD_RESISTANCE = 5,
        LD_ANGLE = 6,
        LD_UNITLESS = 7,
        LD_CONTROL_IO_STATUS = 8,
        LD_ACTUATOR_STATUS = 9,
        LD_OFFSET = 10,
    };
    Q_ENUM(LD_DataType)

    // Metaprofile ids: the pages of the parameter tree, as the metadata
    // database numbers them. 1 to 3 are the program's own custom pages.
    enum MetaProfileId {
        MetaProfileId_All = 0,
        MetaProfileId_Custom_Functions = 1,
        MetaProfileId_Custom_Modules = 2,
        MetaProfileId_Custom_ChairLogs = 3,
        MetaProfileId_Home = 461901,
        MetaProfileId_Profiles = 857440,
        MetaProfileId_Drive_Function = 455241,
        MetaProfileId_Seating_Function = 412550,
        MetaProfileId_Mouse_Mover_Function = 946445,
        MetaProfileId_Switch_Control_Function = 993777,
        MetaProfileId_Utility_Function = 971423,
        MetaProfileId_Power_Module = 623861,
        MetaProfileId_Remote = 675391,
        MetaProfileId_Gyro_Module = 675421,
        MetaProfileId_Actuator = 675441,
        MetaProfileId_Angle_Sensor = 454791,
        MetaProfileId_Control_Inputs_Outputs = 417990,
        MetaProfileId_Primary_Input = 868257,
        MetaProfileId_DisplaySettings = 957602,
        MetaProfileId_Speaker = 1173959,
        MetaProfileId_Seating_Motion = 406323,
        MetaProfileId_Actuator_Positions = 1429226,
        MetaProfileId_Chair_Angle = 1429687,
        MetaProfileId_Trigger_Angle = 1138375,
        MetaProfileId_User_Preferences = 454201,
        MetaProfileId_Core_Features = 454291,
        MetaProfileId_Drive_Limits = 253144,
        MetaProfileId_Gyro_Limits = 460981,
        MetaProfileId_Lighting = 416020,
        MetaProfileId_HVR_Level_Parameters = 455251,
        MetaProfileId_Zephra_Home = 1556746,
        MetaProfileId_Zephra_Controller = 1559270,
        MetaProfileId_Zephra_Drive = 1559906,
        MetaProfileId_Zephra_Internal_Registers = 1556743,
    };
    Q_ENUM(MetaProfileId)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CommonDefs::AddRemoveIssues)
Q_DECLARE_OPERATORS_FOR_FLAGS(CommonDefs::UpdatePositionIssues)

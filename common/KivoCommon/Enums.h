#pragma once

#include "KivoCommon/CommonDefs.h"

#include <QObject>

// The program's enumerations as QML sees them ("Enums.DataType_Blob"). The
// class only declares; it is never instantiated. The numbers are stored in
// documents, compared with the metadata database and used by QML: never
// renumber an enumerator.
//
// Lists that CommonDefs also publishes are repeated here, with their values
// taken from CommonDefs, for QML pages that import only this holder.
//
// Thread affinity: none (compile-time constants only).
class Enums : public QObject
{
    Q_OBJECT

public:
    // The value kind of a parameter definition.
    enum Parameter_DataType {
        DataType_Q15_16 = 0,
        DataType_Boolean = 1,
        DataType_Blob = 2,
        DataType_Enum = 3,
        DataType_Integer = 4,
        DataType_Enum_JoystickRotationAngle = 5,
        DataType_Enum_SeatingOperatingMode = 6,
        DataType_Enum_FunctionPrimaryInput = 7,
        DataType_Enum_SeatingMotion = 8,
        DataType_Enum_InputPortMode = 9,
        DataType_Q1516_SeatingSpeed = 10,
        DataType_Bool_ProfilesAndFunctionsFlag = 11,
        DataType_NewRuleCell = 12,
        DataType_Advanced = 13,
        DataType_ControlIOEnableInputType = 14,
        DataType_ControlIOInputType = 15,
        DataType_ControlIOInputTypeFailSafe = 16,
        DataType_ControlIOInputTypeStabilityChecking = 17,
        DataType_ControlIOInputTypeNormallyClosed = 18,
        DataType_ControlIOInputTypeStopDrivingAndSeating = 19,
        DataType_Enum_NewUtilityQuadrantOutput = 20,
        DataType_Enum_NewUtilityQuadrantMode = 21,
        DataType_Enum_AudibleCueIdentifier = 22,
        DataType_Integer_DerivedPositionSequenceOrder = 23,
        DataType_Integer_PositionAngleTarget = 24,
        DataType_Integer_PositionLinearTarget = 25,
        DataType_Enum_PositionSwitchTarget = 26,
        DataType_Enum_ActuatorAppliedLimits = 27,
        DataType_Q1516_ActuatorAngleLimit = 28,
        DataType_Q1516_ActuatorLinearLimit = 29,
    };
    Q_ENUM(Parameter_DataType)

    // Access levels as bits; a level is above another when its number is
    // greater. Keys only ever grant 0 to 64.
    enum Parameter_AccessLevel {
        AccessLevel_Any = 0,
        AccessLevel_Factory = 8,
        AccessLevel_Dealer = 16,
        AccessLevel_OEM = 32,
        AccessLevel_HVREngineering = 64,
        AccessLevel_ZaDDeveloper = 32768,
        AccessLevel_Undefined = 65536,
    };
    Q_ENUM(Parameter_AccessLevel)

    // The tabs of the secondary navigation.
    enum SNType {
        SecondaryNav_FunctionsProfiles = 0,
        SecondaryNav_Modules = 1,
        SecondaryNav_Motions = 2,
    };
    Q_ENUM(SNType)

    enum RecentFilesFilter {
        RecentFilesFilter_All = 0,
        RecentFilesFilter_Favourites = 1,
    };
    Q_ENUM(RecentFilesFilter)

    // Item roles of the enum-choice models (after Qt::UserRole).
    enum EnumModelRole {
        EnumSectionRole = 257,
        EnumVisibilityRole = 258,
    };
    Q_ENUM(EnumModelRole)

    enum MetaProfileId {
        MetaProfileId_All = CommonDefs::MetaProfileId_All,
        MetaProfileId_Custom_Functions = CommonDefs::MetaProfileId_Custom_Functions,
        MetaProfileId_Custom_Modules = CommonDefs::MetaProfileId_Custom_Modules,
        MetaProfileId_Custom_ChairLogs = CommonDefs::MetaProfileId_Custom_ChairLogs,
        MetaProfileId_Home = CommonDefs::MetaProfileId_Home,
        MetaProfileId_Profiles = CommonDefs::MetaProfileId_Profiles,
        MetaProfileId_Drive_Function = CommonDefs::MetaProfileId_Drive_Function,
        MetaProfileId_Seating_Function = CommonDefs::MetaProfileId_Seating_Function,
        MetaProfileId_Mouse_Mover_Function = CommonDefs::MetaProfileId_Mouse_Mover_Function,
        MetaProfileId_Switch_Control_Function = CommonDefs::MetaProfileId_Switch_Control_Function,
        MetaProfileId_Utility_Function = CommonDefs::MetaProfileId_Utility_Function,
        MetaProfileId_Power_Module = CommonDefs::MetaProfileId_Power_Module,
        MetaProfileId_Remote = CommonDefs::MetaProfileId_Remote,
        MetaProfileId_Gyro_Module = CommonDefs::MetaProfileId_Gyro_Module,
        MetaProfileId_Actuator = CommonDefs::MetaProfileId_Actuator,
        MetaProfileId_Angle_Sensor = CommonDefs::MetaProfileId_Angle_Sensor,
        MetaProfileId_Control_Inputs_Outputs = CommonDefs::MetaProfileId_Control_Inputs_Outputs,
        MetaProfileId_Primary_Input = CommonDefs::MetaProfileId_Primary_Input,
        MetaProfileId_DisplaySettings = CommonDefs::MetaProfileId_DisplaySettings,
        MetaProfileId_Speaker = CommonDefs::MetaProfileId_Speaker,
        MetaProfileId_Seating_Motion = CommonDefs::MetaProfileId_Seating_Motion,
        MetaProfileId_Actuator_Positions = CommonDefs::MetaProfileId_Actuator_Positions,
        MetaProfileId_Chair_Angle = CommonDefs::MetaProfileId_Chair_Angle,
        MetaProfileId_Trigger_Angle = CommonDefs::MetaProfileId_Trigger_Angle,
        MetaProfileId_User_Preferences = CommonDefs::MetaProfileId_User_Preferences,
        MetaProfileId_Core_Features = CommonDefs::MetaProfileId_Core_Features,
        MetaProfileId_Drive_Limits = CommonDefs::MetaProfileId_Drive_Limits,
        MetaProfileId_Gyro_Limits = CommonDefs::MetaProfileId_Gyro_Limits,
        MetaProfileId_Lighting = CommonDefs::MetaProfileId_Lighting,
        MetaProfileId_HVR_Level_Parameters = CommonDefs::MetaProfileId_HVR_Level_Parameters,
        MetaProfileId_Zephra_Home = CommonDefs::MetaProfileId_Zephra_Home,
        MetaProfileId_Zephra_Controller = CommonDefs::MetaProfileId_Zephra_Controller,
        MetaProfileId_Zephra_Drive = CommonDefs::MetaProfileId_Zephra_Drive,
        MetaProfileId_Zephra_Internal_Registers = CommonDefs::MetaProfileId_Zephra_Internal_Registers,
    };
    Q_ENUM(MetaProfileId)

    // Here the parameter display kinds and the tree node kinds are two lists;
    // in CommonDefs they are one type.
    enum ParamDisplayType {
        ParamDisplayType_Q15_16 = CommonDefs::ParamDisplayType_Q15_16,
        ParamDisplayType_Boolean = CommonDefs::ParamDisplayType_Boolean,
        ParamDisplayType_Blob = CommonDefs::ParamDisplayType_Blob,
        ParamDisplayType_Enum = CommonDefs::ParamDisplayType_Enum,
        ParamDisplayType_NewRuleCell = CommonDefs::ParamDisplayType_NewRuleCell,
        ParamDisplayType_Advanced = CommonDefs::ParamDisplayType_Advanced,
        ParamDisplayType_LAST = CommonDefs::ParamDisplayType_LAST,
    };
    Q_ENUM(ParamDisplayType)

    enum TreeNodeDisplayType {
        TreeNodeDisplayType_Parameter = CommonDefs::TreeNodeDisplayType_Parameter,
        TreeNodeDisplayType_Root = CommonDefs::TreeNodeDisplayType_Root,
        TreeNodeDisplayType_Menu = CommonDefs::TreeNodeDisplayType_Menu,
        TreeNodeDisplayType_CustomType = CommonDefs::TreeNodeDisplayType_CustomType,
        TreeNodeDisplayType_Profile = CommonDefs::TreeNodeDisplayType_Profile,
        TreeNodeDisplayType_Function = CommonDefs::TreeNodeDisplayType_Function,
        TreeNodeDisplayType_Motion = CommonDefs::TreeNodeDisplayType_Motion,
        TreeNodeDisplayType_Section = CommonDefs::TreeNodeDisplayType_Section,
        TreeNodeDisplayType_Module = CommonDefs::TreeNodeDisplayType_Module,
        TreeNodeDisplayType_TriggerAngle = CommonDefs::TreeNodeDisplayType_TriggerAngle,
        TreeNodeDisplayType_Position = CommonDefs::TreeNodeDisplayType_Position,
        TreeNodeDisplayType_ChairAngle = CommonDefs::TreeNodeDisplayType_ChairAngle,
    };
    Q_ENUM(TreeNodeDisplayType)

    enum AddRemoveChannelType {
        Motion = CommonDefs::Motion,
        TriggerAngle = CommonDefs::TriggerAngle,
        Position = CommonDefs::Position,
        ChairAngle = CommonDefs::ChairAngle,
        LAST_CHANNEL_FIRST_MODULE = CommonDefs::LAST_CHANNEL_FIRST_MODULE,
        VQ740Module = CommonDefs::VQ740Module,
        VQ310Module = CommonDefs::VQ310Module,
        ZOR611Module = CommonDefs::ZOR611Module,
        ZOR612Module = CommonDefs::ZOR612Module,
        ZOR613Module = CommonDefs::ZOR613Module,
        ZOR7xxModule = CommonDefs::ZOR7xxModule,
        ZOR8xxModule = CommonDefs::ZOR8xxModule,
        VornaModule = CommonDefs::VornaModule,
        FAZ920 = CommonDefs::FAZ920,
    };
    Q_ENUM(AddRemoveChannelType)

    // Bits telling whether a tree node itself, a child, or a deeper descendant
    // carries a mark (a search match, an invalid value).
    enum InheritedState {
        InheritedState_None = 0,
        InheritedState_Self = 1,
        InheritedState_Child = 2,
        InheritedState_GrandchildOrDeeper = 4,
    };
    Q_ENUM(InheritedState)

    enum DialogType {
        DialogType_Plain = CommonDefs::DialogType_Plain,
        DialogType_OK = CommonDefs::DialogType_OK,
        DialogType_Info = CommonDefs::DialogType_Info,
        DialogType_Query = CommonDefs::DialogType_Query,
        DialogType_Warning = CommonDefs::DialogType_Warning,
    };
    Q_ENUM(DialogType)

    enum LDScreens {
        LD_Drive = CommonDefs::LD_Drive,
        LD_ActuatorChannel = CommonDefs::LD_ActuatorChannel,
        LD_AngleSensor = CommonDefs::LD_AngleSensor,
        LD_AngleSource = CommonDefs::LD_AngleSource,
        LD_ControlInput = CommonDefs::LD_ControlInput,
        LD_LinearSensor = CommonDefs::LD_LinearSensor,
    };
    Q_ENUM(LDScreens)

    enum LD_DataType {
        LD_VOLTAGE = CommonDefs::LD_VOLTAGE,
        LD_CURRENT = CommonDefs::LD_CURRENT,
        LD_PERCENTAGE = CommonDefs::LD_PERCENTAGE,
        LD_INTEGER_PERCENTAGE = CommonDefs::LD_INTEGER_PERCENTAGE,
        LD_SOC_AS_PERCENTAGE = CommonDefs::LD_SOC_AS_PERCENTAGE,
        LD_RESISTANCE = CommonDefs::LD_RESISTANCE,
        LD_ANGLE = CommonDefs::LD_ANGLE,
        LD_UNITLESS = CommonDefs::LD_UNITLESS,
        LD_CONTROL_IO_STATUS = CommonDefs::LD_CONTROL_IO_STATUS,
        LD_ACTUATOR_STATUS = CommonDefs::LD_ACTUATOR_STATUS,
        LD_OFFSET = CommonDefs::LD_OFFSET,
    };
    Q_ENUM(LD_DataType)

    enum SystemKind {
        UnknownSystem = CommonDefs::UnknownSystem,
        KivoSystem = CommonDefs::KivoSystem,
        ZephraSystem = CommonDefs::ZephraSystem,
    };
    Q_ENUM(SystemKind)

    // Features whose version the main node of a system records.
    enum Feature {
        Feature_ChairConfiguration = 1,
        Feature_Log = 2,
        Feature_JoystickShaping = 6,
    };
    Q_ENUM(Feature)

    enum ChairConfigVersion {
        ChairConfigVersion_NotSupported = 0,
        ChairConfigVersion_V1 = 1,
    };
    Q_ENUM(ChairConfigVersion)

    // Outcome of checking a configuration, from sound to unusable.
    enum ValidationStatus {
        ValidationStatus_ValidStatus = 0,
        ValidationStatus_ValidityIssue = 1,
        ValidationStatus_FunctionsAndProfiles = 2,
        ValidationStatus_ControlIO = 3,
        ValidationStatus_NotRecoverable = 4,
        ValidationStatus_Error = 5,
    };
    Q_ENUM(ValidationStatus)

    // Why a navigation operation (add, move, delete a profile or function) is
    // refused. Every bit other than NONE comes with NOT_SUPPORTED set as well.
    // The misspelt ATTENTDANT is the name QML uses; keep it.
    enum Flag {
        NavOperationIssues_NONE = 0,
        NavOperationIssues_NOT_SUPPORTED = 1,
        NavOperationIssues_OPERAND_DOES_NOT_EXIST = 2,
        NavOperationIssues_OUTPUT_ALREADY_EXISTS = 4,
        NavOperationIssues_POSITION_DOES_NOT_EXIST = 8,
        NavOperationIssues_PROFILE_NOT_EMPTY = 16,
        NavOperationIssues_PROFILE_ORDERING_VIOLATION = 32,
        NavOperationIssues_REFERENCING_RULES_EXIST_WITH_INPUT = 64,
        NavOperationIssues_REFERENCING_RULES_EXIST_WITH_OUTPUT = 128,
        NavOperationIssues_SPECIFIC_RULES_EXIST = 256,
        NavOperationIssues_PROFILE_CANNOT_DELETE_ATTENTDANT = 512,
        NavOperationIssues_PROFILE_CANNOT_DELETE_LAST = 1024,
        NavOperationIssues_REQUIRE_NAPI_MISSING = 2048,
        NavOperationIssues_MAXIMUM_NUMBER_OF_SEATING_FUNCTIONS = 4096,
        NavOperationIssues_MAXIMUM_NUMBER_OF_FUNCTIONS = 8192,
        NavOperationIssues_PROFILE_CONSTRAINT_VIOLATION = 16384,
        NavOperationIssues_PROFILE_MINIMUM_DRIVE_FUNCTIONS_FOR_FIRST_PROFILE = 32768,
        NavOperationIssues_PROFILE_MAXIMUM_DRIVE_FUNCTIONS_FOR_FIRST_PROFILE = 65536,
        NavOperationIssues_PROFILE_MINIMUM_SEATING_FUNCTIONS_FOR_SECOND_PROFILE = 131072,
        NavOperationIssues_PROFILE_CANNOT_DELETE_FIRST_TWO_PROFILES = 262144,
        NavOperationIssues_ATTENDANT_PROFILE_ONLY_SUPPORTS_DRIVE_AND_SEATING = 524288,
        NavOperationIssues_CANNOT_DELETE_FUNCTION_BECAUSE_IT_IS_TARGET_OF_FORCE_TO_FUNCTION_RULE = 1048576,
        NavOperationIssues_QUF_TOLVI_RUNEL_PROFILE_ONLY_SUPPORTS_DRIVE = 2097152,
    };
    Q_DECLARE_FLAGS(NavOperationIssues, Flag)
    Q_FLAG(NavOperationIssues)

    // The lists of a rule cell: two condition lists, three output lists.
    enum RuleCellList {
        RuleCellList_CONDITION_LIST1 = 0,
        RuleCellList_CONDITION_LIST2 = 1,
        RuleCellList_OUTPUT_LIST1 = 2,
        RuleCellList_OUTPUT_LIST2 = 3,
        RuleCellList_OUTPUT_LIST3 = 4,
    };
    Q_ENUM(RuleCellList)

    // The kinds of engine task.
    enum TaskType {
        TaskType_Manual = 0,
        TaskType_Auto = 1,
        TaskType_Generic = 2,
    };
    Q_ENUM(TaskType)

    // The purpose of a function.
    enum Purpose {
        Purpose_Unknown = -1,
        Purpose_Drive = 0,
        Purpose_Actuators = 1,
        Purpose_MouseMover = 2,
        Purpose_Utility = 3,
        Purpose_SwitchControl = 4,
    };
    Q_ENUM(Purpose)

    // The kind of progress indicator.
    enum PBType {
        Progress = 0,
        Spinner = 1,
    };
    Q_ENUM(PBType)

    // Item roles of the addable-module model (after Qt::UserRole).
    enum AddableModuleRole {
        ChannelTypeRole = 257,
        ModuleKeyRole = 258,
    };
    Q_ENUM(AddableModuleRole)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Enums::NavOperationIssues)

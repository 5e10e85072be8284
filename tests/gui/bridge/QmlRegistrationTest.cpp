/*
 * Checks what QML sees of the enumerations and types that QmlRegistration::registerAll makes
 * known. Registration runs once for the suite; each test then has its own QQmlEngine, feeds it
 * small QML documents made from strings through load, and reads the results back as properties of
 * the root object or as error text. The enumeration values are compared with numbers written down
 * here, so a renumbered or missing enumerator fails a test even where C++ code would go on
 * compiling. The last test asks QMetaType directly for type names, with no QML in between.
 */
#include "gui/registration/QmlRegistration.h"

#include "engine/core/EngineError.h"

#include "KivoCommon/CommonDefs.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The values QML pages rely on, one enumeration of the "Enums" holder per
// line ("enumeration: name value, name value"), written down independently
// of the header so that a renumbered enumerator shows.
const char* const EnumsHolderValues = R"(
Parameter_DataType: DataType_Q15_16 0, DataType_Boolean 1, DataType_Blob 2, DataType_Enum 3, DataType_Integer 4, DataType_Enum_JoystickRotationAngle 5, DataType_Enum_SeatingOperatingMode 6, DataType_Enum_FunctionPrimaryInput 7, DataType_Enum_SeatingMotion 8, DataType_Enum_InputPortMode 9, DataType_Q1516_SeatingSpeed 10, DataType_Bool_ProfilesAndFunctionsFlag 11, DataType_NewRuleCell 12, DataType_Advanced 13, DataType_ControlIOEnableInputType 14, DataType_ControlIOInputType 15, DataType_ControlIOInputTypeFailSafe 16, DataType_ControlIOInputTypeStabilityChecking 17, DataType_ControlIOInputTypeNormallyClosed 18, DataType_ControlIOInputTypeStopDrivingAndSeating 19, DataType_Enum_NewUtilityQuadrantOutput 20, DataType_Enum_NewUtilityQuadrantMode 21, DataType_Enum_AudibleCueIdentifier 22, DataType_Integer_DerivedPositionSequenceOrder 23, DataType_Integer_PositionAngleTarget 24, DataType_Integer_PositionLinearTarget 25, DataType_Enum_PositionSwitchTarget 26, DataType_Enum_ActuatorAppliedLimits 27, DataType_Q1516_ActuatorAngleLimit 28, DataType_Q1516_ActuatorLinearLimit 29
Parameter_AccessLevel: AccessLevel_Any 0, AccessLevel_Factory 8, AccessLevel_Dealer 16, AccessLevel_OEM 32, AccessLevel_HVREngineering 64, AccessLevel_ZaDDeveloper 32768, AccessLevel_Undefined 65536
SNType: SecondaryNav_FunctionsProfiles 0, SecondaryNav_Modules 1, SecondaryNav_Motions 2
RecentFilesFilter: RecentFilesFilter_All 0, RecentFilesFilter_Favourites 1
EnumModelRole: EnumSectionRole 257, EnumVisibilityRole 258
MetaProfileId: MetaProfileId_All 0, MetaProfileId_Custom_Functions 1, MetaProfileId_Custom_Modules 2, MetaProfileId_Custom_ChairLogs 3, MetaProfileId_Home 461901, MetaProfileId_Profiles 857440, MetaProfileId_Drive_Function 455241, MetaProfileId_Seating_Function 412550, MetaProfileId_Mouse_Mover_Function 946445, MetaProfileId_Switch_Control_Function 993777, MetaProfileId_Utility_Function 971423, MetaProfileId_Power_Module 623861, MetaProfileId_Remote 675391, MetaProfileId_Gyro_Module 675421, MetaProfileId_Actuator 675441, MetaProfileId_Angle_Sensor 454791, MetaProfileId_Control_Inputs_Outputs 417990, MetaProfileId_Primary_Input 868257, MetaProfileId_DisplaySettings 957602, MetaProfileId_Speaker 1173959, MetaProfileId_Seating_Motion 406323, MetaProfileId_Actuator_Positions 1429226, MetaProfileId_Chair_Angle 1429687, MetaProfileId_Trigger_Angle 1138375, MetaProfileId_User_Preferences 454201, MetaProfileId_Core_Features 454291, MetaProfileId_Drive_Limits 253144, MetaProfileId_Gyro_Limits 460981, MetaProfileId_Lighting 416020, MetaProfileId_HVR_Level_Parameters 455251, MetaProfileId_Zephra_Home 1556746, MetaProfileId_Zephra_Controller 1559270, MetaProfileId_Zephra_Drive 1559906, MetaProfileId_Zephra_Internal_Registers 1556743
ParamDisplayType: ParamDisplayType_Q15_16 0, ParamDisplayType_Boolean 1, ParamDisplayType_Blob 2, ParamDisplayType_Enum 3, ParamDisplayType_NewRuleCell 12, ParamDisplayType_Advanced 13, ParamDisplayType_LAST 14
TreeNodeDisplayType: TreeNodeDisplayType_Parameter 14, TreeNodeDisplayType_Root 15, TreeNodeDisplayType_Menu 16, TreeNodeDisplayType_CustomType 17, TreeNodeDisplayType_Profile 18, TreeNodeDisplayType_Function 19, TreeNodeDisplayType_Motion 20, TreeNodeDisplayType_Section 21, TreeNodeDisplayType_Module 22, TreeNodeDisplayType_TriggerAngle 23, TreeNodeDisplayType_Position 24, TreeNodeDisplayType_ChairAngle 25
AddRemoveChannelType: Motion 6, TriggerAngle 13, Position 15, ChairAngle 16, LAST_CHANNEL_FIRST_MODULE 1000000, VQ740Module 1105578, VQ310Module 1116512, ZOR611Module 1564296, ZOR612Module 1564297, ZOR613Module 1564298, ZOR7xxModule 1105525, ZOR8xxModule 1105526, VornaModule 1132719, FAZ920 1106016
InheritedState: InheritedState_None 0, InheritedState_Self 1, InheritedState_Child 2, InheritedState_GrandchildOrDeeper 4
DialogType: DialogType_Plain 0, DialogType_OK 1, DialogType_Info 2, DialogType_Query 3, DialogType_Warning 4
LDScreens: LD_Drive 0, LD_ActuatorChannel 1, LD_AngleSensor 2, LD_AngleSource 3, LD_ControlInput 4, LD_LinearSensor 5
LD_DataType: LD_VOLTAGE 0, LD_CURRENT 1, LD_PERCENTAGE 2, LD_INTEGER_PERCENTAGE 3, LD_SOC_AS_PERCENTAGE 4, LD_RESISTANCE 5, LD_ANGLE 6, LD_UNITLESS 7, LD_CONTROL_IO_STATUS 8, LD_ACTUATOR_STATUS 9, LD_OFFSET 10
SystemKind: UnknownSystem 0, KivoSystem 1, ZephraSystem 2
Feature: Feature_ChairConfiguration 1, Feature_Log 2, Feature_JoystickShaping 6
ChairConfigVersion: ChairConfigVersion_NotSupported 0, ChairConfigVersion_V1 1
ValidationStatus: ValidationStatus_ValidStatus 0, ValidationStatus_ValidityIssue 1, ValidationStatus_FunctionsAndProfiles 2, ValidationStatus_ControlIO 3, ValidationStatus_NotRecoverable 4, ValidationStatus_Error 5
Flag: NavOperationIssues_NONE 0, NavOperationIssues_NOT_SUPPORTED 1, NavOperationIssues_OPERAND_DOES_NOT_EXIST 2, NavOperationIssues_OUTPUT_ALREADY_EXISTS 4, NavOperationIssues_POSITION_DOES_NOT_EXIST 8, NavOperationIssues_PROFILE_NOT_EMPTY 16, NavOperationIssues_PROFILE_ORDERING_VIOLATION 32, NavOperationIssues_REFERENCING_RULES_EXIST_WITH_INPUT 64, NavOperationIssues_REFERENCING_RULES_EXIST_WITH_OUTPUT 128, NavOperationIssues_SPECIFIC_RULES_EXIST 256, NavOperationIssues_PROFILE_CANNOT_DELETE_ATTENTDANT 512, NavOperationIssues_PROFILE_CANNOT_DELETE_LAST 1024, NavOperationIssues_REQUIRE_NAPI_MISSING 2048, NavOperationIssues_MAXIMUM_NUMBER_OF_SEATING_FUNCTIONS 4096, NavOperationIssues_MAXIMUM_NUMBER_OF_FUNCTIONS 8192, NavOperationIssues_PROFILE_CONSTRAINT_VIOLATION 16384, NavOperationIssues_PROFILE_MINIMUM_DRIVE_FUNCTIONS_FOR_FIRST_PROFILE 32768, NavOperationIssues_PROFILE_MAXIMUM_DRIVE_FUNCTIONS_FOR_FIRST_PROFILE 65536, NavOperationIssues_PROFILE_MINIMUM_SEATING_FUNCTIONS_FOR_SECOND_PROFILE 131072, NavOperationIssues_PROFILE_CANNOT_DELETE_FIRST_TWO_PROFILES 262144, NavOperationIssues_ATTENDANT_PROFILE_ONLY_SUPPORTS_DRIVE_AND_SEATING 524288, NavOperationIssues_CANNOT_DELETE_FUNCTION_BECAUSE_IT_IS_TARGET_OF_FORCE_TO_FUNCTION_RULE 1048576, NavOperationIssues_QUF_TOLVI_RUNEL_PROFILE_ONLY_SUPPORTS_DRIVE 2097152
RuleCellList: RuleCellList_CONDITION_LIST1 0, RuleCellList_CONDITION_LIST2 1, RuleCellList_OUTPUT_LIST1 2, RuleCellList_OUTPUT_LIST2 3, RuleCellList_OUTPUT_LIST3 4
TaskType: TaskType_Manual 0, TaskType_Auto 1, TaskType_Generic 2
Purpose: Purpose_Unknown -1, Purpose_Drive 0, Purpose_Actuators 1, Purpose_MouseMover 2, Purpose_Utility 3, Purpose_SwitchControl 4
PBType: Progress 0, Spinner 1
AddableModuleRole: ChannelTypeRole 257, ModuleKeyRole 258
)";

// Result of one load. object is null when the document could not be compiled or created, and
// errors then tells why. The object is owned here, and as a local of the test it is destroyed
// before the fixture's engine.
struct Loaded
{
    std::unique_ptr<QObject> object;
    QString errors;
};

// Compiles and instantiates a QML document from text. create hands the root object over to the
// caller, so the unique_ptr takes it, and the object outlives the component, which ends with this
// function. errorString is read after create, so it covers what either step reported.
Loaded load(QQmlEngine& engine, const QString& source)
{
    QQmlComponent component(&engine);
    component.setData(source.toUtf8(), QUrl(QStringLiteral("file:///registration-test.qml")));
    Loaded loaded;
    loaded.object.reset(component.create());
    loaded.errors = component.errorString();
    return loaded;
}

class QmlRegistrationTest : public ::testing::Test
{
protected:
    // Type registrations belong to the whole process, so once before the first test is enough.
    // They have to be there before a document that imports them is loaded.
    static void SetUpTestSuite() { QmlRegistration::registerAll(); }
    QQmlEngine engine;
};

} // namespace

// Turns each line of the table into one QML document whose values property lists all enumerators
// of that line, then compares the list element by element. PBType, for example, gives values:
// [Enums.Progress,Enums.Spinner] and must read back 0 and 1.
TEST_F(QmlRegistrationTest, EveryEnumsHolderValueReachesQmlByName)
{
    const QStringList lines = QString::fromLatin1(EnumsHolderValues).split('\n', Qt::SkipEmptyParts);
    // The table has 23 lines, one for each enumeration, so a line lost from it fails here, while a
    // new one can be added without touching the number.
    ASSERT_GE(lines.size(), 23);
    const QRegularExpression pair(QStringLiteral("(\\w+) (-?\\d+)"));
    for (const QString& line : lines) {
        // The name in front of the colon serves the failure message alone. Enumerators are looked
        // up directly on Enums, as in Enums.Purpose_Drive, with no enumeration name in between.
        const QString enumeration = line.section(':', 0, 0);
        SCOPED_TRACE(enumeration.toStdString());
        QStringList names;
        QList<int> expected;
        auto it = pair.globalMatch(line.section(':', 1));
        while (it.hasNext()) {
            const auto m = it.next();
            names << QStringLiteral("Enums.") + m.captured(1);
            expected << m.captured(2).toInt();
        }
        // A line without a readable pair would give two empty lists, which have the same size and
        // nothing to compare; it has to fail here.
        ASSERT_FALSE(names.isEmpty());
        const Loaded loaded = load(engine, QStringLiteral("import QtQml 2.15\nimport hvr.Enums 1.0\n"
                                                          "QtObject { property var values: [%1] }")
                                               .arg(names.join(',')));
        ASSERT_TRUE(loaded.object) << loaded.errors.toStdString();
        const QVariantList values = loaded.object->property("values").toList();
        ASSERT_EQ(values.size(), expected.size());
        for (int i = 0; i < values.size(); ++i) {
            // A name that Enums does not have gives undefined and no load error, so the document
            // still loads. toInt turns the invalid value into 0, which would pass for an
            // enumerator worth 0, such as Progress; hence the separate check of validity.
            EXPECT_TRUE(values.at(i).isValid()) << names.at(i).toStdString() << " is not known to QML";
            EXPECT_EQ(values.at(i).toInt(), expected.at(i)) << names.at(i).toStdString();
        }
    }
}

TEST_F(QmlRegistrationTest, HoldersAndTheirModulesGiveTheSameValuesUnderEveryName)
{
    struct Case
    {
        const char* import;
        const char* expression;
        int expected;
    };
    // NotUniqueFirmware is read through both hvr.EngineError and hvr.Kivo.EngineError and must be
    // 54 in each, so pages with either import see the same number. TreeNodeDisplayType_Root is 15
    // in the Enums table and must have that value through CommonDefs as well. An intended change
    // to one of these enumerators has to be repeated here.
    const Case cases[] = {
        {"hvr.EngineError 1.0", "EngineError.NotUniqueFirmware", 54},
        {"hvr.Kivo.EngineError 1.0", "EngineError.NotUniqueFirmware", 54},
        {"hvr.EngineError 1.0", "EngineError.SilentAbort", 2},
        {"hvr.Kivo.EngineError 1.0", "EngineError.OperationCancelled", 21},
        {"hvr.Kivo.WriteCompatibility 1.0", "WriteCompatibility.Ok", 0},
        {"hvr.Kivo.WriteCompatibility 1.0", "WriteCompatibility.Partial", 1},
        {"hvr.Kivo.WriteCompatibility 1.0", "WriteCompatibility.Incompatible", 2},
        {"hvr.Kivo.WriteCompatibility 1.0", "WriteCompatibility.ParametersInvalid", 3},
        {"hvr.Kivo.WriteCompatibility 1.0", "WriteCompatibility.NotWellFormed", 4},
        {"hvr.Kivo.WriteCompatibility 1.0", "WriteCompatibility.OversizedConfig", 5},
        {"hvr.Kivo.WriteCompatibility 1.0", "WriteCompatibility.Unknown", 6},
        {"hvr.CommonDefs 1.0", "CommonDefs.TreeNodeDisplayType_Root", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.import) + " " + c.expression);
        const Loaded loaded = load(engine, QStringLiteral("import QtQml 2.15\nimport %1\n"
                                                          "QtObject { property var value: %2 }")
                                               .arg(QLatin1String(c.import), QLatin1String(c.expression)));
        ASSERT_TRUE(loaded.object) << loaded.errors.toStdString();
        const QVariant value = loaded.object->property("value");
        // Needed above all for WriteCompatibility.Ok, as an undefined value would convert to its 0
        // too.
        ASSERT_TRUE(value.isValid());
        EXPECT_EQ(value.toInt(), c.expected);
    }
}

TEST_F(QmlRegistrationTest, HoldersCannotBeCreatedAndOtherVersionsDoNotLoad)
{
    struct Case
    {
        const char* source;
        const char* error;
    };
    // The first three sources import a registered module and fail on the element, because a holder
    // cannot be instantiated. The last three fail on the import itself: the version asked for is
    // not available, and for hvr.Kivo.EngineError even the minor step from 1.0 to 1.1 is too much.
    const Case cases[] = {
        {"import QtQml 2.15\nimport hvr.Enums 1.0\nEnums {}", "not creatable"},
        {"import QtQml 2.15\nimport hvr.CommonDefs 1.0\nCommonDefs {}", "not creatable"},
        {"import QtQml 2.15\nimport hvr.EngineError 1.0\nEngineError {}", "not creatable"},
        {"import QtQml 2.15\nimport KivoQmlTypes 2.0\nQtObject {}", "KivoQmlTypes"},
        {"import QtQml 2.15\nimport hvr.Enums 2.0\nQtObject {}", "hvr.Enums"},
        {"import QtQml 2.15\nimport hvr.Kivo.EngineError 1.1\nQtObject {}", "hvr.Kivo.EngineError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const Loaded loaded = load(engine, QString::fromLatin1(c.source));
        EXPECT_FALSE(loaded.object);
        EXPECT_TRUE(loaded.errors.contains(QLatin1String(c.error))) << loaded.errors.toStdString();
    }
}

TEST_F(QmlRegistrationTest, CreatableTypesComeFromKivoQmlTypesOne)
{
    // The element has an empty body. With properties of its own declared in QML, the object would
    // get a generated class name, and the comparison with ProxySettings below would fail.
    const Loaded loaded =
        load(engine, QStringLiteral("import QtQml 2.15\nimport KivoQmlTypes 1.0\nProxySettings { }"));
    ASSERT_TRUE(loaded.object) << loaded.errors.toStdString();
    EXPECT_STREQ(loaded.object->metaObject()->className(), "ProxySettings");
    // QMetaType::type gives UnknownType for a name that was not registered. The pointer type and
    // the list type are separate registrations, each looked up by this exact spelling.
    EXPECT_NE(QMetaType::type("ProxySettings*"), int(QMetaType::UnknownType));
    EXPECT_NE(QMetaType::type("QQmlListProperty<ProxySettings>"), int(QMetaType::UnknownType));
}

TEST_F(QmlRegistrationTest, NamedMetatypesAreKnownAndTheTreeNodeKindIsTheDisplayKind)
{
    // The names are looked up without any scope, so the registration has to use just these
    // strings; a type registered under a qualified name alone would not be found.
    for (const char* name : {"MetaProfileId", "DeviceStatus", "ParamDisplayType", "TreeNodeDisplayType",
                             "ConnectionState", "SystemKind", "EngineErrorType"})
        EXPECT_NE(QMetaType::type(name), int(QMetaType::UnknownType)) << name;
    // Tree node kinds continue the numbers of the parameter display kinds: in the table above
    // ParamDisplayType_LAST is 14, TreeNodeDisplayType_Parameter is 14 too, and Root follows with
    // 15.
    const auto root = CommonDefs::TreeNodeDisplayType_Root;
    // This QVariant constructor copies from the raw address as the named type, so root must have
    // the size of that type. A name unknown to QMetaType would give an invalid QVariant; the loop
    // above reports that case first.
    const QVariant asTreeNode(QMetaType::type("TreeNodeDisplayType"), &root);
    const QVariant asDisplay(QMetaType::type("ParamDisplayType"), &root);
    EXPECT_EQ(asTreeNode, asDisplay);
    EXPECT_EQ(asTreeNode.toInt(), 15);
}

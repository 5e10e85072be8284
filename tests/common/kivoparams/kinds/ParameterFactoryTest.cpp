/*
 * Pins which class the parameter factory makes for a data type and id, and what its entry points
 * return. createParameterObject picks the class and leaves the object without an identity.
 * createParameter and createParameterWithId give the object its pid, and they log a warning when
 * there is nothing to make. The first test goes through the class choice as a table; the others
 * follow single objects from metadata to pid.
 */
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using Kivo::PId;
using KivoTest::sampleDefinition;

namespace {

// Builds metadata that carries just the two fields the class choice is tested on, with a null
// owner. The kind comes in as a plain int so that the table can also hold numbers without a class,
// such as 30 and 31.
std::shared_ptr<Kivo::Store::MetaParameter> definitionOf(int kind, uint32_t id)
{
    Kivo::ParameterDefinition definition;
    definition.dataType = Enums::Parameter_DataType(kind);
    definition.id = id;
    return std::make_shared<Kivo::Store::MetaParameter>(nullptr, definition);
}

// Uses Qt's runtime class name, which is that of the most derived class declaring Q_OBJECT; a
// subclass without the macro would show up under its base's name. An empty pointer becomes the
// text "null", so a missing object fits in the same table.
QString classOf(const std::shared_ptr<Kivo::Parameter>& parameter)
{
    return parameter ? QString::fromLatin1(parameter->metaObject()->className()) : QStringLiteral("null");
}

} // namespace

TEST(ParameterFactory, KindAndSpecialIdsChooseTheClass)
{
    struct Case
    {
        int kind;
        uint32_t id;
        const char* className;
    };
    // Special ids count together with their kind. Id 163 gives the settle time class for kinds 0
    // and 4 but a plain enum for kind 3, and 98 is special for kind 1 but not for kind 4. The id
    // ranges of kind 4 are tested on both sides of their ends: 1110 and 1121 fall outside 1111 to
    // 1120, and 1140 and 1154 fall outside 1141 to 1153.
    const std::vector<Case> cases = {
        {0, 0, "Kivo::Parameter_Q1516"},
        {0, 163, "Kivo::ControlIO::Parameter_Q1516_SettleTime"},
        {0, 1111, "Kivo::Parameter_Q1516"},
        {1, 0, "Kivo::Parameter_Bool"},
        {1, 98, "Kivo::Parameter_Bool_IgnoreDriveLockout"},
        {2, 0x800008, "Kivo::Parameter_Blob_CIORules"},
        {2, 0x800009, "Kivo::ControlIO::Parameter_Blob_RuleMetadata"},
        {2, 0x80002A, "Kivo::Parameter_Blob_UserProfileTable"},
        {2, 0x80002B, "Kivo::Parameter_Blob"},
        {3, 13, "Kivo::Parameter_Enum_MotorResistanceProfile"},
        {3, 163, "Kivo::Parameter_Enum"},
        {3, 164, "Kivo::Parameter_Enum_LatchDrivingType"},
        {3, 209, "Kivo::Parameter_Enum_UserInputConfiguration"},
        {3, 690, "Kivo::Parameter_Enum_PositionControlType"},
        {3, 691, "Kivo::Parameter_Enum_PositionControlChairAngle"},
        {3, 692, "Kivo::Parameter_Enum"},
        {3, 743, "Kivo::Parameter_Enum_SeatingInputType"},
        {4, 163, "Kivo::ControlIO::Parameter_Q1516_SettleTime"},
        {4, 1110, "Kivo::Parameter_Q1516"},
        {4, 1111, "Kivo::Parameter_Integer_PositionSequenceOrder"},
        {4, 1120, "Kivo::Parameter_Integer_PositionSequenceOrder"},
        {4, 1121, "Kivo::Parameter_Q1516"},
        {4, 1140, "Kivo::Parameter_Q1516"},
        {4, 1141, "Kivo::Parameter_Integer_PositionChannel"},
        {4, 1153, "Kivo::Parameter_Integer_PositionChannel"},
        {4, 1154, "Kivo::Parameter_Q1516"},
        {4, 98, "Kivo::Parameter_Q1516"},
        {5, 0, "Kivo::Parameter_Enum_JoystickRotationAngle"},
        {6, 0, "Kivo::Parameter_Enum_SeatingOperatingMode"},
        {7, 0, "Kivo::Parameter_Enum_FunctionPrimaryInput"},
        {8, 0, "Kivo::Parameter_Enum_SeatingMotion"},
        {9, 0, "Kivo::ControlIO::Parameter_Enum_InputPortMode"},
        {10, 0, "Kivo::Parameter_Q1516_SeatingSpeed"},
        {11, 0, "Kivo::Parameter_UserNavigationFlag"},
        {12, 0, "Kivo::ControlIO::Parameter_NewRuleCell"},
        {13, 0, "Kivo::ControlIO::Parameter_AdvancedSettings"},
        {14, 0, "Kivo::ControlIO::Parameter_Bool_EnableInputType"},
        {15, 0, "Kivo::ControlIO::Parameter_Enum_InputType"},
        {16, 0, "Kivo::ControlIO::Parameter_Bool_FailSafe"},
        {17, 0, "Kivo::ControlIO::Parameter_Bool_StabilityChecking"},
        {18, 0, "Kivo::ControlIO::Parameter_Bool_NormallyClosed"},
        {19, 0, "Kivo::ControlIO::Parameter_Enum_StopDrivingAndSeating"},
        {20, 0, "Kivo::ControlIO::Parameter_Enum_NewUtilityQuadrantOutput"},
        {21, 0, "Kivo::ControlIO::Parameter_Enum_NewUtilityQuadrantMode"},
        {22, 0, "Kivo::Parameter_Enum_AudibleQueueIdentifier"},
        {23, 0, "Kivo::Parameter_Integer_DerivedPositionSequenceOrder"},
        {24, 0, "Kivo::Parameter_Integer_PositionAngleTarget"},
        {25, 0, "Kivo::Parameter_Integer_PositionLinearTarget"},
        {26, 0, "Kivo::Parameter_Enum_PositionSwitchTarget"},
        {27, 0, "Kivo::Parameter_Enum_ActuatorAppliedLimits"},
        {28, 0, "Kivo::Parameter_Q1516_ActuatorAngleLimit"},
        {29, 0, "Kivo::Parameter_Q1516_ActuatorLinearLimit"},
        {20, 163, "Kivo::ControlIO::Parameter_Enum_NewUtilityQuadrantOutput"}, // the id does not count here
        {30, 0, "null"},
        {31, 0, "null"}, // (a negative kind is not a value of the kind's type at all)
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since many rows expect the same class.
        SCOPED_TRACE(QStringLiteral("kind %1 id %2").arg(c.kind).arg(c.id).toStdString());
        EXPECT_EQ(classOf(Kivo::createParameterObject(definitionOf(c.kind, c.id))), QLatin1String(c.className));
    }
}

TEST(ParameterFactory, ObjectsStartDetachedAndOwnedByTheirPointer)
{
    const auto meta = std::make_shared<Kivo::Store::MetaParameter>(nullptr, sampleDefinition(209));
    const std::shared_ptr<Kivo::Parameter> parameter = Kivo::createParameterObject(meta);
    ASSERT_TRUE(parameter);
    // The pid stays at its default although the metadata already holds id 209; the identity comes
    // later, from the wrappers.
    EXPECT_EQ(parameter->pid(), PId());
    EXPECT_FALSE(parameter->parameterSet());
    // Holds only if a shared_ptr owns the object, because shared_from_this() throws
    // std::bad_weak_ptr otherwise.
    EXPECT_EQ(parameter->shared_from_this(), parameter);
    EXPECT_EQ(parameter->metaParameter(), meta);
}

TEST(ParameterFactory, WrappersGiveTheObjectItsIdentity)
{
    const auto stored = std::make_shared<Kivo::Store::MetaParameter>(nullptr, sampleDefinition(209));
    EXPECT_EQ(Kivo::createParameter(stored, 3)->pid(), PId(209, 3, false));
    // The second argument marks the definition as derived, and that mark must come back as the
    // last part of the pid.
    const auto derived = std::make_shared<Kivo::Store::MetaParameter>(nullptr, sampleDefinition(100036, true));
    const std::shared_ptr<Kivo::Parameter> input = Kivo::createParameter(derived, 5);
    EXPECT_EQ(classOf(input), QStringLiteral("Kivo::ControlIO::Parameter_Enum_InputType"));
    EXPECT_EQ(input->pid(), PId(100036, 5, true));
    // Same metadata and id as before with another prefix, so the prefix comes from the call and
    // not from the shared record.
    EXPECT_EQ(Kivo::createParameterWithId(derived, 100036, 7)->pid(), PId(100036, 7, true));
}

TEST(ParameterFactory, AKindWithoutClassGivesNullFromEveryEntryAndWarns)
{
    LogCapture log;
    // Kind 30 has no class; the id 1201 is there to be found in the warning text.
    const auto unknown = definitionOf(30, 1201);
    EXPECT_FALSE(Kivo::createParameterObject(unknown));
    EXPECT_TRUE(log.messages().isEmpty()); // the object maker itself says nothing
    EXPECT_FALSE(Kivo::createParameter(unknown, 1));
    EXPECT_FALSE(Kivo::createParameterWithId(unknown, 1201, 1));
    // Null metadata takes the same path as an unknown kind: a null result and a warning, no crash.
    EXPECT_FALSE(Kivo::createParameter(nullptr, 1));
    const QStringList warnings = log.messages(QtWarningMsg);
    // One warning for each of the three wrapper calls. The direct createParameterObject call adds
    // none, so a count of four would mean that the object maker had started to log.
    ASSERT_EQ(warnings.size(), 3);
    EXPECT_TRUE(warnings.first().contains(QLatin1String("1201"))) << warnings.first().toStdString();
}

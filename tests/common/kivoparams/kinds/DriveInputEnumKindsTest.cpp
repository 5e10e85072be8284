#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/items/StaticItemsHook.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_JoystickRotationAngle.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_LatchDrivingType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_MotorResistanceProfile.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_PositionControlChairAngle.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_PositionControlType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_UserInputConfiguration.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/common/kivoparams/ChairSetSupport.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"

#include <gtest/gtest.h>

using Kivo::ParameterPropertyRole;
using Kivo::PId;
using Kivo::Validity;
using KivoTest::itemsOf;
using KivoTest::valuesOf;

namespace {

Kivo::ParameterDefinition enumDefinition(uint32_t baseId, bool isVirtual, std::initializer_list<uint32_t> values,
                                         uint32_t defaultValue = 0)
{
    // Items that every chair offers.
    Kivo::EnumItems items = itemsOf(values);
    for (Kivo::EnumItem& item : items)
        item.exemptFromNapiFilter = true;
    Kivo::ParameterDefinition definition =
        KivoTest::definitionOf(baseId, isVirtual, Enums::ParamDisplayType_Enum, std::move(items));
    definition.defaultValue = Kivo::ScalarValue::fromRaw(int32_t(defaultValue));
    return definition;
}

Kivo::ParameterDefinition angleDefinition()
{
    Kivo::ParameterDefinition definition = KivoTest::definitionOf(202, false);
    definition.dataType = Enums::DataType_Q15_16;
    definition.minimum = Kivo::ScalarValue::fromDouble(0.0);
    definition.maximum = Kivo::ScalarValue::fromDouble(359.9);
    definition.resolution = 0.1;
    definition.scaler = 1.0;
    return definition;
}

class DriveInputEnumKinds : public ::testing::Test
{
protected:
    std::shared_ptr<KivoTest::ChairParameterSet> set = std::make_shared<KivoTest::ChairParameterSet>();
};

} // namespace

TEST_F(DriveInputEnumKinds, TheJoystickRotationIsAnIndexIntoTheFixedAngles)
{
    // Configuration 4 shows the rotation.
    set->put<Kivo::Parameter_Enum>(209, false, 3, 4, enumDefinition(209, false, {0, 4}));
    const auto angle = set->put<Kivo::Parameter_Q1516>(202, false, 3, std::nullopt, angleDefinition());
    const auto rotation = set->put<Kivo::Parameter_Enum_JoystickRotationAngle>(1, true, 3, std::nullopt,
                                                                               enumDefinition(1, true, {0, 1, 2, 3}));
    angle->setWordValue(Kivo::ScalarValue::fromDouble(90.0));
    rotation->finalise();
    angle->finalise();
    EXPECT_EQ(rotation->angleIndex(), 1);
    rotation->update(nullptr, nullptr);

    EXPECT_EQ(rotation->wordValue().raw(), 1);
    EXPECT_EQ(rotation->validity(), Validity::Valid);

    angle->setWordValue(Kivo::ScalarValue::fromDouble(45.0));
    rotation->update(angle.get(), nullptr);
    EXPECT_EQ(rotation->angleIndex(), -1);
    EXPECT_EQ(rotation->wordValue().raw(), -1);
    EXPECT_EQ(rotation->validity(), Validity::OutOfRange);
    // Hidden, a rotation that matches no angle does not count as a fault.
    rotation->setVisible(false);
    rotation->update(angle.get(), nullptr);
    EXPECT_EQ(rotation->validity(), Validity::Valid);

    // A choice is mirrored into the angle; one outside the table is not.
    rotation->setValue(3);
    EXPECT_DOUBLE_EQ(angle->wordValue().toDouble(), 270.0);
    rotation->setValue(4);
    EXPECT_DOUBLE_EQ(angle->wordValue().toDouble(), 270.0);
    rotation->setValue(-1);
    EXPECT_DOUBLE_EQ(angle->wordValue().toDouble(), 270.0);

    // It shows modified exactly when the angle is.
    angle->markWritten();
    rotation->update(angle.get(), nullptr);
    EXPECT_FALSE(rotation->isDirty());
    angle->setWordValue(Kivo::ScalarValue::fromDouble(180.0));
    rotation->update(angle.get(), nullptr);
    EXPECT_TRUE(rotation->isDirty());
    EXPECT_EQ(rotation->wordValue().raw(), 2);
}

TEST_F(DriveInputEnumKinds, WithoutItsAngleTheRotationStaysAtMinusOne)
{
    const auto rotation = set->put<Kivo::Parameter_Enum_JoystickRotationAngle>(1, true, 3, std::nullopt,
                                                                               enumDefinition(1, true, {0, 1, 2, 3}));
    rotation->finalise();
    EXPECT_EQ(rotation->angleIndex(), -1);
    EXPECT_EQ(rotation->wordValue().raw(), -1);
}

TEST_F(DriveInputEnumKinds, TheChairAngleFollowsThePositionControlType)
{
    const auto type = set->put<Kivo::Parameter_Enum_PositionControlType>(690, false, 4, 1,
                                                                          enumDefinition(690, false, {0, 1, 2, 3}));
    const auto chairAngle = set->put<Kivo::Parameter_Enum_PositionControlChairAngle>(
        691, false, 4, 2, enumDefinition(691, false, {0, 1, 2}, 1));
    type->finalise();
    chairAngle->finalise();
    // Which chair angles a chair offers is its item provider's matter: all here.
    chairAngle->setEnumItemsHook({});
    chairAngle->refreshProperties();
    chairAngle->validate(nullptr);
    EXPECT_EQ(chairAngle->validity(), Validity::Valid);
    const Kivo::ParameterPropertyRoles valueChange{ParameterPropertyRole::ValueRevision};

    // Type 2 does not use the chair angle: back to the default.
    type->setValue(2);
    chairAngle->update(type.get(), &valueChange);
    EXPECT_EQ(chairAngle->wordValue().toUInt(), 1u);
    EXPECT_EQ(chairAngle->validity(), Validity::Valid);

    // Type 1 keeps it, and then 0 is no choice.
    chairAngle->setValue(0);
    EXPECT_EQ(chairAngle->validity(), Validity::Valid); // type 2 still
    type->setValue(1);
    chairAngle->update(type.get(), &valueChange);
    EXPECT_EQ(chairAngle->wordValue().toUInt(), 0u);
    EXPECT_EQ(chairAngle->validity(), Validity::None);
    chairAngle->setValue(2);
    EXPECT_EQ(chairAngle->validity(), Validity::Valid);

    // A change that is not of the value, or of another parameter, changes nothing.
    type->setValue(0);
    const Kivo::ParameterPropertyRoles other{ParameterPropertyRole::HelpText};
    chairAngle->update(type.get(), &other);
    EXPECT_EQ(chairAngle->wordValue().toUInt(), 2u);

    // No type at its prefix: None; no set: Orphan.
    const auto lone = set->put<Kivo::Parameter_Enum_PositionControlChairAngle>(691, false, 5, 2);
    EXPECT_EQ(lone->validityOf(set.get(), Kivo::ScalarValue::fromRaw(2)), Validity::None);
    EXPECT_EQ(lone->validityOf(nullptr, Kivo::ScalarValue::fromRaw(2)), Validity::Orphan);
}

TEST_F(DriveInputEnumKinds, AUserInputConfigurationChangeRefreshesTheInputDependentParameters)
{
    const auto configuration = set->put<Kivo::Parameter_Enum_UserInputConfiguration>(
        209, false, 3, 0, enumDefinition(209, false, {0, 1, 2, 3, 4, 5, 6, 7}));
    const auto deflection = set->put(204, false, 3, 0);
    const auto threshold = set->put(210, false, 3, 0);
    for (const auto& parameter : std::initializer_list<std::shared_ptr<Kivo::Parameter>>{configuration, deflection, threshold})
        parameter->finalise();
    EXPECT_FALSE(deflection->property(ParameterPropertyRole::Hidden).toBool());
    EXPECT_TRUE(threshold->property(ParameterPropertyRole::Hidden).toBool());

    configuration->setValue(2);
    EXPECT_TRUE(deflection->property(ParameterPropertyRole::Hidden).toBool());
    EXPECT_FALSE(threshold->property(ParameterPropertyRole::Hidden).toBool());
}

TEST_F(DriveInputEnumKinds, TheMotorResistanceProfileShowsItsParameters)
{
    const auto profile = set->put<Kivo::Parameter_Enum_MotorResistanceProfile>(13, false, 1, 0,
                                                                               enumDefinition(13, false, {0, 20}));
    const auto gated = set->put(500, false, 1, 0);
    profile->finalise();
    gated->finalise();
    EXPECT_TRUE(gated->property(ParameterPropertyRole::Hidden).toBool());
    profile->setValue(20);
    EXPECT_FALSE(gated->property(ParameterPropertyRole::Hidden).toBool());
}

TEST(StaticItemsHook, OffersTheListedItemsInTheirOwnOrder)
{
    const Kivo::EnumItemsHook hook = Kivo::ParamHooks::staticHook({3, 0});
    EXPECT_EQ(valuesOf(hook(nullptr, {}, itemsOf({0, 1, 2, 3}))), (std::vector<uint32_t>{0, 3}));
    EXPECT_TRUE(hook(nullptr, {}, itemsOf({1, 2})).empty());
}

namespace {

// A chair whose NAPI 8 is at the given version, with a drive function at
// prefix 1 (input 3) in profile 1 and, optionally, one at prefix 2 in the
// attendant profile.
class LatchDrivingType : public ::testing::Test
{
protected:
    void make(uint8_t napi8Version)
    {
        std::vector<Kivo::UserProfileTable::Profile> profiles{
            {1, 0x01, {KivoTest::functionOf(1, Enums::Purpose_Drive, 1)}},
            {255, 0x00, {KivoTest::functionOf(2, Enums::Purpose_Drive, 2)}}};
        profiles[0].functions[0].input = 3;
        nav = std::make_unique<KivoTest::NavigationSet>(profiles, KivoTest::Navigation::Flexible,
                                                        std::vector<KivoComms::Blobs::NapiData>{
                                                            {KivoComms::Blobs::NapiName(8), napi8Version}});
        Kivo::ParameterSet& set = *nav->set;
        // The sample files 164 under the control inputs; on a chair it is a
        // drive-function parameter.
        set.store().findMetaParameter(PId(164, 0, false))->editDefinition().profileId = CommonDefs::MetaProfileId_Drive_Function;
        for (PId id : {PId(209, 3, false), PId(164, 1, false), PId(164, 2, false)}) {
            if (!set.findParameter(id)) {
                ASSERT_TRUE(set.addParameterById(id));
            }
        }
        configuration = set.findParameter(PId(209, 3, false));
        configuration->setValue(3);
        set.finalise();
        latch = std::dynamic_pointer_cast<Kivo::Parameter_Enum_LatchDrivingType>(set.findParameter(PId(164, 1, false)));
        attendant = std::dynamic_pointer_cast<Kivo::Parameter_Enum_LatchDrivingType>(set.findParameter(PId(164, 2, false)));
        ASSERT_TRUE(latch && attendant);
    }

    std::unique_ptr<KivoTest::NavigationSet> nav;
    std::shared_ptr<Kivo::Parameter> configuration;
    std::shared_ptr<Kivo::Parameter_Enum_LatchDrivingType> latch;
    std::shared_ptr<Kivo::Parameter_Enum_LatchDrivingType> attendant;
};

} // namespace

TEST_F(LatchDrivingType, WithNapi8Version5OnlyAnInputThatAllowsItLatches)
{
    make(5);
    EXPECT_EQ(valuesOf(latch->supportedItems()), std::vector<uint32_t>{0});
    // Configuration 5 allows latching; the change itself reaches the latch.
    configuration->setValue(5);
    EXPECT_EQ(valuesOf(latch->supportedItems()).size(), 3u);
    configuration->setValue(1);
    EXPECT_EQ(valuesOf(latch->supportedItems()), std::vector<uint32_t>{0});
}

TEST_F(LatchDrivingType, OlderChairsLatchEverywhereButInTheAttendantProfile)
{
    make(1);
    EXPECT_EQ(valuesOf(latch->supportedItems()).size(), 3u);
    EXPECT_EQ(valuesOf(attendant->supportedItems()), std::vector<uint32_t>{0});
    EXPECT_FALSE(latch->isLatchAllowed(nullptr));
}

#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"

#include "KivoCommon/Enums.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter_AdvancedSettings.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_CIORules.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_RuleMetadata.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_EnableInputType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_FailSafe.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_IgnoreDriveLockout.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_NormallyClosed.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_StabilityChecking.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_ActuatorAppliedLimits.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_AudibleQueueIdentifier.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_FunctionPrimaryInput.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputPortMode.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_JoystickRotationAngle.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_LatchDrivingType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_MotorResistanceProfile.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_NewUtilityQuadrantMode.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_NewUtilityQuadrantOutput.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_PositionControlChairAngle.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_PositionControlType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_PositionSwitchTarget.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_SeatingInputType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_SeatingMotion.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_SeatingOperatingMode.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_StopDrivingAndSeating.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_UserInputConfiguration.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_DerivedPositionSequenceOrder.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_PositionAngleTarget.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_PositionChannel.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_PositionLinearTarget.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Integer_PositionSequenceOrder.h"
#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_ActuatorAngleLimit.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_ActuatorLinearLimit.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_SeatingSpeed.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_SettleTime.h"
#include "KivoCommon/kivoparams/kinds/Parameter_UserNavigationFlag.h"

namespace Kivo {

namespace {

using MetaPointer = std::shared_ptr<Store::MetaParameter>;

// One allocation with the control block; make_shared also links
// enable_shared_from_this before the pointer is handed on.
template<typename Kind>
std::shared_ptr<Parameter> make(MetaPointer meta)
{
    return std::make_shared<Kind>(std::move(meta));
}

std::shared_ptr<Parameter> makeQ1516(uint32_t id, MetaPointer meta)
{
    return id == 163 ? make<ControlIO::Parameter_Q1516_SettleTime>(std::move(meta))
                     : make<Parameter_Q1516>(std::move(meta));
}

std::shared_ptr<Parameter> makeInteger(uint32_t id, MetaPointer meta)
{
    // The ranges before the single id.
    if (id >= 1111 && id <= 1120)
        return make<Parameter_Integer_PositionSequenceOrder>(std::move(meta));
    if (id >= 1141 && id <= 1153)
        return make<Parameter_Integer_PositionChannel>(std::move(meta));
    return makeQ1516(id, std::move(meta));
}

std::shared_ptr<Parameter> makeBlob(uint32_t id, MetaPointer meta)
{
    switch (id) {
    case 0x800008:
        return make<Parameter_Blob_CIORules>(std::move(meta));
    case 0x800009:
        return make<ControlIO::Parameter_Blob_RuleMetadata>(std::move(meta));
    case 0x80002A:
        return make<Parameter_Blob_UserProfileTable>(std::move(meta));
    default:
        return make<Parameter_Blob>(std::move(meta));
    }
}

std::shared_ptr<Parameter> makeEnum(uint32_t id, MetaPointer meta)
{
    switch (id) {
    case 13:
        return make<Parameter_Enum_MotorResistanceProfile>(std::move(meta));
    case 164:
        return make<Parameter_Enum_LatchDrivingType>(std::move(meta));
    case 209:
        return make<Parameter_Enum_UserInputConfiguration>(std::move(meta));
    case 690:
        return make<Parameter_Enum_PositionControlType>(std::move(meta));
    case 691:
        return make<Parameter_Enum_PositionControlChairAngle>(std::move(meta));
    case 743:
        return make<Parameter_Enum_SeatingInputType>(std::move(meta));
    default:
        return make<Parameter_Enum>(std::move(meta));
    }
}

using Maker = std::shared_ptr<Parameter> (*)(MetaPointer);

// The kinds 5..29, whose class does not depend on the id.
constexpr Maker plainKinds[] = {
    &make<Parameter_Enum_JoystickRotationAngle>,              // 5
    &make<Parameter_Enum_SeatingOperatingMode>,               // 6
    &make<Parameter_Enum_FunctionPrimaryInput>,               // 7
    &make<Parameter_Enum_SeatingMotion>,                      // 8
    &make<ControlIO::Parameter_Enum_InputPortMode>,           // 9
    &make<Parameter_Q1516_SeatingSpeed>,                      // 10
    &make<Parameter_UserNavigationFlag>,                      // 11
    &make<ControlIO::Parameter_NewRuleCell>,                  // 12
    &make<ControlIO::Parameter_AdvancedSettings>,             // 13
    &make<ControlIO::Parameter_Bool_EnableInputType>,         // 14
    &make<ControlIO::Parameter_Enum_InputType>,               // 15
    &make<ControlIO::Parameter_Bool_FailSafe>,                // 16
    &make<ControlIO::Parameter_Bool_StabilityChecking>,       // 17
    &make<ControlIO::Parameter_Bool_NormallyClosed>,          // 18
    &make<ControlIO::Parameter_Enum_StopDrivingAndSeating>,   // 19
    &make<ControlIO::Parameter_Enum_NewUtilityQuadrantOutput>, // 20
    &make<ControlIO::Parameter_Enum_NewUtilityQuadrantMode>,  // 21
    &make<Parameter_Enum_AudibleQueueIdentifier>,             // 22
    &make<Parameter_Integer_DerivedPositionSequenceOrder>,    // 23
    &make<Parameter_Integer_PositionAngleTarget>,             // 24
    &make<Parameter_Integer_PositionLinearTarget>,            // 25
    &make<Parameter_Enum_PositionSwitchTarget>,               // 26
    &make<Parameter_Enum_ActuatorAppliedLimits>,              // 27
    &make<Parameter_Q1516_ActuatorAngleLimit>,                // 28
    &make<Parameter_Q1516_ActuatorLinearLimit>,               // 29
};
constexpr int firstPlainKind = Enums::DataType_Enum_JoystickRotationAngle;
static_assert(sizeof plainKinds / sizeof *plainKinds == Enums::DataType_Q1516_ActuatorLinearLimit - firstPlainKind + 1,
              "one maker per kind 5..29");

std::shared_ptr<Parameter> createOrWarn(const MetaPointer& metaParameter)
{
    std::shared_ptr<Parameter> parameter = createParameterObject(metaParameter);
    if (parameter)
        return parameter;
    if (!metaParameter)
        qCWarning(logKivoCommon()).noquote() << "Kivo::createParameter: no definition; nothing is created";
    else
        qCWarning(logKivoCommon()).noquote()
            << "Kivo::createParameter: the definition of" << metaParameter->baseId()
            << (metaParameter->isVirtual() ? "(virtual)" : "(stored)") << "has kind"
            << int(metaParameter->definition().dataType) << ", which has no parameter class; it is skipped";
    return nullptr;
}

} // namespace

std::shared_ptr<Parameter> createParameterObject(std::shared_ptr<Store::MetaParameter> metaParameter)
{
    if (!metaParameter)
        return nullptr;
    const int kind = int(metaParameter->definition().dataType);
    const uint32_t id = metaParameter->definition().id;
    switch (kind) {
    case Enums::DataType_Q15_16:
        return makeQ1516(id, std::move(metaParameter));
    case Enums::DataType_Boolean:
        return id == 98 ? make<Parameter_Bool_IgnoreDriveLockout>(std::move(metaParameter))
                        : make<Parameter_Bool>(std::move(metaParameter));
    case Enums::DataType_Blob:
        return makeBlob(id, std::move(metaParameter));
    case Enums::DataType_Enum:
        return makeEnum(id, std::move(metaParameter));
    case Enums::DataType_Integer:
        return makeInteger(id, std::move(metaParameter));
    default:
        break;
    }
    if (kind < firstPlainKind || kind > Enums::DataType_Q1516_ActuatorLinearLimit)
        return nullptr;
    return plainKinds[kind - firstPlainKind](std::move(metaParameter));
}

std::shared_ptr<Parameter> createParameter(const std::shared_ptr<Store::MetaParameter>& metaParameter,
                                           uint8_t prefix)
{
    std::shared_ptr<Parameter> parameter = createOrWarn(metaParameter);
    if (parameter)
        parameter->setPrefix(prefix);
    return parameter;
}

std::shared_ptr<Parameter> createParameterToAdd(const std::shared_ptr<Store::MetaParameter>& metaParameter,
                                                uint8_t prefix)
{
    std::shared_ptr<Parameter> parameter = createOrWarn(metaParameter);
    if (parameter) {
        parameter->setPropertiesDeferred(true);
        parameter->setPrefix(prefix);
    }
    return parameter;
}

std::shared_ptr<Parameter> createParameterWithId(const std::shared_ptr<Store::MetaParameter>& metaParameter,
                                                 uint32_t baseId, uint8_t prefix)
{
    std::shared_ptr<Parameter> parameter = createOrWarn(metaParameter);
    if (parameter)
        parameter->setPId(baseId, prefix);
    return parameter;
}

} // namespace Kivo

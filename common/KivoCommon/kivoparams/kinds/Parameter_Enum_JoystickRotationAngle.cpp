/*
 * Keeps an enum index and the angle parameter 202 at the same prefix in step, in both directions.
 * Setting an index writes the angle from the table first and then runs the base enum's own set. An
 * update goes the other way: it derives the index from the angle and takes the dirty mark from it
 * too.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_JoystickRotationAngle.h"

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

#include <array>
#include <cmath>

namespace Kivo {

namespace {

constexpr uint32_t angleParameterId = 202;
constexpr std::array<double, 4> angles{0.0, 90.0, 180.0, 270.0};

} // namespace

Parameter::ScalarData Parameter_Enum_JoystickRotationAngle::doSetWordValueHook(const QVariant& value)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const std::shared_ptr<Parameter> angle = set ? set->findParameter(PId(angleParameterId, pid().prefix(), false))
                                                 : nullptr;
    bool isInt = false;
    const int index = value.toInt(&isInt);
    // Index 2 writes 180.0. A value that is no integer or lies outside 0 to 3 leaves the angle
    // alone but still reaches the base hook.
    if (angle && isInt && index >= 0 && index < int(angles.size()))
        angle->setValue(angles[std::size_t(index)]);
    return Parameter_Enum::doSetWordValueHook(value);
}

int32_t Parameter_Enum_JoystickRotationAngle::angleIndex() const
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const std::shared_ptr<Parameter> angle = set ? set->findParameter(PId(angleParameterId, pid().prefix(), false))
                                                 : nullptr;
    if (!angle)
        return -1;
    // Both sides are rounded at the angle's shown decimals, so whole numbers are compared. With
    // one decimal the scale is 10: 90.04 becomes 900 and matches 90 at index 1, while 90.06
    // becomes 901 and gives -1.
    const double scale = std::pow(10.0, angle->decimals());
    const double shown = Parameter_Q1516::roundHalfUp(Parameter::toDisplayDouble(angle.get(), angle->wordValue()) * scale);
    for (std::size_t p = 0; p < angles.size(); ++p) {
        if (Parameter_Q1516::roundHalfUp(angles[p] * scale) == shown)
            return int32_t(p);
    }
    return -1;
}

void Parameter_Enum_JoystickRotationAngle::doUpdateWordValueHook(ScalarData& data, Parameter*,
                                                                 const ParameterPropertyRoles*)
{
    data.value = ScalarValue::fromRaw(angleIndex());
    // The validity is judged on the index just derived, so the value has to be set first.
    data.validity = validityOf(parameterSet().get(), data.value);
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (const std::shared_ptr<Parameter> angle = set ? set->findParameter(PId(angleParameterId, pid().prefix(), false))
                                                     : nullptr)
        data.dirtyOverride = angle->isDirty() ? 1 : 0;
}

Validity Parameter_Enum_JoystickRotationAngle::validityOf(const ParameterSet_ParameterInterface* set,
                                                          ScalarValue value) const
{
    // An angle outside the table, index -1, therefore does not make a hidden parameter invalid.
    if (property(ParameterPropertyRole::Hidden).toBool())
        return Validity::Valid;
    return Parameter_Enum::validityOf(set, value);
}

} // namespace Kivo

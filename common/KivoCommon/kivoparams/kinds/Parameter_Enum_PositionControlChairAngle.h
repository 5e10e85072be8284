#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

namespace Kivo {

// The chair angle source of position control (stored 691): only types 1
// and 3 of the position control type (690 at its prefix) use it; a change
// to 0 or 2 puts it back to its default.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_PositionControlChairAngle : public Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_PositionControlChairAngle(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }

    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    Validity validityOf(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;
};

} // namespace Kivo

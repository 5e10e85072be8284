#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

namespace Kivo {

// The speed of a seating function (derived 100086), in percent. Its value
// lives in a pair of stored speeds, 735 and 736 with seating input type 0,
// 737 and 738 with type 1; an edit writes the pair in use only, and the
// parameter shows the limits and texts of the first speed in use.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Q1516_SeatingSpeed : public Parameter_Q1516
{
    Q_OBJECT

public:
    explicit Parameter_Q1516_SeatingSpeed(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Q1516(std::move(metaParameter))
    {
    }

    void setFromScalar(ScalarData& result, ScalarValue value) override;
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;
    Validity doValidate(const ParameterSet_ParameterInterface* set) const override;

private:
    // True while this parameter writes its stored speeds.
    bool m_updating = false;
};

} // namespace Kivo

#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

namespace Kivo {

// The motion a seating function drives (derived 100084): a motion (1 to 20)
// or a position (33 to 64) reference. Its value lives in a pair of stored
// selectors, 739 and 740 with seating input type 0, 741 and 742 with type 1
// (the pair not in use holds 255); it offers the items of those selectors
// and shows the properties of the first selector in use.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_SeatingMotion : public Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_SeatingMotion(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }

    void applyValue(ScalarData& data, uint32_t value) override;
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doPropertiesHook(ParameterProperties& properties) const override;
    void doFinaliseHook() override;
    Validity doValidate(const ParameterSet_ParameterInterface* set) const override;

private:
    // True while this parameter writes its stored selectors.
    bool m_updating = false;
};

} // namespace Kivo

#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

#include <array>
#include <cstdint>
#include <map>

namespace Kivo {

// The operating mode of a seating function (derived 100085). Its value is
// kept as a pair of stored values: 700 and 711 with seating input type 0,
// 733 and 734 with type 1 (the pair not in use holds 255). Choosing a mode
// writes both pairs; a change of the stored pair is read back as a mode.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_SeatingOperatingMode : public Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_SeatingOperatingMode(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }

    // Mode -> the values of the pair in use.
    static const std::map<uint32_t, std::array<uint32_t, 2>>& seatingOperatingModeTable();

    void applyValue(ScalarData& data, uint32_t value) override;
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doPropertiesHook(ParameterProperties& properties) const override;
    Validity doValidate(const ParameterSet_ParameterInterface* set) const override;

private:
    void writePairs(uint32_t mode, int active);

    // True while this parameter writes its stored pair.
    bool m_updating = false;
};

} // namespace Kivo

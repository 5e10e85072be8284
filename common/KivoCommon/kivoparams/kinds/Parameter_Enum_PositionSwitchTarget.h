#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

namespace Kivo {

// The switch target of a position (derived 100171 to 100183 at the
// position's prefix; PositionWord.h): a switch setting, kept in the target
// bits of the word with kind 2. A choice is written into the word (unless the
// actuator channel is controlled otherwise) and taken as the enum takes it.
// While the channel is switch-controlled, a word made for another kind is
// reset to the default setting, in the word too.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_PositionSwitchTarget : public Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_PositionSwitchTarget(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }

    ScalarData doSetWordValueHook(const QVariant& value) override;
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
};

} // namespace Kivo

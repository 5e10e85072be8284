#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

namespace Kivo {

// The word a position keeps for one actuator channel (stored 1141 to 1153,
// PositionWord.h). Its raw word is taken as it is and checked against the
// definition's limits exactly (no tolerance, no limits of the set). When the
// actuator channel's position control type (690) changes, a word made for
// another kind is replaced by the set's default for the new kind, keeping
// the sequence order. A change of the word refreshes every derived position
// parameter of the set.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Integer_PositionChannel : public Parameter_Q1516
{
    Q_OBJECT

public:
    explicit Parameter_Integer_PositionChannel(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Q1516(std::move(metaParameter))
    {
    }

    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doValueChangedHook() override;
    Validity validateValue(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;
};

} // namespace Kivo

#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

namespace Kivo {

// The sequence order field of a position word (derived 100111 to 100123 at
// the position's prefix; PositionWord.h). An edit goes into bits 24-31 of
// the word and comes back through the word's change; the parameter never
// sets its own value. Order 0 (not taking part) is always valid; another
// order is not while the actuator channel has no position control (690 is
// 0). No check against the definition's limits; an edit the field cannot
// hold (outside signed 8 bits) is refused as OutOfRange and not written.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Integer_DerivedPositionSequenceOrder : public Parameter_Q1516
{
    Q_OBJECT

public:
    explicit Parameter_Integer_DerivedPositionSequenceOrder(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Q1516(std::move(metaParameter))
    {
    }

    void setFromScalar(ScalarData& result, ScalarValue value) override;
    // A raw word is an edit too.
    void setFromRaw(ScalarData& result, int raw) override;
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    Validity validateValue(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;
};

} // namespace Kivo

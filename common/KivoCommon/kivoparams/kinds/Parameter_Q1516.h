#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter.h"

namespace Kivo {

// The fixed-point scalar parameter (kind 0) and the integers (kind 4) without a kind of
// their own: a Q15.16 word shown through the definition's scaler and offset.
// Until its own hooks exist it keeps the base's value flow (every value is
// declined), publishes no value-dependent properties and gives the common
// debug line with the letter "Q".
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Q1516 : public Kivo::Parameter
{
    Q_OBJECT

public:
    explicit Parameter_Q1516(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter);

    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;
    QString debugString() const override;
    QString debugInfo() const override;
};

} // namespace Kivo

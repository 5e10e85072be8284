#pragma once

#include "KivoCommon/kivoparams/Parameter.h"

namespace Kivo {

// The on/off parameter (kind 1): the word holds 0 or 1.
// Until its own hooks exist it keeps the base's value flow (every value is
// declined), publishes no value-dependent properties and gives the common
// debug line with the letter "B".
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Bool : public Kivo::Parameter
{
    Q_OBJECT

public:
    explicit Parameter_Bool(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter);

    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;
    QString debugString() const override;
    QString debugInfo() const override;
};

} // namespace Kivo

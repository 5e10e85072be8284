#pragma once

#include "KivoCommon/kivoparams/Parameter.h"

namespace Kivo::ControlIO {

// One cell of the control-input rules (derived 100041 to 100073 and 100100 to 100106 at a
// channel): the rules of one virtual input.
// Until its own hooks exist it keeps the base's value flow (every value is
// declined), publishes no value-dependent properties and gives the common
// debug line with the letter "R".
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_NewRuleCell : public Kivo::Parameter
{
    Q_OBJECT

public:
    explicit Parameter_NewRuleCell(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter);

    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;
    QString debugString() const override;
    QString debugInfo() const override;
};

} // namespace Kivo::ControlIO

#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Bool.h"

namespace Kivo {

// Whether driving ignores the drive lockout (stored 98). It is shown while
// 99 at prefix 1 is on (or missing) and looks again whenever the shown value
// of 99 changes.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Bool_IgnoreDriveLockout : public Parameter_Bool
{
    Q_OBJECT

public:
    explicit Parameter_Bool_IgnoreDriveLockout(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Bool(std::move(metaParameter))
    {
    }

    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
};

} // namespace Kivo

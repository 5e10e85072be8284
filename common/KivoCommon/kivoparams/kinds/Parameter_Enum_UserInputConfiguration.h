#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

namespace Kivo {

// The user input configuration of a channel (stored 209). A change shows
// or hides the input-dependent parameters at its prefix (and, at prefix 9,
// the control inputs).
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_UserInputConfiguration : public Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_UserInputConfiguration(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }

    void doValueChangedHook() override;
};

} // namespace Kivo

#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

// The item-model roles of the parameter tree and list models beside the
// property roles (parameterTreeRoleNames names them all).
//
// Thread affinity: none (constants).
namespace TreeRoles {

// The row's selection flag.
constexpr int IsCurrentlySelected = 257;
// The first property role: property 0 (Name).
constexpr int FirstProperty = 258;

constexpr Kivo::ParameterPropertyRole roleToParameterProperty(int role)
{
    return Kivo::ParameterPropertyRole(role - FirstProperty);
}

} // namespace TreeRoles

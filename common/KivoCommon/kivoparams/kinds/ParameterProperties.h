#pragma once

#include <QMetaType>
#include <QVariant>

#include "KivoCommon/kivoparams/kinds/ParameterPropertyRole.h"
#include "KivoCommon/kivoparams/kinds/ParameterPropertyRoles.h"

#include <unordered_map>

namespace Kivo {

// A payload of dataChanged holds only the roles being published; the cache
// inside a parameter holds the last value of every role it ever published.
using ParameterProperties = std::unordered_map<ParameterPropertyRole, QVariant>;

constexpr int itemModelRole(ParameterPropertyRole role)
{
    return int(role) + 258;
}

// Registers "Kivo::ParameterProperties" once; returns its meta-type id.
int registerParameterPropertiesMetaType();

} // namespace Kivo

Q_DECLARE_METATYPE(Kivo::ParameterProperties)

#pragma once

#include "sqlext/UserNavigationCodec.h"

namespace Kivo {

class ParameterSet_ParameterInterface;

// The profiles and functions of the set's user profile table, decoded from
// its blob (0x80002A at prefix 1) as UserProfileTable decodes it. Empty
// when the set has no such parameter or the blob does not decode in full (a
// warning says so).
//
// Free function; runs on the thread of the parameter set.
KivoSql::UserNavigationTable userNavigationOf(const ParameterSet_ParameterInterface& set);

} // namespace Kivo

#pragma once

#include "sqlext/UserNavigationCodec.h"

#include <memory>

namespace Kivo {

class ParameterSet_ParameterInterface;

// The profiles and functions of the set's user profile table, decoded from
// its blob (0x80002A at prefix 1) as UserProfileTable decodes it. Empty
// when the set has no such parameter or the blob does not decode in full (a
// warning says so). Never null.
//
// Populate and every refresh read the table hundreds of times while its blob
// stays the same: the decoded table is kept per thread for the last blob
// decoded and handed out again while the set's blob holds the same bytes, so
// a changed blob (an edit, another set) is decoded afresh.
//
// Free function; runs on the thread of the parameter set.
std::shared_ptr<const KivoSql::UserNavigationTable> userNavigationOf(const ParameterSet_ParameterInterface& set);

} // namespace Kivo

#pragma once

#include "KivoCommon/CommonDefs.h"

#include <QString>

#include <map>

// The page contexts of the parameter tree by name and by metaprofile id. Both
// tables hold the same 15 pairs, the empty context "" being id 0
// (MetaProfileId_All). Look-ups are exact and case-sensitive ("home" is not
// "Home"); a key that a table does not hold finds nothing, and callers that
// show a name show "" then.
//
// Thread affinity: none; built on first use (thread-safe) and never changed.
const std::map<QString, CommonDefs::MetaProfileId>& metaProfileIdsByName();
const std::map<int, QString>& metaProfileNamesById();

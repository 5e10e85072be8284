#pragma once

#include "sqlext/UserNavigationCodec.h"

#include <cstdint>
#include <vector>

namespace Kivo {

// The user profile table of a parameter set as the derived parameters see
// it: the decoded profiles and functions that the set's navigation manager
// keeps in step with the table blob (0x80002A at prefix 1). The parameter
// set hands it out (ParameterSet_ParameterInterface::userProfileTable) and
// owns it.
//
// Flags are addressed by a flag id and the id of the entry that carries
// them: 0, 2, 4 and 8 are function flags, 1, 3, 5, 6 and 7 profile flags; an
// id outside 0..8 or an entry that does not exist reads as clear and is not
// written.
//
// Interface; the thread of the parameter set (the engine thread).
class UserProfileTable_ParameterInterface
{
public:
    virtual ~UserProfileTable_ParameterInterface() = default;

    // The profiles in display order, each with its functions.
    virtual const std::vector<KivoSql::UserNavigationProfile>& profiles() const = 0;
    virtual bool isFlagSet(int32_t flagId, uint8_t entryId) const = 0;
    // Signals the table's change only when the flag changes.
    virtual void setFlag(int32_t flagId, uint8_t entryId, bool on) = 0;
    // The profile with that id, its functions in order; null when none.
    virtual const KivoSql::UserNavigationProfile* findProfile(uint8_t profileId) const = 0;
    // The function's 6-bit entry value (its primary input code); 0 when absent.
    virtual uint8_t entryValue(uint8_t functionId) const = 0;
    // The entry value of the function whose purpose has that metaprofile and
    // that sits at the prefix; 0 when none does.
    virtual uint8_t entryValueForKey(int32_t metaProfileId, uint8_t prefix) const = 0;
    // The id of the profile that holds the function; 0 when none does.
    virtual uint8_t profileOfFunction(uint8_t functionId) const = 0;
    // Flag 2 of the function := flag and its entry value := value, under one
    // change signal of the table (the navigation manager's edit).
    virtual void setFunctionFlagAndValue(uint8_t functionId, bool flag, uint8_t value) = 0;
    // The 3-bit audible cue identifier of the function with that purpose at
    // the prefix; 0 when none matches.
    virtual uint8_t audibleCueIdentifier(int32_t purpose, uint8_t prefix) const = 0;
    // Sets it (the value masked to three bits); nothing for an absent function.
    virtual void setAudibleCueIdentifier(int32_t purpose, uint8_t prefix, uint8_t value) = 0;
};

} // namespace Kivo

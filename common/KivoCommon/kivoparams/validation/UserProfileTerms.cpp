/*
 * Asks the NAPI helpers once for all navigation traits, so rules can test plain flags, and finds
 * the template profile by its id.
 */
#include "KivoCommon/kivoparams/validation/UserProfileTerms.h"

#include "KivoCommon/kivoparams/set/NapiVersions.h"

#include <algorithm>

namespace Kivo::ConfigurationValidation {

NavigationKind::NavigationKind(const KivoComms::Blobs::NapiTableData& table)
    : flexible(Napis::isFlexibleNavigationSystem(table))
    , constrained(Napis::isConstrainedNavigationSystem(table))
    , fixed(Napis::isFixedNavigationSystem(table))
    , actuators(Napis::doesConfigurationSupportActuators(table))
{
}

const Profile* firstTemplateProfile(const Profiles& profiles)
{
    const auto found = std::find_if(profiles.begin(), profiles.end(), [](const Profile& p) { return isTemplate(p); });
    // The pointer refers into the caller's vector and is valid only until that vector is changed
    // or destroyed.
    return found == profiles.end() ? nullptr : &*found;
}

} // namespace Kivo::ConfigurationValidation

#pragma once

// A parameter set on the sample metadata with every NAPI, filled from the
// chair-value generator, holding a user profile table a test gives, with
// its tree built and finalised: the ground of the navigation tests.
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <memory>
#include <vector>

namespace KivoTest {

enum class Navigation { Flexible, Constrained, Fixed };

Kivo::UserProfileTable::Function functionOf(uint8_t id, int32_t purpose, uint8_t prefix, uint8_t flags = 0);

class NavigationSet
{
public:
    // napis replace the NAPIs of the same name (or join the table).
    explicit NavigationSet(std::vector<Kivo::UserProfileTable::Profile> profiles,
                           Navigation navigation = Navigation::Flexible,
                           const std::vector<KivoComms::Blobs::NapiData>& napis = {});

    Kivo::UserProfileTable& table() const { return set->userNavManager().userProfileTable(); }
    // The tree uid of the profile's or function's node; 0 when it has none.
    uint profileUid(uint8_t id) const;
    uint functionUid(uint8_t id) const;
    // The profiles as the table's blob parameter holds them.
    std::vector<Kivo::UserProfileTable::Profile> profilesFromBlob() const;

    std::shared_ptr<Kivo::ParameterSet> set;
};

} // namespace KivoTest

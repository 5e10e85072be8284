#pragma once

#include "KivoCommon/NapiTableData.h"
#include "sqlext/UserNavigationCodec.h"

#include <cstdint>
#include <vector>

// How the rules read the user profile table: the decoded profiles and
// functions and the meaning of their bytes. This is the one place that
// knows the table's layout; everything else asks the helpers below.
//
// Free functions and constants; reentrant.
namespace Kivo::ConfigurationValidation {

using Profile = KivoSql::UserNavigationProfile;
using Function = KivoSql::UserNavigationFunction;
using Profiles = std::vector<Profile>;
using Ids = std::vector<uint8_t>;

constexpr uint8_t attendantProfileId = 255;
constexpr uint8_t templateProfileId = 254;

namespace Purposes {
constexpr uint8_t drive = 0;
constexpr uint8_t seating = 1; // Actuators
constexpr uint8_t mouseMover = 2;
constexpr uint8_t utility = 3;
constexpr uint8_t switchControl = 4;
} // namespace Purposes

namespace InputCodes {
constexpr uint8_t fyx6xx = 3;
constexpr uint8_t quf = 12;
constexpr uint8_t tolviRunel = 13;
} // namespace InputCodes

inline bool isEnabled(const Profile& profile) { return (profile.flags & 0x02) == 0; }
inline bool hasEnterNavFlag(const Profile& profile) { return (profile.flags & 0x08) != 0; }
inline bool hasRestFlag(const Profile& profile) { return (profile.flags & 0x10) != 0; }
inline bool isAttendant(const Profile& profile) { return profile.id == attendantProfileId; }
inline bool isTemplate(const Profile& profile) { return profile.id == templateProfileId; }
inline bool isOccupant(const Profile& profile) { return !isAttendant(profile) && !isTemplate(profile); }

inline bool isEnabled(const Function& function) { return (function.flags & 0x01) == 0; }
inline uint8_t primaryInput(const Function& function) { return function.input & 0x3F; }
// Bit 6 of the input byte exempts the function from the input rules 31, 38, 39.
inline bool isInputExempt(const Function& function) { return (function.input & 0x40) != 0; }
inline bool isDrive(const Function& function) { return function.purpose == Purposes::drive; }
inline bool isSeating(const Function& function) { return function.purpose == Purposes::seating; }
inline bool isUtility(const Function& function) { return function.purpose == Purposes::utility; }

inline bool isAttendantRemoteInput(uint8_t code) { return code == 6 || code == 8 || code == 12 || code == 13; }
inline bool isOccupantRemoteInput(uint8_t code) { return code >= 1 && code <= 15 && !isAttendantRemoteInput(code); }

// The navigation kinds and features the NAPI table decides, worked out once.
struct NavigationKind
{
    explicit NavigationKind(const KivoComms::Blobs::NapiTableData& table);

    bool flexible = false;
    bool constrained = false;
    bool fixed = false;
    bool actuators = false;
};

// The first profile with id 254 in table order; null when none.
const Profile* firstTemplateProfile(const Profiles& profiles);

} // namespace Kivo::ConfigurationValidation

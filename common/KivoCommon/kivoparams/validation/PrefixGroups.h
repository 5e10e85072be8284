#pragma once

#include "KivoCommon/NapiData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Kivo {
class Parameter;
}

// The channel prefixes of a set's parameters grouped by metaprofile, and the
// derived presence tests the rules share. The tests against the metadata's
// channel prefixes go through KivoQDX, whose lookups are cached.
//
// Free functions, no state; the thread of the parameter set.
namespace Kivo::ConfigurationValidation {

using Prefixes = std::vector<uint8_t>;

struct PrefixGroup
{
    uint32_t metaProfileId = 0;
    Prefixes prefixes; // sorted, distinct
};
using PrefixGroups = std::vector<PrefixGroup>;

// The metaprofile groups read by the rules.
namespace MetaProfiles {
constexpr uint32_t userInputs = 868257;
constexpr uint32_t modules = 417990;
constexpr uint32_t profiles = 857440;
constexpr uint32_t driveFunctions = 455241;
constexpr uint32_t seatingFunctions = 412550;
constexpr uint32_t mouseMoverFunctions = 946445;
constexpr uint32_t utilityFunctions = 971423;
constexpr uint32_t switchControlFunctions = 993777;
constexpr uint32_t triggerAngles = 1138375;
constexpr uint32_t angleSources = 1429687;
constexpr uint32_t motions = 406323;
constexpr uint32_t positions = 1429226;
} // namespace MetaProfiles

// One group per metaprofile id, in the order the ids first occur; null
// entries are skipped.
PrefixGroups prefixesByMetaProfile(const std::vector<std::shared_ptr<Parameter>>& parameters);
// A copy of that group's prefixes; empty when no group has the id.
Prefixes prefixesOfMetaProfile(const PrefixGroups& groups, uint32_t metaProfileId);

bool containsPrefix3(const Prefixes& prefixes);
void sortUnique(Prefixes& prefixes);

// User inputs hold 4, or the modules meet the prefixes of reason 8, variant 108.
bool hasPrefix4OrVariant108Prefix(const Prefixes& userInputs, const Prefixes& modules);
// The prefixes meet those of reason 8, variant 109.
bool hasVariant109Prefix(const Prefixes& prefixes);
// User inputs meet {7, 9, 10, 11}, or the modules meet the prefixes of
// reason 8 with variants 151, 150, 230 or 214.
bool hasInputOrVukYiqPrefix(const Prefixes& userInputs, const Prefixes& modules);

// Some parameter's (metaprofile, prefix) is a channel of the module 1105518
// in the metadata's module catalogue; false when the catalogue has no such
// module.
bool parametersIncludeModule1105518(const std::vector<std::shared_ptr<Parameter>>& parameters);

// True for NAPI 27 at exactly that version.
std::function<bool(const KivoComms::Blobs::NapiData&)> triggerAngleNapiVersion(int version);

} // namespace Kivo::ConfigurationValidation

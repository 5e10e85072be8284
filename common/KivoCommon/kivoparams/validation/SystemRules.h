#pragma once

#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/kivoparams/validation/MarketReleaseLookups.h"
#include "KivoCommon/kivoparams/validation/PrefixGroups.h"
#include "KivoCommon/kivoparams/validation/ValidationRuleResult.h"

#include <memory>
#include <vector>

namespace Kivo {
class Parameter;
}
namespace Kivo::Store {
class MetaParameter;
}

// The system rules (13 to 22): whether a program is consistent as a whole,
// whatever its user profile table holds. Every finding is non-recoverable.
//
// Free functions, no state. The callers hold the set's recursive mutex while
// the meta parameter and parameter lists are read.
namespace Kivo::ConfigurationValidation {

using MetaParameters = std::vector<std::shared_ptr<Store::MetaParameter>>;

ValidationRuleResult rehabRemoteMustBePresentForInputModules(const PrefixGroups& groups);
ValidationRuleResult cannotMixFlexibleAndConstrainedNavigation(const KivoComms::Blobs::NapiTableData& napi);
ValidationRuleResult cannotMixRelease34With30Or31Or33(const KivoComms::Blobs::NapiTableData& napi,
    const MarketReleaseLookups& releases = MarketReleaseLookups::program());
ValidationRuleResult cannotMixRelease43With41Or42(const KivoComms::Blobs::NapiTableData& napi,
    const MarketReleaseLookups& releases = MarketReleaseLookups::program());
ValidationRuleResult cannotMixWuzWithNonWuzVectors(const KivoComms::Blobs::NapiTableData& napi,
    const MarketReleaseLookups& releases = MarketReleaseLookups::program());
ValidationRuleResult allNapiVectorsMustBeKnown(const KivoComms::Blobs::NapiTableData& napi,
    const MarketReleaseLookups& releases = MarketReleaseLookups::program());
// Only live instances count, so a parameter deleted and added again is one.
ValidationRuleResult noMissingSingleInstanceParameters(const MetaParameters& metaParameters);
ValidationRuleResult singleInstanceParametersMustBeUnique(const MetaParameters& metaParameters);
ValidationRuleResult configurationMustNotBeEmpty(const std::vector<std::shared_ptr<Parameter>>& parameters);
ValidationRuleResult noMissingMultiInstanceParameters(const MetaParameters& metaParameters);

} // namespace Kivo::ConfigurationValidation

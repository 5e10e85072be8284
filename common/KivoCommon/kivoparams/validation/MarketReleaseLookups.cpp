/*
 * Forwards each virtual question unchanged to the Napis function of the same name, so a subclass
 * can override one answer and still get the others from the catalogue.
 */
#include "KivoCommon/kivoparams/validation/MarketReleaseLookups.h"

#include "KivoCommon/kivoparams/set/MarketReleases.h"

namespace Kivo::ConfigurationValidation {

bool MarketReleaseLookups::isMarketRelease(const KivoComms::Blobs::NapiVector& vector, const QString& release) const
{
    return Napis::isMarketRelease(vector, release);
}

int32_t MarketReleaseLookups::marketReleaseId(const KivoComms::Blobs::NapiVector& vector) const
{
    return Napis::marketReleaseId(vector);
}

bool MarketReleaseLookups::isKnownMarketReleaseTable(const KivoComms::Blobs::NapiTableData& table) const
{
    return Napis::isKnownMarketReleaseTable(table);
}

const MarketReleaseLookups& MarketReleaseLookups::program()
{
    // Built on the first call, with thread-safe initialisation; later calls return the same
    // object.
    static const MarketReleaseLookups lookups;
    return lookups;
}

} // namespace Kivo::ConfigurationValidation

#pragma once

#include "KivoCommon/NapiTableData.h"

#include <QString>

#include <cstdint>

namespace Kivo::ConfigurationValidation {

// The market-release questions the NAPI vector rules ask. The default
// answers come from the program's catalogue (Kivo::Napis); tests give
// vectors and releases the sample database does not hold.
//
// Stateless here; reentrant.
class MarketReleaseLookups
{
public:
    virtual ~MarketReleaseLookups() = default;

    // The vector equals a catalogue vector of that release.
    virtual bool isMarketRelease(const KivoComms::Blobs::NapiVector& vector, const QString& release) const;
    // The catalogue id of the vector; 0 when it matches none.
    virtual int32_t marketReleaseId(const KivoComms::Blobs::NapiVector& vector) const;
    // Every vector matches a catalogue vector (true for no vectors).
    virtual bool isKnownMarketReleaseTable(const KivoComms::Blobs::NapiTableData& table) const;

    // The program's catalogue.
    static const MarketReleaseLookups& program();
};

} // namespace Kivo::ConfigurationValidation

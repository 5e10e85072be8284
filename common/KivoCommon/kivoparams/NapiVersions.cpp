#include "KivoCommon/kivoparams/NapiVersions.h"

#include <algorithm>

namespace Kivo::Napis {

std::vector<uint8_t> napiVersions(const KivoComms::Blobs::NapiTableData& table, KivoComms::Blobs::NapiName name)
{
    std::vector<uint8_t> versions;
    for (const KivoComms::Blobs::NapiVector& vector : table.vectors) {
        for (const KivoComms::Blobs::NapiData& napi : vector) {
            if (napi.name == name)
                versions.push_back(napi.version);
        }
    }
    std::sort(versions.begin(), versions.end());
    versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
    return versions;
}

} // namespace Kivo::Napis

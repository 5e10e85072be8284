#pragma once

#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/qdx/ModuleCatalogue.h"

#include <QByteArray>
#include <QHash>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// The remembered answers of the module queries of one KivoQDX reader.
//
// Thread affinity: none of its own; read and written under the reader's
// metadata lock.
struct ModuleCaches
{
    // profiledModuleChannels: the catalogue, kept from the first non-empty
    // answer on (an empty one is asked again).
    std::vector<KivoQdxModules::ModuleChannels> profiledModuleChannels;

    // modulesForNapis keeps one entry, also after a failed query. It starts
    // as the empty blob with the empty answer.
    QByteArray lastNapiTable;
    std::vector<KivoQdxModules::AddableModule> lastAddableModules;

    // moduleCioDerivedChannels' answers of queries that ran, by (module
    // display name id, module key), for the last NAPI table asked (every
    // populate of one store asks with the same table); another table starts
    // them afresh.
    QByteArray lastCioDerivedTable;
    std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> cioDerivedChannels;

    // metaProfileSortOrders' first non-empty answer.
    QHash<uint32_t, uint32_t> metaProfileSortOrders;

    // Parameter ids by (NAPI type, version), answers of failed queries not
    // kept. Both are one byte, so a table of any content cannot grow them
    // past 65536 entries.
    using NapiVersionKey = std::pair<uint8_t, uint8_t>;
    std::map<NapiVersionKey, std::vector<int32_t>> storedParameterIds;
    std::map<NapiVersionKey, std::vector<int32_t>> derivedParameterIds;

    // napisOfVector's non-empty answers by vector id (the program's own ids).
    std::map<int32_t, KivoComms::Blobs::NapiVector> vectorNapis;
};

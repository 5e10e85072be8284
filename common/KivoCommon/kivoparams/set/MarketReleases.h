#pragma once

#include "KivoCommon/NapiTableData.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class KivoQDX;

// The market-release catalogue: the NAPI vectors the metadata database knows,
// each with its id and the name of the release it belongs to, and the fixed
// tables of the two parameter-set types.
//
// The caches are read once from KivoQDX::instance() on first use (thread-safe)
// and never change; any thread reads them. Where several catalogue vectors
// match, the lowest id wins.
namespace Kivo::Napis {

struct CatalogueVector
{
    QByteArray rawVector;  // blob form: pair count, then (name, version) pairs
    QString marketReleaseName;
    KivoComms::Blobs::NapiVector value; // decoded; empty when the bytes do not decode
};

// One read of the catalogue, by vector id, with the release order of every
// release name; built from any reader (tests read their own).
struct Catalogue
{
    std::map<int32_t, CatalogueVector> vectors;
    std::map<QString, int32_t> releaseOrder; // market_release.release_order by name

    static Catalogue read(KivoQDX& qdx);
};

// The process-wide catalogue of KivoQDX::instance().
const Catalogue& catalogue();

// The first catalogue vector equal to the value (as a multiset): its name
// (empty when none), its id (0 when none).
QString marketReleaseName(const KivoComms::Blobs::NapiVector& value);
int32_t marketReleaseId(const KivoComms::Blobs::NapiVector& value);
bool isKnownMarketReleaseVector(const KivoComms::Blobs::NapiVector& value);
// Every vector is known; a table without vectors is known.
bool isKnownMarketReleaseTable(const KivoComms::Blobs::NapiTableData& table);
// Some catalogue vector equals the value and has exactly that name.
bool isMarketRelease(const KivoComms::Blobs::NapiVector& value, const QString& marketReleaseName);
std::set<int32_t> napiVectorIdsForMarketRelease(const QString& marketReleaseName);

// The highest release of the table's vectors by the database's release
// order: "0.0" for no vectors, " ?" as soon as one vector is not listed.
QString highestMarketReleaseName(const KivoComms::Blobs::NapiTableData& table);
QString highestMarketReleaseName(const Catalogue& catalogue, const KivoComms::Blobs::NapiTableData& table);

// A table of the catalogue's vectors in the order of the ids; an id the
// catalogue does not list is left out.
KivoComms::Blobs::NapiTableData makeNapiTable(uint8_t leadingByte, const std::vector<int32_t>& vectorIds);

// The "6.2 WUZ" and "6.3 WUZ" vector ids, in this order.
std::vector<int32_t> wuz62NapiVectorIds();
std::vector<int32_t> wuz63NapiVectorIds();

// The tables of the two parameter-set types: VOSK1 806408; VOSK2 806410, 806409.
const KivoComms::Blobs::NapiTableData& vosk1NapiTable();
const KivoComms::Blobs::NapiTableData& vosk2NapiTable();

// The blob base ids that hold a document's NAPI table.
constexpr uint32_t napiTableBlobId = 0x800006;
constexpr uint32_t legacyNapiTableBlobId = 0x3FF082;

// The table of one blob value: the decoded table, or a table without
// vectors when the bytes do not decode.
KivoComms::Blobs::NapiTableData napiTableFromBlob(const QByteArray& bytes);

} // namespace Kivo::Napis

namespace Kivo {

// The NAPI table among a document's blob values (records with a full id
// `id` and bytes `data`): the first whose base id is 0x800006 or 0x3FF082,
// any prefix; the VOSK1 table when there is none.
template<typename BlobRows>
KivoComms::Blobs::NapiTableData napiTableFromRows(const BlobRows& rows)
{
    for (const auto& row : rows) {
        const uint32_t baseId = uint32_t(row.id) & 0xFFFFFFu;
        if (baseId == Napis::napiTableBlobId || baseId == Napis::legacyNapiTableBlobId)
            return Napis::napiTableFromBlob(
                QByteArray(reinterpret_cast<const char*>(row.data.data()), int(row.data.size())));
    }
    return Napis::vosk1NapiTable();
}

} // namespace Kivo

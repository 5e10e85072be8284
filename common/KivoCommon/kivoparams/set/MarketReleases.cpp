#include "KivoCommon/kivoparams/set/MarketReleases.h"

#include "KivoCommon/qdx/KivoQDX.h"

#include <QStringList>

#include <algorithm>

namespace Kivo::Napis {

namespace {

using KivoComms::Blobs::NapiTableData;
using KivoComms::Blobs::NapiVector;

const CatalogueVector* firstEqual(const Catalogue& catalogue, const NapiVector& value, int32_t* id = nullptr)
{
    for (const auto& [vectorId, vector] : catalogue.vectors) {
        if (KivoComms::Blobs::napiVectorsEqual(vector.value, value)) {
            if (id)
                *id = vectorId;
            return &vector;
        }
    }
    return nullptr;
}

// Numeric dotted compare: "10.0" after "6.2", "5.1.10" after "5.1".
int compareDotted(const QString& a, const QString& b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (int i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const qlonglong x = i < pa.size() ? pa[i].toLongLong() : 0;
        const qlonglong y = i < pb.size() ? pb[i].toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace

Catalogue Catalogue::read(KivoQDX& qdx)
{
    Catalogue catalogue;
    const QHash<int32_t, KivoQDX::NapiVectorInfo> rows = qdx.napiVectors();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        CatalogueVector& vector = catalogue.vectors[it.key()];
        vector.rawVector = it.value().rawVector;
        vector.marketReleaseName = it.value().mrName;
        const auto* bytes = reinterpret_cast<const uint8_t*>(vector.rawVector.constData());
        vector.value = KivoComms::Blobs::decodeNapiVector(bytes, std::size_t(vector.rawVector.size())).value_or(NapiVector());
        if (!catalogue.releaseOrder.count(vector.marketReleaseName))
            catalogue.releaseOrder[vector.marketReleaseName] = qdx.marketReleaseOrder(vector.marketReleaseName);
    }
    return catalogue;
}

const Catalogue& catalogue()
{
    static const Catalogue instance = Catalogue::read(KivoQDX::instance());
    return instance;
}

QString marketReleaseName(const NapiVector& value)
{
    const CatalogueVector* found = firstEqual(catalogue(), value);
    return found ? found->marketReleaseName : QString();
}

int32_t marketReleaseId(const NapiVector& value)
{
    int32_t id = 0;
    firstEqual(catalogue(), value, &id);
    return id;
}

bool isKnownMarketReleaseVector(const NapiVector& value)
{
    return firstEqual(catalogue(), value) != nullptr;
}

bool isKnownMarketReleaseTable(const NapiTableData& table)
{
    return std::all_of(table.vectors.begin(), table.vectors.end(), &isKnownMarketReleaseVector);
}

bool isMarketRelease(const NapiVector& value, const QString& name)
{
    const auto& vectors = catalogue().vectors;
    return std::any_of(vectors.begin(), vectors.end(), [&](const auto& entry) {
        return entry.second.marketReleaseName == name && KivoComms::Blobs::napiVectorsEqual(entry.second.value, value);
    });
}

std::set<int32_t> napiVectorIdsForMarketRelease(const QString& name)
{
    std::set<int32_t> ids;
    for (const auto& [id, vector] : catalogue().vectors) {
        if (vector.marketReleaseName == name)
            ids.insert(id);
    }
    return ids;
}

QString highestMarketReleaseName(const NapiTableData& table)
{
    return highestMarketReleaseName(catalogue(), table);
}

QString highestMarketReleaseName(const Catalogue& catalogue, const NapiTableData& table)
{
    // Ordered by release_order; a name the database gives no order sorts
    // below every ordered one, and equal orders fall back to the numbers.
    const auto orderOf = [&catalogue](const QString& name) {
        const auto it = catalogue.releaseOrder.find(name);
        return it == catalogue.releaseOrder.end() ? -1 : it->second;
    };
    QString highest = QStringLiteral("0.0");
    int32_t highestOrder = -2; // below every release, ordered or not
    for (const NapiVector& vector : table.vectors) {
        const CatalogueVector* found = firstEqual(catalogue, vector);
        if (!found)
            return QStringLiteral(" ?");
        const int32_t order = orderOf(found->marketReleaseName);
        if (order > highestOrder || (order == highestOrder && compareDotted(highest, found->marketReleaseName) < 0)) {
            highest = found->marketReleaseName;
            highestOrder = order;
        }
    }
    return highest;
}

NapiTableData makeNapiTable(uint8_t leadingByte, const std::vector<int32_t>& vectorIds)
{
    QByteArray bytes;
    bytes.append(char(leadingByte));
    bytes.append(char(0));
    int count = 0;
    for (int32_t id : vectorIds) {
        const auto it = catalogue().vectors.find(id);
        if (it == catalogue().vectors.end() || it->second.rawVector.isEmpty())
            continue;
        bytes.append(it->second.rawVector);
        ++count;
    }
    bytes[1] = char(count & 0xFF);
    NapiTableData table = NapiTableData::decode(bytes).value_or(NapiTableData());
    table.version = leadingByte;
    return table;
}

std::vector<int32_t> wuz62NapiVectorIds()
{
    return {1415478, 1415481, 1415491, 1415493};
}

std::vector<int32_t> wuz63NapiVectorIds()
{
    return {1485662, 1485663, 1485654, 1485655};
}

const NapiTableData& vosk1NapiTable()
{
    static const NapiTableData table = makeNapiTable(1, {806408});
    return table;
}

const NapiTableData& vosk2NapiTable()
{
    static const NapiTableData table = makeNapiTable(1, {806410, 806409});
    return table;
}

NapiTableData napiTableFromBlob(const QByteArray& bytes)
{
    return NapiTableData::decode(bytes).value_or(NapiTableData());
}

} // namespace Kivo::Napis

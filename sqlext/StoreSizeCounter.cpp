/*
 * Collects the ids and blob sizes of parameter rows, then groups them into the directory entries
 * and records from which the two totals come. Rows enter through addScalar and addBlob; the caller
 * then fetches metadata for scalarBaseIds() and hands it to count(), which leaves the collected
 * rows unchanged. The maps and sets are ordered by key, and count() relies on that for the order
 * of the detail.
 */
#include "sqlext/StoreSizeCounter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <tuple>

namespace KivoSql {

namespace {
constexpr uint32_t kVersionKey = 0x01100000;
// Name 5, version 3 and kind 2 give the word 0x01020503; a value object of name 5 and prefix 1 has
// 0x01030501.
constexpr uint32_t kIdObjectKey = 0x01000000;    // | kind << 16 | name << 8 | version
constexpr uint32_t kValueObjectKey = 0x01030000; // | name << 8 | prefix
} // namespace

QByteArray StoreSizeReport::toJson() const
{
    QJsonArray detail;
    for (const StoreRecord& record : storeDetail) {
        QJsonObject entry;
        entry.insert(QStringLiteral("recordType"), QLatin1String(record.recordType));
        // The cast to qint64 keeps ids from 0x80000000 up positive.
        entry.insert(QStringLiteral("blobKey"), qint64(record.blobKey));
        entry.insert(QStringLiteral("entryCount"), qint64(record.entryCount));
        entry.insert(QStringLiteral("size"), qint64(record.size));
        entry.insert(QStringLiteral("blocks"), qint64(record.blocks));
        detail.append(entry);
    }
    QJsonObject root;
    root.insert(QStringLiteral("centralDirectoryCount"), qint64(centralDirectoryCount));
    root.insert(QStringLiteral("storeBlockCount"), qint64(storeBlockCount));
    root.insert(QStringLiteral("storeDetail"), detail);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool StoreSizeCounter::isBlobId(uint32_t fullId)
{
    // The top byte plays no part: 0x01800006 gives 0x800006, which has bit 23 set.
    const uint32_t base = fullId & 0xFFFFFF;
    return (base & 0x800000) || (base >= 0x3FF080 && base <= 0x3FF0FF) || (base >= 0x3FF480 && base <= 0x3FF4FF);
}

uint32_t StoreSizeCounter::blocksFor(uint32_t recordBytes)
{
    // Rounds up in whole numbers: 128 bytes give 255 / 128 = 1 block, 129 give 256 / 128 = 2.
    return (recordBytes + kBlockBytes - 1) / kBlockBytes;
}

void StoreSizeCounter::addScalar(uint32_t fullId)
{
    // An id stays in one container at a time, so a row is not counted twice. The bytes in
    // m_napiTable stay, hence hasNapiTable() must be asked before napiTableBlob().
    m_blobSizes.erase(fullId);
    m_scalars.insert(fullId);
}

void StoreSizeCounter::addBlob(uint32_t fullId, const QByteArray& bytes)
{
    m_scalars.erase(fullId);
    m_blobSizes[fullId] = static_cast<uint32_t>(bytes.size());
    if (fullId == kNapiTableId)
        m_napiTable = bytes;
}

std::set<uint32_t> StoreSizeCounter::scalarBaseIds() const
{
    std::set<uint32_t> ids;
    for (uint32_t fullId : m_scalars)
        ids.insert(fullId & 0xFFFFFF);
    return ids;
}

StoreSizeReport StoreSizeCounter::count(const NapiTable& table,
                                        const std::unordered_map<uint32_t, StoreParameterInfo>& metadata) const
{
    StoreSizeReport report;
    if (isEmpty())
        return report;

    // (name, version, kind) -> base ids; (name, prefix) -> full ids
    std::map<std::tuple<uint8_t, uint8_t, uint8_t>, std::set<uint32_t>> idObjects;
    std::map<std::pair<uint8_t, uint8_t>, std::set<uint32_t>> valueObjects;
    for (uint32_t fullId : m_scalars) {
        const uint32_t base = fullId & 0xFFFFFF;
        const auto found = metadata.find(base);
        if (found == metadata.end())
            continue;
        const StoreParameterInfo& info = found->second;
        const uint8_t kind = info.profiled ? 2 : 1;
        const uint8_t prefix = info.profiled ? uint8_t(fullId >> 24) : 0;
        std::set<uint8_t> names;
        for (const NapiEntry& napi : info.napis) {
            if (!table.contains(napi.name, napi.version))
                continue;
            // Base ids merge the channels: 0x01000010 and 0x02000010 of a profiled parameter are
            // one id here but land in two value objects, one per prefix.
            idObjects[{napi.name, napi.version, kind}].insert(base);
            names.insert(napi.name);
        }
        // The value key has no version, so a name held in two versions counts the row once.
        for (uint8_t name : names)
            valueObjects[{name, prefix}].insert(fullId);
    }

    auto add = [&report](const char* type, uint32_t key, uint32_t entries, uint32_t dataBytes) {
        StoreRecord record{type, key, entries, kRecordHeaderBytes + dataBytes, 0};
        record.blocks = blocksFor(record.size);
        report.storeBlockCount += record.blocks;
        report.storeDetail.push_back(record);
    };
    // Pushed without add(), which would give the version entry a header and a block.
    report.storeDetail.push_back({"version", kVersionKey, 1, 0, 0});
    for (const auto& [id, size] : m_blobSizes)
        add("blob", id, 1, size);
    for (const auto& [key, ids] : idObjects) {
        const auto [name, version, kind] = key;
        // With 30 ids the record is 8 + 30 * 4 = 128 bytes, one block; the 31st makes it 132 bytes
        // and two blocks.
        add("idObject", kIdObjectKey | uint32_t(kind) << 16 | uint32_t(name) << 8 | version, uint32_t(ids.size()),
            uint32_t(ids.size()) * kIdBytes);
    }
    for (const auto& [key, ids] : valueObjects)
        add("valueObject", kValueObjectKey | uint32_t(key.first) << 8 | key.second, uint32_t(ids.size()),
            uint32_t(ids.size()) * kValueBytes);
    report.centralDirectoryCount = uint32_t(report.storeDetail.size());
    return report;
}

} // namespace KivoSql

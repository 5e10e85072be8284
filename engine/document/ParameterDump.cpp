#include "engine/document/ParameterDump.h"

#include "KivoCommon/Enums.h"
#include "KivoCommon/files/SaveFile.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"


#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t NapiTableBaseId = 0x800006;
constexpr uint8_t NapiTablePrefix = 1;

struct Record
{
    uint8_t prefix;
    uint32_t baseId;
    QByteArray value;
    bool operator<(const Record& other) const
    {
        return prefix != other.prefix ? prefix < other.prefix : baseId < other.baseId;
    }
};

} // namespace

QByteArray ParameterDump::text(const Kivo::ParameterSet& set)
{
    std::vector<Record> scalars;
    std::vector<Record> blobs;
    for (const auto& parameter : set.parameters()) {
        const Kivo::PId pid = parameter->pid();
        if (pid.isVirtual() || (pid.prefix() == NapiTablePrefix && pid.baseId() == NapiTableBaseId))
            continue;
        if (parameter->metaData().dataType == Enums::DataType_Blob)
            blobs.push_back({pid.prefix(), pid.baseId(), parameter->blobValue().toBase64()});
        else
            scalars.push_back({pid.prefix(), pid.baseId(), QByteArray::number(parameter->wordValue().raw())});
    }
    blobs.push_back({NapiTablePrefix, NapiTableBaseId, set.napiTable().encode().toBase64()});
    std::stable_sort(scalars.begin(), scalars.end());
    std::stable_sort(blobs.begin(), blobs.end());
    QByteArray bytes;
    for (const auto* records : {&scalars, &blobs})
        for (const Record& record : *records)
            bytes += QByteArray::number(record.prefix) + ',' + QByteArray::number(record.baseId) + ',' + record.value
                     + '\n';
    return bytes;
}

bool ParameterDump::write(const QString& path, const Kivo::ParameterSet& set)
{
    const QByteArray bytes = text(set);
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

#include "KivoCommon/kivoparams/set/WriteV3Values.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"
#include "KivoCommon/kivoparams/set/WriteV3Plan.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace Kivo {

namespace {

using KivoComms::Blobs::CentralDirectory;
using KivoComms::Blobs::IdObject;
using KivoComms::Blobs::ValueObject;

constexpr std::size_t groupSize = 15;

// The store's own bookkeeping blobs, which the chair writes itself.
bool isNeverWritten(uint32_t baseId)
{
    return baseId == 0x800002 || baseId == 0x800003 || baseId == 0x800005 || baseId == 0x800006;
}

struct Entry
{
    uint32_t fullId;
    uint8_t prefix;
    int32_t value;
    int32_t kind;
};

bool holds(const std::vector<ValueObject>& objects, int32_t name, uint8_t prefix)
{
    return std::any_of(objects.begin(), objects.end(),
                       [name, prefix](const ValueObject& v) { return v.napiName == name && v.function == prefix; });
}

void appendGroups(std::vector<WriteV3ScalarGroup>& out, int32_t name, const std::vector<Entry>& entries, int32_t kind)
{
    WriteV3ScalarGroup* current = nullptr;
    uint8_t prefix = 0;
    for (const Entry& entry : entries) {
        if (entry.kind != kind)
            continue;
        if (!current || entry.prefix != prefix || current->values.size() == groupSize) {
            out.push_back(WriteV3ScalarGroup{name, kind, {}});
            current = &out.back();
            prefix = entry.prefix;
        }
        current->values.push_back(ScalarParameterValue{PId::fromFullId(entry.fullId, false), entry.value});
    }
}

} // namespace

bool operator==(const WriteV3ScalarGroup& a, const WriteV3ScalarGroup& b)
{
    return a.group == b.group && a.kind == b.kind
           && std::equal(a.values.begin(), a.values.end(), b.values.begin(), b.values.end(),
                         [](const ScalarParameterValue& x, const ScalarParameterValue& y) {
                             return x.pid.fullId() == y.pid.fullId() && x.value == y.value;
                         });
}

bool operator!=(const WriteV3ScalarGroup& a, const WriteV3ScalarGroup& b)
{
    return !(a == b);
}

bool operator==(const WriteV3Values& a, const WriteV3Values& b)
{
    return a.scalars == b.scalars
           && std::equal(a.blobs.begin(), a.blobs.end(), b.blobs.begin(), b.blobs.end(),
                         [](const BlobParameterValue& x, const BlobParameterValue& y) {
                             return x.pid.fullId() == y.pid.fullId() && x.value == y.value;
                         });
}

bool operator!=(const WriteV3Values& a, const WriteV3Values& b)
{
    return !(a == b);
}

WriteV3Values collectParameterSetObjects(const std::vector<std::shared_ptr<Parameter>>& parameters,
                                         const WriteV3Plan& plan, const CentralDirectory& present)
{
    return chooseWriteV3Values(takeWriteV3Candidates(parameters), plan, present);
}

std::vector<WriteV3Candidate> takeWriteV3Candidates(const std::vector<std::shared_ptr<Parameter>>& parameters)
{
    std::vector<WriteV3Candidate> candidates;
    candidates.reserve(parameters.size());
    // The set may list a parameter twice: each full id is taken once.
    std::unordered_set<uint32_t> seenScalars;
    for (const std::shared_ptr<Parameter>& parameter : parameters) {
        if (!parameter || parameter->pid().isVirtual())
            continue;
        WriteV3Candidate candidate;
        candidate.pid = parameter->pid();
        candidate.modified = parameter->isModified();
        const ParameterDefinition& definition = parameter->metaData();
        if (definition.dataType == Enums::DataType_Blob) {
            if (isNeverWritten(candidate.pid.baseId()))
                continue;
            candidate.blob = true;
            const QByteArray bytes = parameter->blobValue();
            candidate.bytes.assign(bytes.begin(), bytes.end());
            candidates.push_back(std::move(candidate));
            continue;
        }
        if (!seenScalars.insert(candidate.pid.fullId()).second)
            continue;
        for (const std::weak_ptr<Store::Napi>& napi : parameter->metaParameter()->napis)
            if (const std::shared_ptr<Store::Napi> alive = napi.lock())
                candidate.napiNames.push_back(int32_t(alive->napi.name));
        std::sort(candidate.napiNames.begin(), candidate.napiNames.end());
        candidate.napiNames.erase(std::unique(candidate.napiNames.begin(), candidate.napiNames.end()),
                                  candidate.napiNames.end());
        candidate.word = parameter->wordValue().raw();
        candidate.keyPrefix = definition.profiled ? candidate.pid.prefix() : 0;
        candidate.kind = definition.profiled ? IdObject::PerFunction : IdObject::ChairWide;
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

WriteV3Values chooseWriteV3Values(const std::vector<WriteV3Candidate>& candidates, const WriteV3Plan& plan,
                                  const CentralDirectory& present)
{
    const bool writeAll = present.isEmpty();
    WriteV3Values values;
    // By NAPI name, in ascending order of names (any order would do).
    std::map<int32_t, std::vector<Entry>> byName;
    for (const WriteV3Candidate& candidate : candidates) {
        if (candidate.blob) {
            if (writeAll || candidate.modified)
                values.blobs.push_back(BlobParameterValue{candidate.pid, candidate.bytes});
            continue;
        }
        for (int32_t name : candidate.napiNames) {
            const bool write = writeAll || candidate.modified || holds(plan.valueToRemove, name, candidate.keyPrefix)
                               || !holds(present.valueObjects, name, candidate.keyPrefix);
            if (write)
                byName[name].push_back(
                    Entry{candidate.pid.fullId(), candidate.pid.prefix(), candidate.word, candidate.kind});
        }
    }
    for (auto& [name, entries] : byName) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.prefix < b.prefix; });
        appendGroups(values.scalars, name, entries, IdObject::ChairWide);
        appendGroups(values.scalars, name, entries, IdObject::PerFunction);
    }
    std::sort(values.blobs.begin(), values.blobs.end(), [](const BlobParameterValue& a, const BlobParameterValue& b) {
        if (a.pid.fullId() != b.pid.fullId())
            return a.pid.fullId() < b.pid.fullId();
        return a.value < b.value;
    });
    values.blobs.erase(std::unique(values.blobs.begin(), values.blobs.end(),
                                   [](const BlobParameterValue& a, const BlobParameterValue& b) {
                                       return a.pid.fullId() == b.pid.fullId() && a.value == b.value;
                                   }),
                       values.blobs.end());
    return values;
}

} // namespace Kivo

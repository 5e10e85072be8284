#include "KivoCommon/kivoparams/set/WriteV3Plan.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MetaDataSource.h"
#include "KivoCommon/kivoparams/set/MetaDataStore.h"

#include <algorithm>
#include <iterator>

namespace Kivo {

namespace {

using KivoComms::Blobs::CentralDirectory;
using KivoComms::Blobs::IdObject;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::ValueObject;

// Blobs the chair keeps whatever the set needs: the directory itself, its
// companion, the NAPI table and the alternative NAPI table blob; 0 is no blob.
constexpr uint32_t neverRemovedBlobs[] = {0, 0x0180002F, 0x01800030, 0x01800006, 0x013FF082};

bool idLess(const IdObject& a, const IdObject& b)
{
    if (a.napi != b.napi)
        return a.napi < b.napi;
    return a.kind < b.kind;
}

bool valueLess(const ValueObject& a, const ValueObject& b)
{
    if (a.napiName != b.napiName)
        return uint32_t(a.napiName) < uint32_t(b.napiName);
    return a.function < b.function;
}

template<typename T, typename Less>
void sortUnique(std::vector<T>& list, Less less)
{
    std::sort(list.begin(), list.end(), less);
    list.erase(std::unique(list.begin(), list.end(), [&less](const T& a, const T& b) { return !less(a, b) && !less(b, a); }),
               list.end());
}

// a \ b, both sorted copies, in sorted order.
template<typename T, typename Less>
std::vector<T> difference(std::vector<T> a, std::vector<T> b, Less less)
{
    sortUnique(a, less);
    sortUnique(b, less);
    std::vector<T> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out), less);
    return out;
}

void appendIdGroups(std::vector<WriteV3IdGroup>& groups, const IdObject& object, const Store::MetaDataSource& source)
{
    WriteV3IdGroup group{object.napi, object.kind, {}};
    std::size_t filled = 0;
    for (int32_t id : source.storedParameterIds(uint8_t(object.napi.name), object.napi.version)) {
        const ParameterDefinition* definition = source.storedDefinition(uint32_t(id));
        if (!definition || definition->dataType == Enums::DataType_Blob)
            continue;
        if (definition->profiled != (object.kind == IdObject::PerFunction))
            continue;
        group.ids[filled++] = uint32_t(id);
        if (filled == group.ids.size()) {
            groups.push_back(group);
            group.ids.fill(0);
            filled = 0;
        }
    }
    if (filled > 0)
        groups.push_back(group);
}

} // namespace

bool operator==(const WriteV3IdGroup& a, const WriteV3IdGroup& b)
{
    return a.napi == b.napi && a.kind == b.kind && a.ids == b.ids;
}

bool operator!=(const WriteV3IdGroup& a, const WriteV3IdGroup& b)
{
    return !(a == b);
}

bool operator==(const WriteV3Plan& a, const WriteV3Plan& b)
{
    return a.blobsToRemove == b.blobsToRemove && a.valueToRemove == b.valueToRemove && a.idsToRemove == b.idsToRemove
           && a.idsToAdd == b.idsToAdd;
}

bool operator!=(const WriteV3Plan& a, const WriteV3Plan& b)
{
    return !(a == b);
}

std::size_t WriteV3Plan::actionCount() const
{
    return blobsToRemove.size() + valueToRemove.size() + idsToRemove.size() + idsToAdd.size();
}

QString WriteV3Plan::report() const
{
    QString text = QStringLiteral("blobsToRemove: ");
    for (uint32_t id : blobsToRemove)
        text += QString::number(id) + QLatin1Char('|');
    text += QStringLiteral("\nvalueToRemove: ");
    for (const ValueObject& value : valueToRemove)
        text += QStringLiteral("%1.%2|").arg(value.napiName).arg(value.function);
    text += QStringLiteral("\nidsToRemove: ");
    for (const IdObject& id : idsToRemove)
        text += QStringLiteral("%1%2.%3.%4|")
                    .arg(id.kind == IdObject::ChairWide ? QLatin1Char('C') : QLatin1Char('F'))
                    .arg(uint32_t(id.napi.name))
                    .arg(id.napi.version)
                    .arg(id.kind);
    text += QStringLiteral("\nidsToAdd: ");
    for (const WriteV3IdGroup& group : idsToAdd)
        for (uint32_t id : group.ids) {
            if (id == 0)
                break;
            text += QStringLiteral("%1.%2.%3|").arg(uint32_t(group.napi.name)).arg(group.napi.version).arg(id);
        }
    return text;
}

CentralDirectory collectStoreObjects(const Store::MetaDataStore& store)
{
    CentralDirectory wanted;
    for (const std::shared_ptr<Store::MetaParameter>& meta : store.metaParameters) {
        if (!meta)
            continue;
        const ParameterDefinition& definition = meta->definition();
        std::vector<uint8_t> prefixes;
        for (const std::weak_ptr<Parameter>& instance : meta->instances)
            if (const std::shared_ptr<Parameter> alive = instance.lock())
                prefixes.push_back(alive->pid().prefix());
        if (definition.dataType == Enums::DataType_Blob) {
            for (const std::weak_ptr<Parameter>& instance : meta->instances)
                if (const std::shared_ptr<Parameter> alive = instance.lock())
                    wanted.blobs.push_back(alive->pid().fullId());
            continue;
        }
        std::vector<NapiData> napis;
        for (const std::weak_ptr<Store::Napi>& napi : meta->napis)
            if (const std::shared_ptr<Store::Napi> alive = napi.lock())
                napis.push_back(alive->napi);
        std::sort(napis.begin(), napis.end());
        napis.erase(std::unique(napis.begin(), napis.end()), napis.end());
        const int32_t kind = definition.profiled ? IdObject::PerFunction : IdObject::ChairWide;
        std::vector<int32_t> names;
        for (const NapiData& napi : napis) {
            wanted.idObjects.push_back(IdObject{napi, kind});
            names.push_back(int32_t(napi.name));
        }
        names.erase(std::unique(names.begin(), names.end()), names.end());
        if (!definition.profiled)
            prefixes = {0};
        for (int32_t name : names)
            for (uint8_t prefix : prefixes)
                wanted.valueObjects.push_back(ValueObject{name, prefix});
    }
    std::sort(wanted.blobs.begin(), wanted.blobs.end());
    wanted.blobs.erase(std::unique(wanted.blobs.begin(), wanted.blobs.end()), wanted.blobs.end());
    sortUnique(wanted.idObjects, idLess);
    sortUnique(wanted.valueObjects, valueLess);
    return wanted;
}

WriteV3Plan planWriteV3(const CentralDirectory& present, const CentralDirectory& wanted,
                        const Store::MetaDataSource* source)
{
    WriteV3Plan plan;
    plan.blobsToRemove = difference(present.blobs, wanted.blobs, std::less<uint32_t>());
    plan.valueToRemove = difference(present.valueObjects, wanted.valueObjects, valueLess);
    plan.idsToRemove = difference(present.idObjects, wanted.idObjects, idLess);
    const std::vector<IdObject> idsToAdd = difference(wanted.idObjects, present.idObjects, idLess);

    plan.blobsToRemove.erase(std::remove_if(plan.blobsToRemove.begin(), plan.blobsToRemove.end(),
                                            [](uint32_t id) {
                                                return std::find(std::begin(neverRemovedBlobs),
                                                                 std::end(neverRemovedBlobs), id)
                                                       != std::end(neverRemovedBlobs);
                                            }),
                             plan.blobsToRemove.end());

    // A value object's layout follows its NAPI's id lists: it goes with them.
    for (const IdObject& removed : plan.idsToRemove)
        for (const ValueObject& value : present.valueObjects)
            if (value.napiName == int32_t(removed.napi.name))
                plan.valueToRemove.push_back(value);
    sortUnique(plan.valueToRemove, valueLess);

    const Store::MetaDataSource& metadata = source ? *source : Store::qdxSource();
    for (const IdObject& added : idsToAdd)
        appendIdGroups(plan.idsToAdd, added, metadata);
    return plan;
}

} // namespace Kivo

#include "tests/common/kivoparams/ChairSetSupport.h"

#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"

namespace KivoTest {

using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;

Kivo::ParameterDefinition definitionOf(uint32_t baseId, bool isVirtual, Enums::ParamDisplayType display,
                                       Kivo::EnumItems items)
{
    Kivo::ParameterDefinition definition;
    definition.id = isVirtual ? 0 : baseId;
    definition.virtualBaseId = isVirtual ? baseId : 0;
    definition.isVirtual = isVirtual;
    definition.profiled = true;
    definition.displayType = display;
    if (display == Enums::ParamDisplayType_Enum)
        definition.dataType = Enums::DataType_Enum;
    else if (display == Enums::ParamDisplayType_Blob)
        definition.dataType = Enums::DataType_Blob;
    definition.name = QStringLiteral("Parameter %1").arg(baseId);
    definition.enumItems = std::move(items);
    return definition;
}

Kivo::EnumItems itemsOf(std::initializer_list<uint32_t> values)
{
    Kivo::EnumItems items;
    for (uint32_t value : values) {
        Kivo::EnumItem item;
        item.value = value;
        item.label = QStringLiteral("Option %1").arg(value);
        items.push_back(item);
    }
    return items;
}

std::vector<uint32_t> valuesOf(const Kivo::EnumItems& items)
{
    std::vector<uint32_t> values;
    for (const Kivo::EnumItem& item : items)
        values.push_back(item.value);
    return values;
}

NapiData napiOf(uint32_t name, uint8_t version)
{
    return NapiData{NapiName(name), version};
}

std::shared_ptr<Kivo::Parameter_Enum> detachedEnum(uint32_t baseId, bool isVirtual, uint8_t prefix)
{
    auto parameter = std::make_shared<Kivo::Parameter_Enum>(std::make_shared<Kivo::Store::MetaParameter>(
        nullptr, definitionOf(baseId, isVirtual, Enums::ParamDisplayType_Enum)));
    parameter->setPrefix(prefix);
    return parameter;
}

bool ChairParameterSet::supportsNAPI(NapiData napi) const
{
    return Kivo::Napis::anyNapiMatches(table, [napi](const NapiData& entry) { return entry == napi; });
}

bool ChairParameterSet::supportsMinimumNAPI(NapiName name, uint8_t version) const
{
    return Kivo::Napis::anyNapiMatches(
        table, [name, version](const NapiData& entry) { return entry.name == name && entry.version >= version; });
}

bool ChairParameterSet::supportsNapi13() const
{
    return supportsMinimumNAPI(NapiName(13), 0);
}

std::vector<std::shared_ptr<Kivo::Parameter>> ChairParameterSet::instancesOf(uint32_t baseId, bool isVirtual) const
{
    std::vector<std::shared_ptr<Kivo::Parameter>> found;
    for (const std::shared_ptr<Kivo::Store::MetaParameter>& meta : store().metaParameters) {
        if (meta->baseId() != baseId || meta->isVirtual() != isVirtual)
            continue;
        for (const std::weak_ptr<Kivo::Parameter>& instance : meta->instances) {
            if (std::shared_ptr<Kivo::Parameter> parameter = instance.lock())
                found.push_back(std::move(parameter));
        }
    }
    return found;
}

std::vector<std::shared_ptr<Kivo::Parameter>> ChairParameterSet::parametersForBaseId(uint32_t baseId) const
{
    return instancesOf(baseId, false);
}

std::vector<std::shared_ptr<Kivo::Parameter>> ChairParameterSet::parametersForVirtualBaseId(uint32_t virtualBaseId) const
{
    return instancesOf(virtualBaseId, true);
}

void ChairParameterSet::chair(std::vector<std::vector<NapiData>> vectors)
{
    table.version = 1;
    table.vectors = std::move(vectors);
}

std::shared_ptr<Kivo::Store::MetaParameter> ChairParameterSet::record(uint32_t baseId, bool isVirtual,
                                                                      std::optional<Kivo::ParameterDefinition> definition)
{
    for (const std::shared_ptr<Kivo::Store::MetaParameter>& meta : store().metaParameters) {
        if (meta->baseId() == baseId && meta->isVirtual() == isVirtual)
            return meta;
    }
    return addMetaParameter(definition ? std::move(*definition) : definitionOf(baseId, isVirtual));
}

std::shared_ptr<Kivo::Parameter_Enum> ChairParameterSet::putEnum(uint32_t baseId, bool isVirtual, uint8_t prefix,
                                                                 Kivo::EnumItems items)
{
    return put<Kivo::Parameter_Enum>(baseId, isVirtual, prefix, std::nullopt,
                                     definitionOf(baseId, isVirtual, Enums::ParamDisplayType_Enum, std::move(items)));
}

void ChairParameterSet::placed(const std::shared_ptr<Kivo::Parameter>& parameter, uint8_t prefix,
                               std::optional<uint32_t> value)
{
    parameter->setPrefix(prefix);
    parameter->setParameterSet(std::static_pointer_cast<Kivo::ParameterSet_ParameterInterface>(shared_from_this()));
    add(parameter);
    if (value)
        parameter->setValue(int(*value));
}

void ChairParameterSet::userProfileTable(const QByteArray& blob)
{
    auto table = put<Kivo::Parameter_Blob>(0x80002A, false, 1, std::nullopt,
                                           definitionOf(0x80002A, false, Enums::ParamDisplayType_Blob));
    table->setValue(blob);
}

std::shared_ptr<Kivo::Store::Napi> ChairParameterSet::storeNapi(
    uint32_t name, uint8_t version, std::vector<std::shared_ptr<Kivo::Store::MetaParameter>> records)
{
    auto napi = std::make_shared<Kivo::Store::Napi>();
    napi->store = &store();
    napi->napi = napiOf(name, version);
    napi->metaParameters = std::move(records);
    store().napis.push_back(napi);
    return napi;
}

} // namespace KivoTest

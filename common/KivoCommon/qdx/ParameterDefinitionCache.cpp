#include "KivoCommon/qdx/ParameterDefinitionCache.h"

#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <cmath>

namespace {

using Kivo::ParameterDefinition;
using Kivo::ParameterDefinitions;

const ParameterDefinition* firstWithId(const ParameterDefinitions& definitions, uint32_t id)
{
    const auto it = std::find_if(definitions.begin(), definitions.end(),
                                 [id](const ParameterDefinition& d) { return d.id == id; });
    return it == definitions.end() ? nullptr : &*it;
}

ParameterDefinitions::iterator firstWithVirtualBaseId(ParameterDefinitions& definitions, uint32_t id)
{
    return std::find_if(definitions.begin(), definitions.end(),
                        [id](const ParameterDefinition& d) { return d.virtualBaseId == id; });
}

// The kept definition gains the absorbed one's items of other values; the
// absorbed one goes.
void mergeEnumDefinitions(ParameterDefinitions& definitions, uint32_t keptId, uint32_t absorbedId)
{
    const auto absorbed = firstWithVirtualBaseId(definitions, absorbedId);
    const auto kept = firstWithVirtualBaseId(definitions, keptId);
    if (absorbed == definitions.end() || kept == definitions.end())
        return;
    const Kivo::EnumItems before = kept->enumItems;
    for (const Kivo::EnumItem& item : absorbed->enumItems) {
        const bool known = std::any_of(before.begin(), before.end(),
                                       [&item](const Kivo::EnumItem& k) { return k.value == item.value; });
        if (!known)
            kept->enumItems.push_back(item);
    }
    definitions.erase(absorbed);
}

ParameterDefinition joystickRotationAngle(const ParameterDefinition& stored)
{
    static const double angles[] = {0.0, 90.0, 180.0, 270.0};
    ParameterDefinition definition = stored;
    definition.id = 0;
    definition.virtualBaseId = 1;
    definition.isVirtual = true;
    definition.sourceParameterIds = {stored.id};
    definition.dataType = Enums::DataType_Enum_JoystickRotationAngle;
    definition.displayType = Enums::ParamDisplayType_Enum;
    definition.minimum = Kivo::ScalarValue::fromDouble(0.0);
    definition.maximum = Kivo::ScalarValue::fromDouble(0.0);
    definition.defaultValue = Kivo::ScalarValue::fromRaw(0);
    definition.resolution = 0.0;
    definition.scaler = 1.0;
    definition.offset = 0.0;
    definition.units.clear();
    definition.enumItems.clear();
    for (uint32_t index = 0; index < 4; ++index) {
        Kivo::EnumItem item;
        item.value = index;
        item.accessLevel = Enums::AccessLevel_Dealer;
        item.label = QStringLiteral("%1%2")
                         .arg(QString::number(int(std::floor(angles[index] + 0.5))), stored.units);
        item.napis = {KivoComms::Blobs::NapiData{}};
        item.exemptFromNapiFilter = true;
        definition.enumItems.push_back(item);
    }
    return definition;
}

} // namespace

ParameterDefinitions buildDerivedParameterDefinitions(ParameterDefinitions derived, const ParameterDefinitions& stored)
{
    mergeEnumDefinitions(derived, 100004, 100008);
    mergeEnumDefinitions(derived, 100005, 100009);
    if (const ParameterDefinition* rotation = firstWithId(stored, 202))
        derived.push_back(joystickRotationAngle(*rotation));
    if (const ParameterDefinition* portMode = firstWithId(stored, 160)) {
        ParameterDefinition definition = *portMode;
        definition.id = 0;
        definition.virtualBaseId = 2;
        definition.isVirtual = true;
        definition.dataType = Enums::DataType_Enum_InputPortMode;
        derived.push_back(std::move(definition));
    }
    return derived;
}

namespace {

// Both lists come from one pass over the definition rows.
struct DefinitionLists
{
    ParameterDefinitions stored;
    ParameterDefinitions derived;
};

const DefinitionLists& definitionLists()
{
    static const DefinitionLists lists = [] {
        KivoQDX::StoredAndDerived read = KivoQDX::instance().storedAndDerivedParameterDefinitions();
        DefinitionLists built;
        built.derived = buildDerivedParameterDefinitions(std::move(read.derived), read.stored);
        built.stored = std::move(read.stored);
        return built;
    }();
    return lists;
}

} // namespace

const ParameterDefinitions& parameterDefinitionCache()
{
    return definitionLists().stored;
}

const ParameterDefinitions& derivedParameterDefinitionCache()
{
    return definitionLists().derived;
}

bool findParameterDefinition(uint32_t parameterId, ParameterDefinition& definition)
{
    const ParameterDefinition* found = firstWithId(parameterDefinitionCache(), parameterId);
    if (!found)
        return false;
    definition = *found;
    return true;
}

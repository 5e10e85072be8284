#include "tests/common/kivoparams/HooksTestSupport.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/qdx/ParameterDefinitionCache.h"

#include <algorithm>

namespace KivoTest {

std::shared_ptr<HooksTestSet> HooksTestSet::make()
{
    auto set = std::make_shared<HooksTestSet>();
    set->tree = std::make_shared<Kivo::TreeSource>(set);
    set->tree->createRoot();
    QObject::connect(&set->profileTable, &Kivo::UserProfileTable::changed, [raw = set.get()] { ++raw->tableChanges; });
    return set;
}

void HooksTestSet::addProfile(uint8_t id, const std::vector<uint8_t>& functionIds)
{
    Kivo::UserProfileTable::Profile profile;
    profile.id = id;
    for (uint8_t functionId : functionIds) {
        Kivo::UserProfileTable::Function function;
        function.id = functionId;
        function.prefix = functionId;
        profile.functions.push_back(function);
    }
    const int changes = tableChanges;
    profileTable.insertProfile(profileTable.profiles().size(), profile);
    tableChanges = changes;
}

void HooksTestSet::chairTableFlag(int32_t flagId, uint8_t entryId, bool on)
{
    const int changes = tableChanges;
    profileTable.setFlag(flagId, entryId, on);
    tableChanges = changes;
}

Kivo::UserProfileTable_ParameterInterface* HooksTestSet::userProfileTable() const
{
    return hasTable ? &profileTable : nullptr;
}

std::shared_ptr<Kivo::Parameter_Enum> HooksTestSet::functionEnumParameter(uint8_t prefix) const
{
    return std::dynamic_pointer_cast<Kivo::Parameter_Enum>(findParameter(Kivo::PId(2008, prefix, false)));
}

bool HooksTestSet::hasMetaParameterForVirtualBaseId(uint32_t virtualBaseId) const
{
    if (withoutMetadata.count(virtualBaseId))
        return false;
    const auto& derived = derivedParameterDefinitionCache();
    return std::any_of(derived.begin(), derived.end(), [virtualBaseId](const Kivo::ParameterDefinition& d) {
        return d.virtualBaseId == virtualBaseId;
    });
}

std::shared_ptr<Kivo::Parameter> HooksTestSet::createParameter(uint32_t virtualBaseId, uint8_t prefix)
{
    if (!hasMetaParameterForVirtualBaseId(virtualBaseId))
        return nullptr;
    // Not yet in the set: addParameter adopts it.
    return Kivo::createParameterWithId(addMetaParameter(sampleDefinition(virtualBaseId, true)), virtualBaseId, prefix);
}

bool HooksTestSet::addParameter(const std::shared_ptr<Kivo::Parameter>& parameter, Kivo::TreeNodeSource* parent)
{
    if (!parameter)
        throw std::logic_error("addParameter with a null parameter");
    adopt(parameter, parameter->pid().prefix());
    if (parent)
        parent->appendChild(std::make_shared<Kivo::TreeNodeSource>(tree, parameter));
    return true;
}

void HooksTestSet::removeTreeChild(Kivo::TreeNodeSource* node, int childIndex)
{
    const std::shared_ptr<Kivo::TreeNodeSource> child = node->takeChild(size_t(childIndex));
    if (!child)
        throw std::logic_error("removeTreeChild outside the children");
    std::vector<std::shared_ptr<Kivo::Parameter>> gone;
    if (std::shared_ptr<Kivo::Parameter> own = child->parameter())
        gone.push_back(std::move(own));
    child->parameters(gone);
    for (const std::shared_ptr<Kivo::Parameter>& parameter : gone)
        removeAndForget(parameter);
}

void HooksTestSet::finaliseParameters(const std::vector<std::shared_ptr<Kivo::Parameter>>& parameters)
{
    for (const std::shared_ptr<Kivo::Parameter>& parameter : parameters) {
        finalised.push_back(parameter.get());
        parameter->finalise();
    }
}

std::optional<bool> HooksTestSet::hasModule(uint16_t variantIndex, uint8_t moduleKey) const
{
    const auto it = modules.find({variantIndex, moduleKey});
    if (it == modules.end())
        return std::nullopt;
    return it->second;
}

std::optional<bool> HooksTestSet::hasModuleWithHardwareMajor(uint16_t variantIndex, uint8_t moduleKey,
                                                        const VersionList& version) const
{
    if (!hasModule(variantIndex, moduleKey))
        return std::nullopt;
    const auto it = firmware.find({variantIndex, moduleKey});
    return it != firmware.end() && it->second == version;
}

Kivo::TreeNodeSource* HooksTestSet::addGroup()
{
    Kivo::TreeNodeSource* root = tree->root();
    root->appendChild(std::make_shared<Kivo::TreeNodeSource>(
        tree, std::make_unique<Kivo::TreeNodeData_Group>(CommonDefs::TreeNodeDisplayType_Section, QString(), 0,
                                                         QString(), false)));
    return root->children().back().get();
}

TestChannel::TestChannel(HooksTestSet& set, uint8_t prefix, std::optional<Kivo::ParameterDefinition> typeDefinition)
    : group(set.addGroup())
{
    if (!set.findParameter(Kivo::PId(0x800008, 1, false)))
        set.addSample<Kivo::Parameter_Blob_CIORules>(0x800008, false, 1);
    if (!set.findParameter(Kivo::PId(0x800009, 1, false)))
        set.addSample<Kivo::ControlIO::Parameter_Blob_RuleMetadata>(0x800009, false, 1);
    portMode = set.addSample<Kivo::ControlIO::Parameter_Enum_InputPortMode>(2, true, prefix, group);
    advanced = set.addSample<Kivo::ControlIO::Parameter_AdvancedSettings>(100075, true, prefix, group);
    if (typeDefinition) {
        type = std::dynamic_pointer_cast<Kivo::ControlIO::Parameter_Enum_InputType>(
            Kivo::createParameter(set.addMetaParameter(*typeDefinition), prefix));
        set.addParameter(type, group);
    } else {
        type = set.addSample<Kivo::ControlIO::Parameter_Enum_InputType>(100036, true, prefix, group);
    }
    type->finalise();
}

KivoComms::Blobs::NapiTableData napiTable(std::initializer_list<std::pair<uint32_t, uint8_t>> napis)
{
    KivoComms::Blobs::NapiTableData table;
    table.version = 1;
    table.vectors.emplace_back();
    for (const auto& [name, version] : napis)
        table.vectors.back().push_back(KivoComms::Blobs::NapiData{KivoComms::Blobs::NapiName(name), version});
    return table;
}

std::vector<uint32_t> childBaseIds(const Kivo::TreeNodeSource* node)
{
    std::vector<uint32_t> ids;
    for (const auto& child : node->children())
        if (const std::shared_ptr<Kivo::Parameter> parameter = child->parameter())
            ids.push_back(parameter->pid().baseId());
    return ids;
}

} // namespace KivoTest

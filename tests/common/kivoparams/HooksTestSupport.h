#pragma once

// Stand-ins for the parts of a parameter set that the derived parameters
// and the control-input type use: the decoded user profile table, and the
// set's tree operations (create, add under a node, remove a child subtree,
// finalise), its metadata and the modules of the chair.
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/kinds/Parameter_AdvancedSettings.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_CIORules.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_RuleMetadata.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputPortMode.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputType.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/validation/ValidationRuleResult.h"
#include "tests/common/kivoparams/RelayingParameterSet.h"

#include <map>
#include <set>
#include <utility>

namespace KivoTest {

// A relaying set (every published change reaches the other parameters'
// update) that also keeps a tree: a root, with the groups under it, and a
// user profile table that counts its changes.
class HooksTestSet : public RelayingParameterSet
{
public:
    static std::shared_ptr<HooksTestSet> make();

    Kivo::UserProfileTable_ParameterInterface* userProfileTable() const override;
    // The (2008, prefix, stored) parameter when it is an enum.
    std::shared_ptr<Kivo::Parameter_Enum> functionEnumParameter(uint8_t prefix) const override;
    bool hasMetaParameterForVirtualBaseId(uint32_t virtualBaseId) const override;
    // From the sample's derived definition; null where it has none.
    std::shared_ptr<Kivo::Parameter> createParameter(uint32_t virtualBaseId, uint8_t prefix) override;
    // Adopts it; with a parent, under a node of its own.
    bool addParameter(const std::shared_ptr<Kivo::Parameter>& parameter, Kivo::TreeNodeSource* parent) override;
    void removeTreeChild(Kivo::TreeNodeSource* node, int childIndex) override;
    void finaliseParameters(const std::vector<std::shared_ptr<Kivo::Parameter>>& parameters) override;
    std::optional<bool> hasModule(uint16_t variantIndex, uint8_t moduleKey) const override;
    std::optional<bool> hasModuleWithHardwareMajor(uint16_t variantIndex, uint8_t moduleKey,
                                              const VersionList& firmware) const override;

    // A parameter of the sample's definition as the factory makes it, in the
    // set, under parent when one is given.
    template<typename Kind>
    std::shared_ptr<Kind> addSample(uint32_t id, bool isVirtual, uint8_t prefix, Kivo::TreeNodeSource* parent = nullptr)
    {
        std::shared_ptr<Kind> made = RelayingParameterSet::make<Kind>(id, isVirtual, prefix);
        if (parent)
            parent->appendChild(std::make_shared<Kivo::TreeNodeSource>(tree, made));
        return made;
    }
    // A group node under the tree's root.
    Kivo::TreeNodeSource* addGroup();

    // What the chair's table holds, put there without counting as a change:
    // a profile whose functions have these ids (drive, prefix = id, flags 0),
    // and a flag.
    void addProfile(uint8_t id, const std::vector<uint8_t>& functionIds);
    void chairTableFlag(int32_t flagId, uint8_t entryId, bool on);

    mutable Kivo::UserProfileTable profileTable;
    int tableChanges = 0; // changed signals of profileTable
    bool hasTable = true;
    std::set<uint32_t> withoutMetadata;                         // virtual ids the store lacks
    std::map<std::pair<uint16_t, uint8_t>, bool> modules;       // absent: no system to ask
    std::map<std::pair<uint16_t, uint8_t>, VersionList> firmware; // of the modules present
    std::vector<Kivo::Parameter*> finalised;                    // by finaliseParameters, in order
};

// One control-I/O channel of a HooksTestSet: a group node holding the port
// mode (2), the advanced settings (100075) and the input type (100036), the
// type finalised so that it offers its items. The set also gets the chair's
// rules blob and rule metadata when it lacks them. The type's definition is
// the sample's unless one is given.
struct TestChannel
{
    TestChannel(HooksTestSet& set, uint8_t prefix, std::optional<Kivo::ParameterDefinition> typeDefinition = {});

    // The advanced settings' node: the dependent switches live under it.
    Kivo::TreeNodeSource* advancedNode() const { return advanced->treeNodeSource(); }

    Kivo::TreeNodeSource* group;
    std::shared_ptr<Kivo::ControlIO::Parameter_Enum_InputPortMode> portMode;
    std::shared_ptr<Kivo::ControlIO::Parameter_AdvancedSettings> advanced;
    std::shared_ptr<Kivo::ControlIO::Parameter_Enum_InputType> type;
};

KivoComms::Blobs::NapiTableData napiTable(std::initializer_list<std::pair<uint32_t, uint8_t>> napis);

// The base ids of the parameters under a node, in child order.
std::vector<uint32_t> childBaseIds(const Kivo::TreeNodeSource* node);

} // namespace KivoTest

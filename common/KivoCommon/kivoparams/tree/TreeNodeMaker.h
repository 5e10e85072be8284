#pragma once

#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/qdx/ModuleCatalogue.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class KivoQDX;

namespace Kivo {

class ParameterSet_ParameterInterface;
class TreeSource;

// Makes the subtrees of the parameter tree: menus, sections, channels,
// modules, profiles and functions, each with its parameters in display order
// and its property hook attached. Nodes are made with the tree source, so
// they enter its index at once; attaching them to the tree is the caller's.
// Makers that need the parameter set answer null when there is none.
//
// Thread affinity: the tree source's thread; lives for one build or insertion.
class TreeNodeMaker
{
public:
    using Parameters = std::vector<std::shared_ptr<Parameter>>;
    using NodePtr = std::shared_ptr<TreeNodeSource>;
    // (meta profile id, channel prefix) -> parameters in input order.
    using ChannelParameters = std::map<std::pair<int32_t, int32_t>, Parameters>;

    // templateProfileShown: whether the function template profile (254) is
    // built like any other profile instead of being kept to developers.
    TreeNodeMaker(std::shared_ptr<TreeSource> tree, KivoQDX& qdx, bool templateProfileShown);

    const std::shared_ptr<ParameterSet_ParameterInterface>& parameterSet() const { return m_set; }

    NodePtr group(int32_t displayType, const QString& name, int32_t identifier, bool hasHeaderIcon = false) const;
    NodePtr menu(int32_t displayType, const QString& name, int32_t identifier, const Parameters& parameters) const;
    // Sections by section sort order under parent, named prefix + section name.
    void addSections(const Parameters& parameters, const QString& namePrefix, TreeNodeSource* parent) const;
    void addParameterNodes(Parameters parameters, TreeNodeSource* parent) const;

    NodePtr channelMenu(int32_t metaProfileId, const Parameters& parameters) const;
    NodePtr channelNode(uint8_t prefix, const Parameters& parameters, int32_t metaProfileId, int32_t displayType,
                        bool hasHeaderIcon) const;
    NodePtr modulesMenu(const Parameters& parameters) const;
    NodePtr moduleNode(const KivoQdxModules::ModuleChannels& record, const ChannelParameters& parameters) const;

    // The functions menu with a profile per table entry; the menu, then each
    // profile followed by its functions, are appended to dependants.
    NodePtr profilesAndFunctions(const Parameters& functionParameters, const Parameters& profileParameters,
                                 std::vector<TreeNodeSource::UID>& dependants) const;
    NodePtr profileNode(const UserProfileTable::Profile& profile, const Parameters& parameters,
                        const ChannelParameters& functionParameters,
                        std::vector<TreeNodeSource::UID>& dependants) const;
    NodePtr functionNode(const UserProfileTable::Function& function, const Parameters& parameters) const;

    static ChannelParameters byMetaProfileAndPrefix(const Parameters& parameters);
    // Display type and build-time header icon of a channel menu; display type 0 for other ids.
    static std::pair<int32_t, bool> channelKind(int32_t metaProfileId);

private:
    std::unique_ptr<TreeNodeData> navEntityData(int32_t metaProfileId, uint8_t prefix, uint8_t entityId) const;
    // Attaches hook to node, watching the found nodes of the base ids in node's subtree.
    void attachHook(TreeNodeSource* node, const std::vector<uint32_t>& watchedBaseIds,
                    TreeNodeSource::PropertyHook hook) const;

    std::shared_ptr<TreeSource> m_tree;
    std::shared_ptr<ParameterSet_ParameterInterface> m_set;
    KivoQDX& m_qdx;
    bool m_templateProfileShown;
};

// The icon of a profile (857440) or function entry; a meta profile that is
// no navigation entity's is a FailFast.
QString navEntityIconSource(int32_t metaProfileId, uint8_t prefix);

} // namespace Kivo

#pragma once

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/set/ParameterTreeBuilder.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/qdx/ModuleCatalogue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class KivoQDX;

namespace Kivo {

// The place of a new function: after function entityId (kind 1), or first
// in profile entityId (kind 0).
struct NavEntityKey
{
    uint8_t entityId = 0;
    int32_t kind = 0;
};

// Builds the navigation tree of a parameter set (home, functions with their
// profiles, modules, channel menus, the other pages, the chair log; menus by
// meta profile sort order, ties by identifier) and inserts the subtrees of
// new channels, modules, functions and profiles as one announced batch each.
// Every operation throws std::bad_weak_ptr for a tree source that no shared
// pointer owns.
//
// Thread affinity: the tree source's thread; no state but its settings.
class ParameterTreeBuilding : public ParameterTreeBuilder
{
public:
    using Parameters = std::vector<std::shared_ptr<Parameter>>;
    // Whether the user is at the developer level.
    using DeveloperLevel = std::function<bool()>;

    // qdx null: the program's metadata. developerLevel empty: the process's
    // current access level.
    explicit ParameterTreeBuilding(KivoQDX* qdx = nullptr, DeveloperLevel developerLevel = {});

    bool build(TreeSource& tree, const Parameters& parameters) override;
    bool insertParameterNode(TreeSource& tree, const std::shared_ptr<Parameter>& parameter,
                             TreeNodeSource* parent) override;

    // The new channel's or module's node UID when its menu existed; 0 when
    // the menu had to be made (it is inserted whole) or nothing was inserted.
    TreeNodeSource::UID addChannel(TreeSource& tree, CommonDefs::AddRemoveChannelType type,
                                   const Parameters& parameters,
                                   const KivoQdxModules::ModuleChannels& module = {});
    // A new function at key; nothing without the anchor.
    bool insertNodes(TreeSource& tree, const UserProfileTable::Function& function, const Parameters& parameters,
                     NavEntityKey key);
    // A new profile without functions after profile afterId (0: first).
    bool insertProfile(TreeSource& tree, const UserProfileTable::Profile& profile, const Parameters& parameters,
                       int afterId);

private:
    KivoQDX& qdx() const;
    // "ShowFunctionTemplateProfile", honoured at the developer level only.
    bool templateProfileShown() const;

    KivoQDX* m_qdx;
    DeveloperLevel m_developerLevel;
};

} // namespace Kivo

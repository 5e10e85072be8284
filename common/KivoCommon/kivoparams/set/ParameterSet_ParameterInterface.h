#pragma once

#include "KivoCommon/NapiData.h"
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/VersionList.h"
#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/set/MetaDataStore.h"
#include "KivoCommon/kivoparams/set/SelectionTreeCache.h"
#include "KivoCommon/kivoparams/values/PId.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"

#include <QByteArray>
#include <mutex>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Kivo {

class Parameter;
class Parameter_Enum;
class TreeNodeData_NavEntity;
class TreeNodeSource;
class TreeSource;
class UserProfileTable_ParameterInterface;
class VirtualIOSelectionNode;

// The parameter set as its parameters see it: other parameters, the NAPI
// table, modules of the chair, the tree, membership. Parameters hold it by
// weak pointer and lock it before each use.
//
// Not abstract: every operation has an empty answer here, which the parameter
// set overrides. The interface holds the set's metadata store and the one
// recursive mutex that guards it and the set's lists; the set's own
// operations lock it themselves.
//
// Thread affinity: the thread of the parameter set (the engine thread, or
// the GUI thread for a set the bundle view reads).
class ParameterSet_ParameterInterface
{
public:
    ParameterSet_ParameterInterface() = default;
    virtual ~ParameterSet_ParameterInterface();
    ParameterSet_ParameterInterface(const ParameterSet_ParameterInterface&) = delete;
    ParameterSet_ParameterInterface& operator=(const ParameterSet_ParameterInterface&) = delete;

    // Whether the system has a module of that variant and key; none when the
    // owning system is not available.
    virtual std::optional<bool> hasModule(uint16_t variantIndex, uint8_t moduleKey) const;
    // The same, with a node whose hardware major version (the first element,
    // 0 for an empty list) equals that of the given version.
    virtual std::optional<bool> hasModuleWithHardwareMajor(uint16_t variantIndex, uint8_t moduleKey,
                                                           const VersionList& version) const;
    // Adds the parameter and inserts its tree node under parent.
    virtual bool addParameter(const std::shared_ptr<Parameter>& parameter, TreeNodeSource* parent);
    // A new, not yet added parameter of that virtual base id; null without metadata.
    virtual std::shared_ptr<Parameter> createParameter(uint32_t virtualBaseId, uint8_t prefix);
    // Connects, evaluates and publishes the whole set.
    virtual void finalise();
    // A change of a parameter the set's finalise made it hear (Parameter::setHeardBy).
    virtual void hearParameterChange(Parameter& parameter, const ParameterProperties& changes);
    // finalise() on each, then the general update.
    virtual void finaliseParameters(const std::vector<std::shared_ptr<Parameter>>& parameters);
    // Fixed at creation: NAPI 1 from version 3 and NAPI 7 are supported.
    virtual bool cachedNapiFeatureFlag() const;
    // Removes that child subtree and detaches its parameters from the set.
    virtual void removeTreeChild(TreeNodeSource* node, int childIndex);
    // Exactly that PId (base id, prefix, virtual flag).
    virtual std::shared_ptr<Parameter> findParameter(PId id) const;
    // Every instance of that definition at any prefix, in the definition's order.
    virtual std::vector<std::shared_ptr<Parameter>> parametersForVirtualBaseId(uint32_t virtualBaseId) const;
    virtual std::vector<std::shared_ptr<Parameter>> parametersForBaseId(uint32_t baseId) const;
    // Null when the set has no tree.
    virtual std::shared_ptr<TreeSource> treeSource() const;
    // A copy taken under the mutex; the blob form is what napi_versions reads.
    virtual KivoComms::Blobs::NapiTableData napiTable() const;
    // The table as a shared copy. While the set knows its table unchanged it
    // may hand out the same copy again, so one identity means one table.
    virtual std::shared_ptr<const KivoComms::Blobs::NapiTableData> napiTableSnapshot() const;
    virtual QByteArray napiTableBytes() const;
    // Some NAPI of some vector equals it in name and version.
    virtual bool supportsNAPI(KivoComms::Blobs::NapiData napi) const;
    // Some NAPI of that name has at least that version.
    virtual bool supportsMinimumNAPI(KivoComms::Blobs::NapiName name, uint8_t version) const;
    virtual bool hasMetaParameterForVirtualBaseId(uint32_t virtualBaseId) const;
    virtual bool hasMetaParameterForBaseId(uint32_t baseId) const;
    // NAPI 13 at any version.
    virtual bool supportsNapi13() const;
    // Some parameter of metaprofile 868257 (primary input) sits at prefix 3.
    virtual bool hasMetaProfile868257AtPrefix3() const;
    // Some parameter of metaprofile 417990 sits at a prefix from 79 to 86.
    virtual bool hasMetaProfile417990AtPrefix79To86() const;
    // Raised while a configuration migration runs.
    virtual bool isMigrating() const;
    virtual void setMigrating();
    virtual void clearMigrating();
    // The set's NAPI vectors, each sorted; read without the lock.
    virtual const std::vector<KivoComms::Blobs::NapiVector>& napiVectors() const;
    // Some listed id names a parameter of the set that is dirty.
    virtual bool anyParameterModified(const std::vector<PId>& ids) const;
    // True once the set has been populated from a program.
    virtual bool isPopulated() const;
    // The stored (2008, prefix) parameter as an enum; null when missing.
    virtual std::shared_ptr<Parameter_Enum> functionEnumParameter(uint8_t prefix) const;
    // Detaches the parameter from the set (signals, metadata, modified and
    // invalid lists); it stays in the set's list.
    virtual void removeParameter(const std::shared_ptr<Parameter>& parameter);
    // removeParameter, then erases it from the set's list.
    virtual void removeAndForget(const std::shared_ptr<Parameter>& parameter);
    // The raw word of a position word (stored 1141 to 1153) reset for a
    // position control type, the sequence order of raw kept; raw itself here.
    virtual uint32_t modeDependentDefault(PId id, uint32_t raw, std::optional<uint8_t> mode) const;
    // The effective limits of a parameter of the set: 2 written to out, 4
    // none could be determined, 6 not a parameter of this set (the answer here).
    virtual int32_t minimumFor(const Parameter& parameter, ScalarValue& out) const;
    virtual int32_t maximumFor(const Parameter& parameter, ScalarValue& out) const;
    // The decoded user profile table the set's navigation keeps; null when
    // the set has none. Owned by the set.
    virtual UserProfileTable_ParameterInterface* userProfileTable() const;
    // Binds the navigation flag parameters of every profile and its functions
    // to the table again, profile by profile in table order (after the rules
    // changed, since some flags follow rule outputs); nothing here.
    virtual void reattachNavigationParameters();
    // The set's parameters in set order, for readers that walk them all (the
    // configuration validation); empty here. The thread of the set.
    virtual const std::vector<std::shared_ptr<Parameter>>& parameterList() const;

    // The parameters of navigation entities (profiles and functions), which
    // the navigation manager asks for while it executes a transaction. Each
    // creating operation registers the new parameters' dependencies and
    // inserts their tree nodes. False here.
    //
    // The parameters of the function's purpose at its prefix, at their
    // defaults; false for a purpose without a metaprofile.
    virtual bool createNavEntityParameters(const UserProfileTable::Function& function,
                                           const UserProfileTable::Profile& profile,
                                           UserProfileTable::FunctionPosition position);
    // The profile parameters (metaprofile 857440) at the profile's id.
    virtual bool createMetaProfile857440Parameters(const UserProfileTable::Profile& profile,
                                                   UserProfileTable::ProfilePosition position);
    // Copies of the source's parameters, with their current values, at the
    // copy's prefix; false (nothing left behind) when it cannot copy them all.
    virtual bool duplicateNavEntityParameters(const UserProfileTable::Function& source,
                                              const UserProfileTable::Function& copy,
                                              const UserProfileTable::Profile& profile,
                                              UserProfileTable::FunctionPosition position);
    // Moves the function's tree node; between profiles also the primary
    // input's dependency on the profile's 2008, whose id it then answers.
    virtual std::optional<PId> moveFunction(uint8_t sourceProfile, uint8_t functionId, uint8_t targetProfile,
                                            int index);
    // Re-hangs the parameter's node under newParent at its sorted place.
    virtual bool moveParameterNode(const std::shared_ptr<Parameter>& parameter, TreeNodeSource* newParent);
    // The profile or function of that tree node; null for any other node.
    virtual TreeNodeData_NavEntity* navEntity(uint uid) const;
    // Unregisters every parameter at the prefix whose definition belongs to
    // the metaprofile.
    virtual void unregisterEntityParameters(int32_t metaProfileId, uint8_t prefix);

    // The cached output selection trees, kept while their inputs (the user
    // profile table, the set's parameters, the NAPI table) stay the same.
    SelectionTreeCache& selectionTrees() const { return m_selectionTrees; }
    // The inputs the trees are built from, as the cache compares them.
    SelectionTreeCache::Key selectionTreeKey() const;
    // The output selection trees of the rule cells, built on first use into
    // that cache (OutputSelectionTrees). A reference stays good only until
    // the next parameter change: callers that keep or change a tree copy it.
    const VirtualIOSelectionNode& getFullVOSNTreeForParamSet() const;
    const VirtualIOSelectionNode& getEventVOSNTreeForParamSet() const;
    const VirtualIOSelectionNode& getFallingEdgeEventVOSNTreeForParamSet() const;
    // The full tree when useFullTree; the falling-edge tree when byBaseId
    // and the base id is 100069, 100070, 100072 or 100073; else the event tree.
    const VirtualIOSelectionNode& outputSelectionTree(bool useFullTree, bool byBaseId, uint32_t parameterBaseId) const;

    // How the user navigation of the chair is organised, from the NAPI
    // table under the set's mutex: 0 without NAPI 8 at version 3 or later,
    // 1 with it but without NAPI 11 at version 3 or later, 2 with both.
    int navigationGeneration() const;

    std::recursive_mutex& mutex() const { return m_mutex; }
    Store::MetaDataStore& store() { return m_store; }
    const Store::MetaDataStore& store() const { return m_store; }

private:
    mutable std::recursive_mutex m_mutex;
    mutable SelectionTreeCache m_selectionTrees;
    Store::MetaDataStore m_store;
    std::vector<KivoComms::Blobs::NapiVector> m_noNapiVectors;
};

// Under the set's mutex: some NAPI of that name (any version) carries a
// profiled definition with a live instance at that prefix.
bool channelOfTypeUsesPrefix(const ParameterSet_ParameterInterface& set, KivoComms::Blobs::NapiName napiName,
                             uint8_t prefix);
// channelOfTypeUsesPrefix with the position NAPI (15).
bool positionChannelUsesPrefix(const ParameterSet_ParameterInterface& set, uint8_t prefix);

} // namespace Kivo

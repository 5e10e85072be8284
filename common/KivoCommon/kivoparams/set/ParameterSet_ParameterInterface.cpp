/*
 * Answers as a set without contents would: lookups give null, empty or false, changes do nothing,
 * and a subclass overrides what it really supports. On top of these virtual answers sits logic
 * that works for any subclass, since it reaches the set's data through napiTable, napiTableBytes
 * and the metadata store. The output selection trees are built on demand and kept in a cache keyed
 * by its generation and the NAPI table bytes; the event and falling-edge trees are derived from
 * the full tree, which is therefore fetched first. The two free functions at the end search the
 * metadata store under the set's mutex.
 */
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/rules/OutputSelectionTrees.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNode.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <mutex>

namespace Kivo {

ParameterSet_ParameterInterface::~ParameterSet_ParameterInterface() = default;

std::optional<bool> ParameterSet_ParameterInterface::hasModule(uint16_t, uint8_t) const
{
    // A definite no, not an empty optional, which would mean that the owning system is
    // unavailable.
    return false;
}

std::optional<bool> ParameterSet_ParameterInterface::hasModuleWithHardwareMajor(uint16_t, uint8_t,
                                                                                const VersionList&) const
{
    return false;
}

bool ParameterSet_ParameterInterface::addParameter(const std::shared_ptr<Parameter>&, TreeNodeSource*)
{
    return false;
}

std::shared_ptr<Parameter> ParameterSet_ParameterInterface::createParameter(uint32_t, uint8_t)
{
    return nullptr;
}

void ParameterSet_ParameterInterface::finalise() {}

void ParameterSet_ParameterInterface::hearParameterChange(Parameter&, const ParameterProperties&) {}

void ParameterSet_ParameterInterface::finaliseParameters(const std::vector<std::shared_ptr<Parameter>>&) {}

bool ParameterSet_ParameterInterface::cachedNapiFeatureFlag() const
{
    return false;
}

void ParameterSet_ParameterInterface::removeTreeChild(TreeNodeSource*, int) {}

bool ParameterSet_ParameterInterface::createNavEntityParameters(const UserProfileTable::Function&,
                                                                const UserProfileTable::Profile&,
                                                                UserProfileTable::FunctionPosition)
{
    return false;
}

bool ParameterSet_ParameterInterface::createMetaProfile857440Parameters(const UserProfileTable::Profile&,
                                                                        UserProfileTable::ProfilePosition)
{
    return false;
}

bool ParameterSet_ParameterInterface::duplicateNavEntityParameters(const UserProfileTable::Function&,
                                                                   const UserProfileTable::Function&,
                                                                   const UserProfileTable::Profile&,
                                                                   UserProfileTable::FunctionPosition)
{
    return false;
}

std::optional<PId> ParameterSet_ParameterInterface::moveFunction(uint8_t, uint8_t, uint8_t, int)
{
    return std::nullopt;
}

bool ParameterSet_ParameterInterface::moveParameterNode(const std::shared_ptr<Parameter>&, TreeNodeSource*)
{
    return false;
}

TreeNodeData_NavEntity* ParameterSet_ParameterInterface::navEntity(uint) const
{
    return nullptr;
}

void ParameterSet_ParameterInterface::unregisterEntityParameters(int32_t, uint8_t) {}

std::shared_ptr<Parameter> ParameterSet_ParameterInterface::findParameter(PId) const
{
    return nullptr;
}

std::vector<std::shared_ptr<Parameter>> ParameterSet_ParameterInterface::parametersForVirtualBaseId(uint32_t) const
{
    return {};
}

std::vector<std::shared_ptr<Parameter>> ParameterSet_ParameterInterface::parametersForBaseId(uint32_t) const
{
    return {};
}

std::shared_ptr<TreeSource> ParameterSet_ParameterInterface::treeSource() const
{
    return nullptr;
}

KivoComms::Blobs::NapiTableData ParameterSet_ParameterInterface::napiTable() const
{
    return {};
}

std::shared_ptr<const KivoComms::Blobs::NapiTableData> ParameterSet_ParameterInterface::napiTableSnapshot() const
{
    // Goes through the virtual napiTable, so a subclass that overrides only that still gets a
    // matching snapshot. Each call here allocates a new copy: two snapshots of an unchanged table
    // have different addresses, so a different pointer does not prove a changed table.
    return std::make_shared<const KivoComms::Blobs::NapiTableData>(napiTable());
}

QByteArray ParameterSet_ParameterInterface::napiTableBytes() const
{
    return {};
}

bool ParameterSet_ParameterInterface::supportsNAPI(KivoComms::Blobs::NapiData) const
{
    return false;
}

bool ParameterSet_ParameterInterface::supportsMinimumNAPI(KivoComms::Blobs::NapiName, uint8_t) const
{
    return false;
}

bool ParameterSet_ParameterInterface::hasMetaParameterForVirtualBaseId(uint32_t) const
{
    return false;
}

bool ParameterSet_ParameterInterface::hasMetaParameterForBaseId(uint32_t) const
{
    return false;
}

bool ParameterSet_ParameterInterface::supportsNapi13() const
{
    return false;
}

bool ParameterSet_ParameterInterface::hasMetaProfile868257AtPrefix3() const
{
    return false;
}

bool ParameterSet_ParameterInterface::hasMetaProfile417990AtPrefix79To86() const
{
    return false;
}

bool ParameterSet_ParameterInterface::isMigrating() const
{
    return false;
}

void ParameterSet_ParameterInterface::setMigrating() {}

void ParameterSet_ParameterInterface::clearMigrating() {}

const std::vector<KivoComms::Blobs::NapiVector>& ParameterSet_ParameterInterface::napiVectors() const
{
    // Returned by reference, so the empty answer has to be a member that outlives the call, not a
    // temporary.
    return m_noNapiVectors;
}

bool ParameterSet_ParameterInterface::anyParameterModified(const std::vector<PId>&) const
{
    return false;
}

void ParameterSet_ParameterInterface::removeParameter(const std::shared_ptr<Parameter>&) {}

bool ParameterSet_ParameterInterface::isPopulated() const
{
    return false;
}

std::shared_ptr<Parameter_Enum> ParameterSet_ParameterInterface::functionEnumParameter(uint8_t) const
{
    return nullptr;
}

void ParameterSet_ParameterInterface::removeAndForget(const std::shared_ptr<Parameter>&) {}

uint32_t ParameterSet_ParameterInterface::modeDependentDefault(PId, uint32_t raw, std::optional<uint8_t>) const
{
    // Without an override there is no mode-specific default to apply, so the word passes through
    // unchanged.
    return raw;
}

int32_t ParameterSet_ParameterInterface::minimumFor(const Parameter&, ScalarValue&) const
{
    // The out value is left untouched here, so a caller has to check for result 2 before reading
    // it. The same holds for maximumFor.
    return 6;
}

int32_t ParameterSet_ParameterInterface::maximumFor(const Parameter&, ScalarValue&) const
{
    return 6;
}

UserProfileTable_ParameterInterface* ParameterSet_ParameterInterface::userProfileTable() const
{
    return nullptr;
}

void ParameterSet_ParameterInterface::reattachNavigationParameters() {}

const std::vector<std::shared_ptr<Parameter>>& ParameterSet_ParameterInterface::parameterList() const
{
    // One constant empty list shared by every instance; being static, it stays valid after the
    // return.
    static const std::vector<std::shared_ptr<Parameter>> none;
    return none;
}

// NAPI 8 decides first and NAPI 11 only refines the answer. NAPI 8 at version 3 with NAPI 11 at
// version 2 gives 1; NAPI 11 at version 3 without a new enough NAPI 8 still gives 0.
int ParameterSet_ParameterInterface::navigationGeneration() const
{
    // NAPI 8 (the joystick) and 11 (the seating module) from version 3 on.
    constexpr uint8_t firstNewVersion = 3;
    const auto hasNewVersion = [](const KivoComms::Blobs::NapiTableData& table, uint32_t name) {
        const std::vector<uint8_t> versions = Napis::napiVersions(table, KivoComms::Blobs::NapiName(name));
        // Only the last version is tested, which relies on napiVersions listing the highest one
        // last. The empty check must come first, because back() on an empty vector is undefined.
        return !versions.empty() && versions.back() >= firstNewVersion;
    };
    std::lock_guard<std::recursive_mutex> locker(mutex());
    // Both checks read this one copy, so they cannot see two different states of the table. The
    // mutex is recursive, so an override of napiTable may lock it again on this thread.
    const KivoComms::Blobs::NapiTableData table = napiTable();
    if (!hasNewVersion(table, 8))
        return 0;
    return hasNewVersion(table, 11) ? 2 : 1;
}

SelectionTreeCache::Key ParameterSet_ParameterInterface::selectionTreeKey() const
{
    // Two inputs make up the key: the generation held by the cache and the bytes of the NAPI
    // table. A change in either gives a different key, so a tree stored under the old one no
    // longer matches.
    return {m_selectionTrees.generation(), napiTableBytes()};
}

const VirtualIOSelectionNode& ParameterSet_ParameterInterface::getFullVOSNTreeForParamSet() const
{
    using Kind = SelectionTreeCache::Kind;
    // The key is taken once, before the lookup, and used again for the store, so a newly built
    // tree is filed under the state that was looked up. The returned reference points into the
    // cache and is not owned by the caller.
    const SelectionTreeCache::Key key = selectionTreeKey();
    if (const VirtualIOSelectionNode* cached = m_selectionTrees.tree(Kind::Full, key))
        return *cached;
    return *m_selectionTrees.store(Kind::Full, key, OutputSelectionTrees::buildFull(*this, KivoQDX::instance()));
}

const VirtualIOSelectionNode& ParameterSet_ParameterInterface::getEventVOSNTreeForParamSet() const
{
    using Kind = SelectionTreeCache::Kind;
    const SelectionTreeCache::Key key = selectionTreeKey();
    if (const VirtualIOSelectionNode* cached = m_selectionTrees.tree(Kind::Event, key))
        return *cached;
    // Fetched only after a miss in the event slot. This call does its own lookup, so the full tree
    // is built at most once for the event and falling-edge trees while the key stays the same. The
    // reference is used at once and not kept, because it points into the cache.
    const VirtualIOSelectionNode& full = getFullVOSNTreeForParamSet();
    return *m_selectionTrees.store(Kind::Event, key, OutputSelectionTrees::buildEvent(full, KivoQDX::instance()));
}

const VirtualIOSelectionNode& ParameterSet_ParameterInterface::getFallingEdgeEventVOSNTreeForParamSet() const
{
    using Kind = SelectionTreeCache::Kind;
    // Same pattern as the event tree but in a slot of its own, so both derived trees can be cached
    // side by side under one key.
    const SelectionTreeCache::Key key = selectionTreeKey();
    if (const VirtualIOSelectionNode* cached = m_selectionTrees.tree(Kind::FallingEdgeEvent, key))
        return *cached;
    const VirtualIOSelectionNode& full = getFullVOSNTreeForParamSet();
    return *m_selectionTrees.store(Kind::FallingEdgeEvent, key,
                                   OutputSelectionTrees::buildFallingEdgeEvent(full, KivoQDX::instance()));
}

const VirtualIOSelectionNode& ParameterSet_ParameterInterface::outputSelectionTree(bool useFullTree, bool byBaseId,
                                                                                  uint32_t parameterBaseId) const
{
    if (useFullTree)
        return getFullVOSNTreeForParamSet();
    // Four slots of a switch input take the falling-edge tree while the
    // channel's stop-driving-and-seating pattern is on.
    const bool fallingEdge = parameterBaseId == 100069 || parameterBaseId == 100070 || parameterBaseId == 100072
                             || parameterBaseId == 100073;
    // Both conditions are needed: 100070 with byBaseId takes the falling-edge tree, while 100070
    // without it, or 100071 with it, falls through to the event tree. useFullTree has already won
    // over both.
    if (byBaseId && fallingEdge)
        return getFallingEdgeEventVOSNTreeForParamSet();
    return getEventVOSNTreeForParamSet();
}

bool channelOfTypeUsesPrefix(const ParameterSet_ParameterInterface& set, KivoComms::Blobs::NapiName napiName,
                             uint8_t prefix)
{
    // Held for the whole walk, since the store's lists are guarded by this mutex. A caller on the
    // same thread may already hold it.
    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    for (const std::shared_ptr<Store::Napi>& napi : set.store().napis) {
        // Only the name is compared, and the loop goes on after an entry without a hit, so every
        // entry of that name is searched, whatever its version.
        if (!napi || napi->napi.name != napiName)
            continue;
        for (const std::shared_ptr<Store::MetaParameter>& meta : napi->metaParameters) {
            if (!meta || !meta->definition().profiled)
                continue;
            for (const std::weak_ptr<Parameter>& instance : meta->instances) {
                // Instances are weak pointers: a destroyed parameter locks to null and does not
                // count as using the prefix. The locked pointer keeps a live one in existence
                // while its PId is read.
                const std::shared_ptr<Parameter> parameter = instance.lock();
                if (parameter && parameter->pid().prefix() == prefix)
                    return true;
            }
        }
    }
    return false;
}

bool positionChannelUsesPrefix(const ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    return channelOfTypeUsesPrefix(set, KivoComms::Blobs::NapiName(15), prefix);
}

} // namespace Kivo

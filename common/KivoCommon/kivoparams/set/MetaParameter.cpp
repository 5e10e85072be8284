#include "KivoCommon/kivoparams/set/MetaParameter.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/items/EnumItemFilters.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MetaDataNotFoundException.h"
#include "KivoCommon/kivoparams/set/MetaDataSource.h"
#include "KivoCommon/kivoparams/set/MetaDataStore.h"
#include "KivoCommon/kivoparams/values/FailFast.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace Kivo::Store {

namespace {

std::shared_ptr<MetaParameter> forId(MetaDataStore& store, int32_t id, bool isVirtual)
{
    const PId key(uint32_t(id), 0, isVirtual);
    if (std::shared_ptr<MetaParameter> known = store.findMetaParameter(key))
        return known;
    std::shared_ptr<const ParameterDefinition> definition = isVirtual
                                                                ? store.source().sharedDerivedDefinition(uint32_t(id))
                                                                : store.source().sharedStoredDefinition(uint32_t(id));
    if (!definition)
        throw MetaDataNotFoundException(id, isVirtual);
    auto made = std::make_shared<MetaParameter>(&store, std::move(definition));
    store.appendMetaParameter(made);
    return made;
}

// One item list per definition for every set: the views' values and the
// enum filter steps key on a list's identity, so the sets of one metadata
// (a document and its clones) share theirs instead of copying them anew.
// A definition whose items differ (another metadata source) gets its own.
// Any thread: the lists are immutable, the table has its own lock.
std::shared_ptr<const EnumItems> sharedDefinitionItems(const ParameterDefinition& definition)
{
    struct Lists
    {
        std::mutex mutex;
        std::unordered_map<uint64_t, std::weak_ptr<const EnumItems>> byId;
    };
    static Lists lists;
    const uint64_t key = uint64_t(definition.isVirtual ? definition.virtualBaseId : definition.id)
                         | uint64_t(definition.isVirtual) << 32;
    const std::lock_guard<std::mutex> lock(lists.mutex);
    std::weak_ptr<const EnumItems>& slot = lists.byId[key];
    std::shared_ptr<const EnumItems> items = slot.lock();
    if (!items || !identicalItems(*items, definition.enumItems)) {
        items = std::make_shared<const EnumItems>(definition.enumItems);
        slot = items;
    }
    return items;
}

} // namespace

MetaParameter::MetaParameter()
{
    // The record of no metadata, on any thread: one empty definition for all.
    static const std::shared_ptr<const ParameterDefinition> empty = std::make_shared<const ParameterDefinition>();
    m_definition = empty;
}

MetaParameter::MetaParameter(MetaDataStore* owner, ParameterDefinition definitionRecord)
    : store(owner)
    , m_ownDefinition(std::make_shared<ParameterDefinition>(std::move(definitionRecord)))
{
    m_definition = m_ownDefinition;
}

MetaParameter::MetaParameter(MetaDataStore* owner, std::shared_ptr<const ParameterDefinition> definitionRecord)
    : store(owner)
    , m_definition(std::move(definitionRecord))
{
    notNull(m_definition, "MetaParameter: definition");
}

ParameterDefinition& MetaParameter::editDefinition()
{
    if (!m_ownDefinition) {
        m_ownDefinition = std::make_shared<ParameterDefinition>(*m_definition);
        m_definition = m_ownDefinition;
    }
    return *m_ownDefinition;
}

std::shared_ptr<MetaParameter> MetaParameter::forBaseId(MetaDataStore& store, int32_t baseId)
{
    return forId(store, baseId, false);
}

std::shared_ptr<MetaParameter> MetaParameter::forVirtualBaseId(MetaDataStore& store, int32_t virtualBaseId)
{
    return forId(store, virtualBaseId, true);
}

std::shared_ptr<const EnumItems> MetaParameter::sharedEnumItems() const
{
    // Records without items (the default one, used on any thread) share one empty list.
    static const std::shared_ptr<const EnumItems> none = std::make_shared<const EnumItems>();
    const ParameterDefinition& current = definition();
    if (current.enumItems.empty())
        return none;
    // A shared definition never changes; one the record edits may have.
    if (!m_sharedEnumItems || (m_ownDefinition && !identicalItems(*m_sharedEnumItems, current.enumItems)))
        m_sharedEnumItems = sharedDefinitionItems(current);
    return m_sharedEnumItems;
}

std::shared_ptr<MetaParameter> MetaParameter::fromDefinition(const ParameterDefinition& definitionRecord)
{
    return std::make_shared<MetaParameter>(nullptr, definitionRecord);
}

std::shared_ptr<MetaParameter> MetaParameter::findMetaParameter(PId pid) const
{
    return Store::findMetaParameter(store, pid);
}

void MetaParameter::removeInstance(const std::weak_ptr<Parameter>& parameter)
{
    const auto same = [&parameter](const std::weak_ptr<Parameter>& entry) {
        return !entry.owner_before(parameter) && !parameter.owner_before(entry);
    };
    const auto it = std::find_if(instances.begin(), instances.end(), same);
    if (it == instances.end())
        return;
    if (const std::shared_ptr<Parameter> alive = parameter.lock())
        alive->removeFromParameterSet(shared_from_this());
    // Leaving the set may have edited the list.
    const auto again = std::find_if(instances.begin(), instances.end(), same);
    if (again != instances.end())
        instances.erase(again);
}

void MetaParameter::removeNapi(const Napi* napi)
{
    // The caller is alive, so its entry still locks.
    napis.erase(std::remove_if(napis.begin(), napis.end(),
                               [napi](const std::weak_ptr<Napi>& entry) { return entry.lock().get() == napi; }),
                napis.end());
    if (!napis.empty())
        return;
    const std::shared_ptr<MetaParameter> self = shared_from_this();
    if (store)
        store->eraseMetaParameter(this);
    remove_all();
}

void MetaParameter::remove_all()
{
    qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::Store::MetaParameter::remove_all", 482) << id()
                                       << virtualBaseId();
    const InstanceList current = instances;
    for (const std::weak_ptr<Parameter>& entry : current) {
        if (const std::shared_ptr<Parameter> alive = entry.lock())
            alive->removeFromParameterSet(shared_from_this());
    }
    instances.clear();
}

} // namespace Kivo::Store

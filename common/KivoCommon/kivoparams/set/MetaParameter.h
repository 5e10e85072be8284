#pragma once

#include "KivoCommon/kivoparams/items/EnumItemSteps.h"
#include "KivoCommon/kivoparams/set/InstanceList.h"
#include "KivoCommon/kivoparams/values/PId.h"
#include "KivoCommon/qdx/ParameterDefinition.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kivo {
class Parameter;
}

namespace Kivo::Store {

class MetaDataStore;
class Napi;

// The shared definition record of one parameter id inside a parameter set's
// metadata store: the definition, which NAPIs require it, which other
// definitions it relates to and the parameters built on it. Links upwards and
// to parameters are weak: the store's lists keep the records alive.
//
// Thread affinity: that of its parameter set; read and changed under the
// set's recursive mutex.
class MetaParameter : public std::enable_shared_from_this<MetaParameter>
{
public:
    MetaParameter();
    MetaParameter(MetaDataStore* owner, ParameterDefinition definition);
    // Over a definition that other records may share (the source's own).
    MetaParameter(MetaDataStore* owner, std::shared_ptr<const ParameterDefinition> definition);

    // The store's record of the stored id, else a new one from the source's
    // stored definition; MetaDataNotFoundException when there is none.
    static std::shared_ptr<MetaParameter> forBaseId(MetaDataStore& store, int32_t baseId);
    // The same for a derived definition by its virtual base id.
    static std::shared_ptr<MetaParameter> forVirtualBaseId(MetaDataStore& store, int32_t virtualBaseId);
    // An unowned record holding a copy of the definition.
    static std::shared_ptr<MetaParameter> fromDefinition(const ParameterDefinition& definition);

    MetaDataStore* store = nullptr; // null for an unowned record
    std::vector<std::weak_ptr<Napi>> napis;
    std::vector<std::weak_ptr<MetaParameter>> related;
    InstanceList instances;

    const ParameterDefinition& definition() const { return *m_definition; }
    // The definition to change: the record's own copy from then on, so the
    // other records sharing the source's definition keep theirs.
    ParameterDefinition& editDefinition();

    uint32_t id() const { return m_definition->id; }
    uint32_t virtualBaseId() const { return m_definition->virtualBaseId; }
    bool isVirtual() const { return m_definition->isVirtual; }
    // The base id a parameter of this definition carries.
    uint32_t baseId() const { return isVirtual() ? virtualBaseId() : id(); }
    // The record that stands for "no metadata".
    bool isEmpty() const { return id() == 0 && virtualBaseId() == 0; }
    // A virtual id by the virtual base id, a stored id by the id; the prefix
    // and the definition's own flag are not consulted.
    bool matches(PId pid) const { return (pid.isVirtual() ? virtualBaseId() : id()) == pid.baseId(); }
    // findMetaParameter on the record's own store; null for an unowned record.
    std::shared_ptr<MetaParameter> findMetaParameter(PId pid) const;

    void addInstance(const std::shared_ptr<Parameter>& parameter) { instances.push_back(parameter); }
    // Drops the parameter, and any instance that no longer exists.
    void removeInstance(const Parameter* parameter) { Kivo::removeInstance(instances, parameter); }
    // The parameter, still alive, is asked to leave its set with this record
    // first; then its entry goes.
    void removeInstance(const std::weak_ptr<Parameter>& parameter);

    // Cascade: the NAPI no longer requires this record; with no NAPI left the
    // record leaves the store and its parameters leave their set.
    void removeNapi(const Napi* napi);
    void remove_all();

    // The definition's enum items as one immutable list that every enum
    // parameter of the record shares; made again when the definition's items
    // were changed since.
    std::shared_ptr<const EnumItems> sharedEnumItems() const;
    // The filter steps of the record's enum parameters that have no items
    // hook: their inputs are the definition's, so one parameter's result
    // serves the others.
    EnumItemSteps& definitionItemSteps() const { return m_definitionItemSteps; }

private:
    // Immutable while shared; m_ownDefinition is set once the record edits it.
    std::shared_ptr<const ParameterDefinition> m_definition;
    std::shared_ptr<ParameterDefinition> m_ownDefinition;
    mutable std::shared_ptr<const EnumItems> m_sharedEnumItems;
    mutable EnumItemSteps m_definitionItemSteps;
};

} // namespace Kivo::Store

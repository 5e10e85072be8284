// The parameter set's lookups, NAPI queries and its link to the system.
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <mutex>

#include <algorithm>

namespace Kivo {

namespace {

std::vector<std::shared_ptr<Parameter>> liveInstances(const std::shared_ptr<Store::MetaParameter>& meta)
{
    std::vector<std::shared_ptr<Parameter>> alive;
    if (!meta)
        return alive;
    for (const std::weak_ptr<Parameter>& instance : meta->instances) {
        if (std::shared_ptr<Parameter> parameter = instance.lock())
            alive.push_back(std::move(parameter));
    }
    return alive;
}

} // namespace

std::vector<std::shared_ptr<Parameter>> ParameterSet::parametersForBaseId(uint32_t baseId) const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    return liveInstances(store().findMetaParameter(PId(baseId, 0, false)));
}

std::vector<std::shared_ptr<Parameter>> ParameterSet::parametersForVirtualBaseId(uint32_t virtualBaseId) const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    return liveInstances(store().findMetaParameter(PId(virtualBaseId, 0, true)));
}

std::vector<std::shared_ptr<Parameter>> ParameterSet::parametersOfType(int32_t dataType) const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    std::vector<std::shared_ptr<Parameter>> found;
    for (const std::shared_ptr<Store::MetaParameter>& meta : store().metaParameters) {
        if (meta && int32_t(meta->definition().dataType) == dataType) {
            std::vector<std::shared_ptr<Parameter>> alive = liveInstances(meta);
            found.insert(found.end(), alive.begin(), alive.end());
        }
    }
    return found;
}

std::shared_ptr<Parameter_Enum> ParameterSet::functionEnumParameter(uint8_t prefix) const
{
    return std::dynamic_pointer_cast<Parameter_Enum>(findParameter(PId(2008, prefix, false)));
}

bool ParameterSet::hasMetaParameterForBaseId(uint32_t baseId) const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    return store().findMetaParameter(PId(baseId, 0, false)) != nullptr;
}

bool ParameterSet::hasMetaParameterForVirtualBaseId(uint32_t virtualBaseId) const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    return store().findMetaParameter(PId(virtualBaseId, 0, true)) != nullptr;
}

bool ParameterSet::hasMetaProfile868257AtPrefix3() const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    return std::any_of(m_parameters.begin(), m_parameters.end(), [](const std::shared_ptr<Parameter>& p) {
        return p && p->metaProfile() && p->metaProfile()->profileId == 868257 && p->pid().prefix() == 3;
    });
}

bool ParameterSet::hasMetaProfile417990AtPrefix79To86() const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    return std::any_of(m_parameters.begin(), m_parameters.end(), [](const std::shared_ptr<Parameter>& p) {
        return p && p->metaProfile() && p->metaProfile()->profileId == 417990 && p->pid().prefix() >= 79
               && p->pid().prefix() <= 86;
    });
}

bool ParameterSet::anyParameterModified(const std::vector<PId>& ids) const
{
    return std::any_of(ids.begin(), ids.end(), [this](PId id) {
        const std::shared_ptr<Parameter> parameter = findParameter(id);
        return parameter && parameter->isDirty();
    });
}

QString ParameterSet::systemName() const
{
    for (const uint32_t id : {0x800001u, 0x3FF080u}) {
        if (const std::shared_ptr<Parameter> blob = findParameter(PId(id, 1, false)))
            return QString::fromUtf8(blob->blobValue());
    }
    return QString();
}

std::optional<PId> ParameterSet::napiTableParameterId() const
{
    if (findParameter(PId(0x800001, 1, false)))
        return PId(0x800006, 1, false);
    if (findParameter(PId(0x3FF080, 1, false)))
        return PId(0x3FF082, 1, false);
    return std::nullopt;
}

LockedAccess<Store::MetaDataStore> ParameterSet::lockedStore()
{
    return LockedAccess<Store::MetaDataStore>(mutex(), &store());
}

KivoComms::Blobs::NapiTableData ParameterSet::napiTable() const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    return store().table ? store().table->toNapiTableData() : KivoComms::Blobs::NapiTableData();
}

std::shared_ptr<const KivoComms::Blobs::NapiTableData> ParameterSet::napiTableSnapshot() const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    if (m_tableHolds > 0 && m_fillingTable)
        return m_fillingTable;
    auto snapshot = std::make_shared<const KivoComms::Blobs::NapiTableData>(napiTable());
    if (m_tableHolds > 0)
        m_fillingTable = snapshot;
    return snapshot;
}

ParameterSet::TableHold::TableHold(ParameterSet& set)
    : m_set(set)
{
    std::lock_guard<std::recursive_mutex> locker(m_set.mutex());
    if (m_set.m_tableHolds++ == 0)
        m_set.m_fillingTable.reset();
}

ParameterSet::TableHold::~TableHold()
{
    std::lock_guard<std::recursive_mutex> locker(m_set.mutex());
    if (--m_set.m_tableHolds == 0)
        m_set.m_fillingTable.reset();
}

QByteArray ParameterSet::napiTableBytes() const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    return store().table ? store().table->toNapiTableData().encode() : QByteArray();
}

std::vector<uint8_t> ParameterSet::napiVersions(KivoComms::Blobs::NapiName name) const
{
    return Napis::napiVersions(napiTable(), name);
}

bool ParameterSet::supportsNAPI(KivoComms::Blobs::NapiData napi) const
{
    return Napis::anyNapiMatches(*napiTableSnapshot(), [napi](const KivoComms::Blobs::NapiData& n) { return n == napi; });
}

bool ParameterSet::supportsNAPI(KivoComms::Blobs::NapiName name) const
{
    // During a fill every question reads the one table copy the fill holds.
    return Napis::anyNapiMatches(*napiTableSnapshot(),
                                 [name](const KivoComms::Blobs::NapiData& n) { return n.name == name; });
}

bool ParameterSet::supportsMinimumNAPI(KivoComms::Blobs::NapiName name, uint8_t version) const
{
    return Napis::anyNapiMatches(*napiTableSnapshot(), [name, version](const KivoComms::Blobs::NapiData& n) {
        return n.name == name && n.version >= version;
    });
}

bool ParameterSet::supportsNapi13() const
{
    return supportsNAPI(KivoComms::Blobs::NapiName(13));
}

void ParameterSet::refreshNapiVectors()
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    m_napiVectors.clear();
    if (!store().table)
        return;
    for (const std::shared_ptr<Store::NapiVector>& vector : store().table->vectors)
        m_napiVectors.push_back(vector ? vector->toNapiVector() : KivoComms::Blobs::NapiVector());
}

Validity ParameterSet::validityInValidationSystem(Parameter& parameter)
{
    if (parameter.parameterSet().get() != this)
        return Validity::NotFound;
    return parameter.validate(nullptr);
}

bool ParameterSet::allParametersValid()
{
    bool valid = true;
    const Parameters all = m_parameters;
    for (const std::shared_ptr<Parameter>& parameter : all) {
        // Every parameter is judged, also after the first failure.
        if (parameter && validityInValidationSystem(*parameter) != Validity::Valid)
            valid = false;
    }
    return valid;
}

bool ParameterSet::isValidForSystem(std::weak_ptr<ParameterSetOwner> system)
{
    m_validationSystem = std::move(system);
    const bool valid = allParametersValid();
    m_validationSystem = m_ownerSystem;
    allParametersValid(); // each parameter's validity is its own system's again
    return valid;
}

void ParameterSet::setSystem(std::weak_ptr<ParameterSetOwner> owner)
{
    m_ownerSystem = owner;
    m_validationSystem = std::move(owner);
    const Parameters all = m_parameters;
    for (const std::shared_ptr<Parameter>& parameter : all) {
        if (!parameter)
            continue;
        const ParameterProperties properties = parameter->properties();
        if (properties.empty())
            continue;
        parameter->emitDataChanged(properties);
        parameter->validate(nullptr);
    }
}

std::optional<bool> ParameterSet::findModule(uint16_t hardwareVariant, uint8_t moduleKey,
                                             const VersionList* version) const
{
    const std::shared_ptr<ParameterSetOwner> owner = m_ownerSystem.lock();
    if (!owner)
        return std::nullopt;
    const std::optional<std::vector<ParameterSetOwner::NodeFacts>> nodes = owner->nodes();
    if (!nodes || nodes->empty())
        return std::nullopt;
    const auto major = [](const VersionList& v) { return v.empty() ? 0 : v.front(); };
    return std::any_of(nodes->begin(), nodes->end(), [&](const ParameterSetOwner::NodeFacts& node) {
        return node.hardwareVariant == hardwareVariant && node.moduleKey == moduleKey
               && (!version || major(*version) == major(node.hardwareVersion));
    });
}

std::optional<bool> ParameterSet::hasModule(uint16_t hardwareVariant, uint8_t moduleKey) const
{
    return findModule(hardwareVariant, moduleKey, nullptr);
}

std::optional<bool> ParameterSet::hasModuleWithHardwareMajor(uint16_t hardwareVariant, uint8_t moduleKey,
                                                             const VersionList& version) const
{
    return findModule(hardwareVariant, moduleKey, &version);
}

} // namespace Kivo

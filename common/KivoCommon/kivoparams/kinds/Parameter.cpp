// The parameter base: identity and static properties, the value flow (set,
// apply, written value, dirty state), validation, visibility and leaving the
// set. The property cache and its signals are in ParameterPropertyCache.cpp,
// display conversion and orderings in ParameterConversions.cpp.
#include "KivoCommon/kivoparams/kinds/Parameter.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/items/ApplicabilityRules.h"
#include "KivoCommon/kivoparams/set/MetaDataStore.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <cmath>

namespace Kivo {

namespace {

using Role = ParameterPropertyRole;

// QByteArray's own comparison treats a null and an empty array as equal. The null test keeps "no
// blob" apart from "a blob of no bytes".
bool blobsDiffer(const QByteArray& a, const QByteArray& b)
{
    return a.isNull() != b.isNull() || a != b;
}

// Keeps the update depth right also when a hook throws (FailFast).
class DepthGuard
{
public:
    explicit DepthGuard(int32_t& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~DepthGuard() { --m_depth; }
    // A copy would lower the same counter a second time when it is destroyed, so copying is ruled
    // out.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int32_t& m_depth;
};

// Parameters whose visibility is decided by the set, not at finalisation.
bool keepsVisibilityAtFinalise(uint32_t baseId)
{
    return baseId == 0x800035 || baseId == 1003 || baseId == 100076 || baseId == 100077;
}

} // namespace

// A null argument is swapped for the default record here, and setMetaParameter ignores null, so
// the other methods use m_metaParameter without testing it.
Parameter::Parameter(std::shared_ptr<Store::MetaParameter> metaParameter)
    : m_metaParameter(metaParameter ? std::move(metaParameter) : Store::defaultMetaParameter())
{
}

Parameter::~Parameter() = default;

void Parameter::increment() {}

void Parameter::decrement() {}

void Parameter::doUpdateHook(Parameter*, const ParameterPropertyRoles*) {}

Parameter::ScalarData Parameter::doSetWordValueHook(const QVariant&)
{
    return {};
}

Parameter::BlobData Parameter::doSetBlobValueHook(const QVariant&)
{
    return {};
}

void Parameter::doUpdateBlobValueHook(BlobData&, Parameter*, const ParameterPropertyRoles*) {}

void Parameter::doUpdateWordValueHook(ScalarData&, Parameter*, const ParameterPropertyRoles*) {}

void Parameter::doFinaliseHook() {}

void Parameter::doValueChangedHook() {}

bool Parameter::isKnownValue(uint32_t) const
{
    return true;
}

QString Parameter::displayValue() const
{
    return property(Role::DisplayValue).toString();
}

QString Parameter::name() const
{
    return metaData().name;
}

Validity Parameter::doValidate(const ParameterSet_ParameterInterface*) const
{
    return Validity::Valid;
}

// --- identity and static properties -------------------------------------

bool Parameter::setPId(uint32_t baseId, uint8_t prefix, bool withProperties)
{
    if (m_metaParameter->isEmpty())
        return false;
    // The id must be in place before the static properties are worked out, because the constraint
    // ids and the access level are derived from it.
    m_pid = PId(baseId, prefix, m_metaParameter->isVirtual());
    return updateStaticProperties(withProperties);
}

// Goes through setPId with the record's own base id, so the constraint ids are worked out again
// for the new prefix.
bool Parameter::setPrefix(uint8_t prefix)
{
    return setPId(m_metaParameter->baseId(), prefix);
}

bool Parameter::updateStaticProperties(bool withProperties)
{
    const ParameterDefinition& definition = metaData();
    const auto resolveConstraint = [this](uint32_t baseId, uint32_t& member) {
        if (baseId == 0)
            return;
        const bool isVirtual = KivoQDX::instance().isDerivedParameter(baseId);
        const std::shared_ptr<Store::MetaParameter> found =
            Store::findMetaParameter(*m_metaParameter, PId(baseId, 0, isVirtual));
        if (found) {
            // A profiled constraint is taken at this parameter's own channel, any other at prefix
            // 1. For a parameter at prefix 3 the full id is thus built with 3 or with 1.
            const uint8_t prefix = found->definition().profiled ? m_pid.prefix() : 1;
            member = PId::fullId(baseId, prefix);
            return;
        }
        // A constraint whose definition is not found is dropped, not treated as a failure: the id
        // becomes 0 and the update goes on.
        member = 0;
        if (logKivoCommon().isDebugEnabled())
            qCDebug(logKivoCommon()).noquote()
                << kivoTag("Kivo::Parameter::updateStaticProperties::<lambda_1>::operator ()", 331)
                << "parameter missing relative constraint of base id" << baseId;
    };
    resolveConstraint(definition.constraintMin, m_constraintMin);
    resolveConstraint(definition.constraintMax, m_constraintMax);

    // The fewest decimals (at most 8) that show a whole number of steps.
    const double stepSize = definition.scaler * definition.resolution;
    int32_t decimals = 0;
    // For a step of 0.25 the scaled values are 0.25, 2.5 and 25, so the loop stops at 2 decimals.
    // A step such as one third never comes close to a whole number and ends at 8.
    while (decimals < 8) {
        const double scaled = std::pow(10.0, decimals) * stepSize;
        // The tolerance absorbs the rounding error of the double product; an exact comparison
        // could miss a whole step and add decimals.
        if (std::fabs(double(std::llround(scaled)) - scaled) < 1e-10)
            break;
        ++decimals;
    }
    m_decimals = decimals;

    // The constraint ids and decimals above are kept even when properties are deferred; only the
    // property work below is skipped.
    if (m_propertiesDeferred)
        return true;
    // Read-only and visibility start again from these plain values. validate and updateVisibility
    // may change them later, once the value and the set are known.
    setReadOnly(false);
    setVisible(true);
    setAccessLevel(int(definition.editableAccessLevel));
    m_properties.set(Role::VisibleAccessLevel, int(visibleAccessLevel()));
    m_properties.set(Role::AdvancedParameterID, uint(definition.advancedParamID));
    if (!withProperties)
        return true;
    for (const auto& [role, value] : properties())
        m_properties.set(role, value);
    return true;
}

// The order matters: the hooks settle the value first, then visibility and the properties are
// worked out from it, and validation comes last so that it judges the final value.
Validity Parameter::finalise(bool filling)
{
    // The rule is picked by id and display type, so setPId must have run before. updateVisibility
    // uses the stored rule from then on.
    m_applicabilityHook = applicabilityRuleFor(m_pid, metaData().displayType);
    doFinaliseHook();
    const ParameterPropertyRoles none;
    {
        // While the set is being filled nothing reads the properties between
        // this update and the refresh below, which computes them all.
        const bool wasDeferred = m_propertiesDeferred;
        // The "or" keeps a deferral that was already on, and the old state is put back after the
        // update instead of plain false.
        m_propertiesDeferred = wasDeferred || filling;
        update(nullptr, &none);
        m_propertiesDeferred = wasDeferred;
    }
    if (!keepsVisibilityAtFinalise(m_pid.baseId()))
        updateVisibility();
    refreshProperties();
    // Null makes evaluateValidity fall back to the parameter's own set.
    return validate(nullptr);
}

void Parameter::update(Parameter* changed, const ParameterPropertyRoles* roles)
{
    // Counts nested calls: if a hook or a receiver of the changes leads back into update, the
    // depth reads 2 during the inner call and returns to 0 after the outer one.
    DepthGuard depth(m_updateDepth);
    doUpdateHook(changed, roles);
    ChangeFlags flags;
    // The value hook is chosen by data type here, while setValue chooses by display type. A new
    // kind has to fit both. Unlike setValue, this path does not call doValueChangedHook when the
    // value changes.
    if (metaData().dataType == Enums::DataType_Blob) {
        BlobData data;
        doUpdateBlobValueHook(data, changed, roles);
        flags = applyData(data);
    } else {
        ScalarData data;
        doUpdateWordValueHook(data, changed, roles);
        flags = applyData(data);
    }
    emitChanges(flags);
}

// The node is looked up by uid on each call, so this method relies on no stored node pointer.
TreeNodeSource* Parameter::treeNodeSource() const
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return nullptr;
    const std::shared_ptr<TreeSource> tree = set->treeSource();
    return tree ? tree->nodeByUid(m_treeUid) : nullptr;
}

// --- values --------------------------------------------------------------

template<typename T, typename Differ>
Parameter::ChangeFlags Parameter::applyRecord(const ParameterInternalData<T>& data, T& value, T& writtenValue,
                                              Differ differ)
{
    ChangeFlags flags;
    // An unvalidated record means the kind declined: value, written value, validity and override
    // all stay, and no flag is raised.
    if (data.validity == Validity::Unvalidated)
        return flags;
    // Must be read before the values are overwritten, otherwise the comparison at the end would
    // set the new state against itself.
    const bool wasDirty = isDirty();
    {
        const std::lock_guard<std::mutex> lock(m_valueMutex);
        // A null field means "leave this one alone", so a record can change the value, the written
        // value or both. It also means that a record cannot clear a value; clearWrittenValue
        // assigns the null directly for that reason.
        if (!data.value.isNull() && differ(data.value, value)) {
            value = data.value;
            flags.value = true;
        }
        // A new written value has no flag of its own and shows only through the dirty flag. With
        // value 5, written 3 and no override, a record with written 5 turns dirty from true to
        // false while flags.value stays false.
        if (!data.writtenValue.isNull() && differ(data.writtenValue, writtenValue))
            writtenValue = data.writtenValue;
    }
    if (data.validity != m_validity) {
        m_validity = data.validity;
        flags.validity = true;
    }
    // Taken from each applied record, so an earlier override does not outlive the next one. It has
    // to be set before isDirty is asked again.
    m_dirtyOverride = data.dirtyOverride;
    flags.dirty = isDirty() != wasDirty;
    return flags;
}

Parameter::ChangeFlags Parameter::applyData(const ScalarData& data)
{
    return applyRecord(data, m_wordValue, m_writtenWordValue,
                       [](const ScalarValue& a, const ScalarValue& b) { return a != b; });
}

Parameter::ChangeFlags Parameter::applyData(const BlobData& data)
{
    // With blobsDiffer, going from no blob to an empty blob counts as a change.
    return applyRecord(data, m_blobValue, m_writtenBlobValue, &blobsDiffer);
}

void Parameter::setValue(const QVariant& value)
{
    ChangeFlags flags;
    switch (metaData().displayType) {
    case Enums::ParamDisplayType_Q15_16:
    case Enums::ParamDisplayType_Boolean:
    case Enums::ParamDisplayType_Enum:
    case Enums::ParamDisplayType_NewRuleCell:
    case Enums::ParamDisplayType_Advanced:
        flags = applyData(doSetWordValueHook(value));
        break;
    case Enums::ParamDisplayType_Blob:
        flags = applyData(doSetBlobValueHook(value));
        break;
    // Display types not listed have no value hook, so the call ends without a change or a signal.
    default:
        return;
    }
    emitChanges(flags);
    // Runs after the change is published and only for a real change, so setting the same value
    // again does not trigger the follow-up work of a kind.
    if (flags.value)
        doValueChangedHook();
}

// Turns the word into the QVariant form that setValue hands to the kind's hook: the raw bits as an
// int, or a bool. The display types left to the default branch are ignored.
void Parameter::setWordValue(ScalarValue value)
{
    switch (metaData().displayType) {
    case Enums::ParamDisplayType_Q15_16:
    case Enums::ParamDisplayType_NewRuleCell:
        setValue(QVariant(int(value.raw())));
        break;
    case Enums::ParamDisplayType_Boolean:
    case Enums::ParamDisplayType_Advanced:
        setValue(QVariant(value.toBool()));
        break;
    case Enums::ParamDisplayType_Enum:
        // The raw word read as unsigned: the same 32 bits in an int.
        setValue(QVariant(int(value.toUInt())));
        break;
    default:
        break;
    }
}

void Parameter::setBlobValue(const QByteArray& value)
{
    setValue(QVariant(value));
}

bool Parameter::setWrittenWordValue(ScalarValue value)
{
    ScalarData data;
    data.writtenValue = value;
    // Passing the current validity back means that no validity change is reported, and that an
    // unvalidated parameter makes applyRecord refuse the record. The value field is left unset, so
    // the value itself stays.
    data.validity = m_validity;
    emitWrittenStateChanges(applyData(data));
    return m_validity != Validity::Unvalidated;
}

bool Parameter::setWrittenBlobValue(const QByteArray& value)
{
    BlobData data;
    data.writtenValue = value;
    data.validity = m_validity;
    emitWrittenStateChanges(applyData(data));
    return m_validity != Validity::Unvalidated;
}

bool Parameter::setReadWordValue(ScalarValue value)
{
    setWordValue(value);
    // On a fresh parameter the written value is accepted only if the call above gave it a
    // validity. If the kind declined, the parameter is still unvalidated and this returns false.
    if (setWrittenWordValue(value))
        return true;
    qCWarning(logKivoCommon()).noquote() << "Kivo::Parameter::setReadWordValue" << m_pid.prefix() << m_pid.baseId()
                                         << "declined the value read from the chair:" << value.raw();
    return false;
}

bool Parameter::setReadBlobValue(const QByteArray& value)
{
    setBlobValue(value);
    if (setWrittenBlobValue(value))
        return true;
    qCWarning(logKivoCommon()).noquote() << "Kivo::Parameter::setReadBlobValue" << m_pid.prefix() << m_pid.baseId()
                                         << "declined the value read from the chair:" << value.size() << "bytes";
    return false;
}

void Parameter::markWritten()
{
    const bool wasDirty = isDirty();
    {
        const std::lock_guard<std::mutex> lock(m_valueMutex);
        m_writtenWordValue = m_wordValue;
        m_writtenBlobValue = m_blobValue;
    }
    // Drops any forced state, so dirty again follows the comparison, which finds both pairs equal
    // after the copies above.
    m_dirtyOverride = -1;
    ParameterProperties changes = propertiesFollowWrittenState() ? properties() : ParameterProperties();
    // Added after properties() has filled the map, so this entry replaces one the kind may have
    // put for the same role.
    if (wasDirty)
        changes[Role::Dirty] = isDirty();
    emitDataChanged(changes);
}

void Parameter::clearWrittenValue()
{
    // The value itself stays, so no new value revision: dependents that act
    // on a value change (some rewrite the rules blob) must not run for it.
    // The written display properties and the dirty flag still go out.
    ChangeFlags flags;
    const bool wasDirty = isDirty();
    {
        const std::lock_guard<std::mutex> lock(m_valueMutex);
        m_writtenBlobValue = QByteArray();
        m_writtenWordValue = ScalarValue();
    }
    // A forced dirty state is not touched here, so this flag can be raised only when no override
    // is in force. With value 5 and written 5, clearing the written value then turns dirty from
    // false to true.
    flags.dirty = isDirty() != wasDirty;
    emitWrittenStateChanges(flags);
}

// Compares both pairs whatever the data type; a pair that is null on both sides adds nothing. It
// takes no lock, so unlike the value getters it is for the owner thread.
bool Parameter::isModified() const
{
    return m_wordValue != m_writtenWordValue || blobsDiffer(m_blobValue, m_writtenBlobValue);
}

// An override of 0 forces clean and 1 forces dirty, whatever the values are. Other settings, such
// as the initial -1, leave the answer to the comparison.
bool Parameter::isDirty() const
{
    if (m_dirtyOverride == 0)
        return false;
    if (m_dirtyOverride == 1)
        return true;
    return isModified();
}

// --- validation ----------------------------------------------------------

Validity Parameter::evaluateValidity(const ParameterSet_ParameterInterface* set) const
{
    if (set)
        return doValidate(set);
    const std::shared_ptr<ParameterSet_ParameterInterface> own = parameterSet();
    // The parameter may have no set, so doValidate can receive null and each kind's override has
    // to cope with it.
    return doValidate(own.get());
}

Validity Parameter::validate(const ParameterSet_ParameterInterface* set)
{
    Validity validity = evaluateValidity(set);
    // A known value that is no longer selectable is kept and shown, but it
    // cannot be changed.
    if (validity == Validity::OutOfRange && metaData().displayType == Enums::ParamDisplayType_Enum
        && isKnownValue(m_wordValue.toUInt())) {
        setReadOnly(true);
        // Only this method eases the result; evaluateValidity still returns OutOfRange for the
        // same value.
        validity = Validity::Valid;
    }
    m_validity = validity;
    setSingleRole(Role::Valid, validity == Validity::Valid);
    return validity;
}

bool Parameter::isNotRecoverable() const
{
    return m_validationStatus.code() == Enums::ValidationStatus_NotRecoverable;
}

void Parameter::setValidationStatus(const Validation& status)
{
    ChangeFlags flags;
    if (status != m_validationStatus) {
        m_validationStatus = status;
        flags.status = true;
    }
    const Validity implied = status.validity();
    // Status and validity are compared separately because two different statuses can imply the
    // same validity. In that case only the status change is reported.
    if (implied != m_validity) {
        m_validity = implied;
        flags.validity = true;
    }
    emitChanges(flags);
}

// --- access and applicability -----------------------------------------------

uint32_t Parameter::editableAccessLevel() const
{
    return uint32_t(metaData().editableAccessLevel);
}

int32_t Parameter::visibleAccessLevel() const
{
    const ParameterDefinition& definition = metaData();
    int32_t level = definition.visibleAccessLevel;
    // The input port mode (virtual 2) takes the channel level of the
    // control input type (virtual 100036) at its prefix.
    PId key = m_pid;
    // Only the lookup key is replaced; the parameter's own id and definition stay in use for the
    // rest.
    if (key.isVirtual() && key.baseId() == 2)
        key = PId(100036, key.prefix(), true);
    if (definition.profiled) {
        const std::optional<int32_t> channelLevel = KivoQDX::instance().parameterChannelAccessLevel(key);
        // The channel can raise the level but not lower it: 4 from the definition and 6 from the
        // channel give 6, while 4 and 2 leave 4.
        if (channelLevel && *channelLevel > level)
            level = *channelLevel;
    }
    // The levels up to Dealer are merged into Any, so a caller sees either Any or a level above
    // Dealer.
    return level <= Enums::AccessLevel_Dealer ? Enums::AccessLevel_Any : level;
}

// Reads the cached role, so it can differ from editableAccessLevel once setAccessLevel has been
// given another value.
int32_t Parameter::accessLevel() const
{
    return property(Role::AccessLevel).toInt();
}

std::vector<KivoComms::Blobs::NapiData> Parameter::requiredNapis() const
{
    std::vector<KivoComms::Blobs::NapiData> napis;
    for (const std::weak_ptr<Store::Napi>& entry : m_metaParameter->napis) {
        // The entries are weak: an expired one is skipped, and a live one is held while its data
        // is copied.
        if (const std::shared_ptr<Store::Napi> napi = entry.lock())
            napis.push_back(napi->napi);
    }
    return napis;
}

void Parameter::updateVisibility()
{
    bool visible = true;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    // Without a set or a rule the parameter stays visible. The test on the hook is also needed
    // because calling an empty std::function throws.
    if (set && m_applicabilityHook)
        visible = m_applicabilityHook(*this, *set);
    setVisible(visible);
}

// --- leaving the set ------------------------------------------------------

void Parameter::unregister()
{
    const std::shared_ptr<Parameter> self = shared_from_this();
    m_metaParameter->removeInstance(self.get());
    // Unlike the definition record, the profile may be null.
    if (m_metaProfile)
        m_metaProfile->removeInstance(self.get());
}

void Parameter::removeFromParameterSet(const std::shared_ptr<Store::MetaParameter>& metaParameter)
{
    // A request that names a record the parameter no longer uses is ignored, so it cannot remove a
    // parameter that has since moved to another record.
    if (metaParameter != m_metaParameter)
        return;
    // The set owns the parameter, and removing it there may release the last other reference. This
    // pointer keeps the object alive until the record below has been replaced.
    const std::shared_ptr<Parameter> self = shared_from_this();
    if (const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet())
        set->removeAndForget(self);
    // The default record, not null, takes the place of the old one, so metaData() still works for
    // anyone who holds the parameter after it has left. The set still sees the old record during
    // the removal above.
    m_metaParameter = Store::defaultMetaParameter();
}

} // namespace Kivo

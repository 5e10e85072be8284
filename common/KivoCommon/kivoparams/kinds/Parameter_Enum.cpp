/*
 * Keeps an enum parameter's item lists, validity and shown properties in step. Each property
 * computation runs the optional hook over the full list, then the NAPI and access filters, and
 * puts a list, position or text into the change map only where it differs from the cache. Validity
 * looks the value up in the selectable list last computed, and enumDisplayText reads cached roles
 * alone, so a change elsewhere shows only after a new property computation.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/items/EnumItemFilters.h"
#include "KivoCommon/kivoparams/items/EnumItemProviders.h"
#include "KivoCommon/kivoparams/items/EnumItemsVariants.h"
#include "KivoCommon/kivoparams/kinds/ParameterDebugLine.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

#include <algorithm>
#include <optional>

namespace Kivo {

namespace {

using Role = ParameterPropertyRole;

// Enums whose items follow other parameters (and the stop-driving-and-seating
// setting): their value can lose its validity without changing, so the Valid
// role follows every property computation, not only a value hook.
bool publishesValidity(uint32_t baseId)
{
    if (baseId == 100074)
        return true;
    // An id without a provider gives an empty optional, which equals none of the providers below,
    // so the answer is false.
    const std::optional<EnumItemsProvider> provider = enumItemsProviderForBaseId(baseId);
    return provider == EnumItemsProvider::InputSelectionBasic || provider == EnumItemsProvider::InputSelection
        || provider == EnumItemsProvider::QuadrantStoredOutput;
}

const EnumItem* findValue(const EnumItems& items, uint32_t value)
{
    const auto it =
        std::find_if(items.begin(), items.end(), [value](const EnumItem& item) { return item.value == value; });
    return it == items.end() ? nullptr : &*it;
}

// The items a cached role holds, without copying them; null when the role
// is missing or holds something else.
const EnumItems* cachedItems(const QVariant& cached)
{
    // constData is untyped, so the exact type must be checked before the cast below.
    if (!cached.isValid() || cached.userType() != qMetaTypeId<EnumItems>())
        return nullptr;
    return static_cast<const EnumItems*>(cached.constData());
}

// The version index of the set's table. Every enum refresh filters by it
// and the table seldom changes, so the last table's index is kept: one per
// thread, as the sets of either thread ask. A new table gives a new index,
// so the index's identity tells the filter steps whether the table changed.
std::shared_ptr<const NapiVersionIndex> napiIndexOf(const ParameterSet_ParameterInterface& set)
{
    struct Last
    {
        std::shared_ptr<const KivoComms::Blobs::NapiTableData> table;
        std::shared_ptr<const NapiVersionIndex> index;
    };
    thread_local Last last;
    std::shared_ptr<const KivoComms::Blobs::NapiTableData> table = set.napiTableSnapshot();
    // The same copy is the same table, compared once.
    if (last.index && table == last.table)
        return last.index;
    // A new copy with equal contents keeps the old index, so filter steps that go by its identity
    // need not run again.
    if (!last.index || !last.table || !(*table == *last.table))
        last.index = std::make_shared<const NapiVersionIndex>(*table);
    // The newest copy is kept even when its contents are equal, so the next call with it passes
    // the pointer test above.
    last.table = std::move(table);
    return last.index;
}

} // namespace

// The selectable list starts as the very list in m_allItems, so a value can be looked up before
// the first property computation.
Parameter_Enum::Parameter_Enum(std::shared_ptr<Store::MetaParameter> metaParameter)
    : Parameter(std::move(metaParameter))
    , m_allItems(this->metaParameter()->sharedEnumItems())
    , m_supportedItems(std::make_shared<const EnumItems>())
    , m_selectableItems(m_allItems)
{
    EnumItem::registerMetaTypes();
}

Parameter::ScalarData Parameter_Enum::doSetWordValueHook(const QVariant& value)
{
    ScalarData data;
    if (value.userType() == QMetaType::Int) {
        applyValue(data, uint32_t(value.toInt()));
    } else if (value.userType() == ScalarValue::metaTypeId()) {
        // A null value carries nothing to set.
        const ScalarValue scalar = value.value<ScalarValue>();
        if (!scalar.isNull())
            applyValue(data, scalar.toUInt());
    }
    return data;
}

void Parameter_Enum::applyValue(ScalarData& data, uint32_t value)
{
    // The cast keeps the bits: 4294967295 is stored as -1.
    data.value = ScalarValue::fromRaw(int32_t(value));
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    data.validity = validityOf(set.get(), data.value);
}

// The order matters: from here doValidateValueHook is reached only with a set and a selectable
// value. A value that a filter has since removed becomes OutOfRange although it did not change
// itself.
Validity Parameter_Enum::validityOf(const ParameterSet_ParameterInterface* set, ScalarValue value) const
{
    if (!set)
        return Validity::Orphan;
    if (!isSelectable(value.toUInt()))
        return Validity::OutOfRange;
    return doValidateValueHook(set, value);
}

Validity Parameter_Enum::doValidateValueHook(const ParameterSet_ParameterInterface*, ScalarValue) const
{
    return Validity::Valid;
}

void Parameter_Enum::doEnumPropertiesHook(ParameterProperties&) const {}

Validity Parameter_Enum::doValidate(const ParameterSet_ParameterInterface* set) const
{
    return validityOf(set, wordValue());
}

const EnumItem* Parameter_Enum::currentItem() const
{
    // The pointer goes into the present list, which the next property computation may replace, so
    // it must not be kept.
    return findValue(*m_selectableItems, currentItemValue());
}

bool Parameter_Enum::isSelectable(uint32_t value) const
{
    return findValue(*m_selectableItems, value) != nullptr;
}

bool Parameter_Enum::isKnownValue(uint32_t value) const
{
    // Looks in the supported list, so a value above the user's access level is still known
    // although it cannot be selected.
    return findValue(*m_supportedItems, value) != nullptr;
}

void Parameter_Enum::installProvider(uint32_t baseId)
{
    // A base id without a provider leaves the present hook in place.
    if (const std::optional<EnumItemsProvider> provider = enumItemsProviderForBaseId(baseId))
        m_enumItemsHook = enumItemsHookFor(*provider, *this);
}

void Parameter_Enum::doFinaliseHook()
{
    if (pid().isStored())
        installProvider(pid().baseId());
}

void Parameter_Enum::doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles*)
{
    if (!pid().isStored())
        return;
    switch (pid().baseId()) {
    case 1001:
    case 1004:
    case 1010:
    case 1011:
        // Their items follow other parameters: choose them again after a change there.
        if (changed && parameterSet())
            installProvider(pid().baseId());
        // The validity is left alone: the lists still come from the previous hook until the next
        // property computation.
        return;
    default:
        data.validity = evaluateValidity(nullptr);
        return;
    }
}

void Parameter_Enum::doPropertiesHook(ParameterProperties& properties) const
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    // The hook starts from the full list each time, not from its last result, so an item left out
    // earlier can come back.
    m_selectableItems = m_enumItemsHook ? m_steps.hookOutput(m_enumItemsHook(this, set, *m_allItems)) : m_allItems;
    if (set) {
        // Without a hook every parameter of the definition filters the same
        // list: the definition record's steps serve them all.
        EnumItemSteps& steps = m_enumItemsHook ? m_steps : metaParameter()->definitionItemSteps();
        m_selectableItems = steps.napiFiltered(napiIndexOf(*set), requiredNapis(), m_selectableItems);
        // Taken before the access filter, so isKnownValue does not depend on the user's level.
        m_supportedItems = m_selectableItems;
        // Below the editable level nothing can be chosen anyway: show every supported item.
        const int32_t userLevel = int32_t(AccessLevels::instance()->currentAccessLevel());
        // With an editable level of 2, a user at level 1 skips this filter and keeps the whole
        // supported list, while a user at level 2 loses the items above 2.
        if (userLevel >= int32_t(editableAccessLevel()))
            m_selectableItems = steps.accessFiltered(m_selectableItems, userLevel);
    }
    // Without a hook the shown list is the definition's own.
    const Items shownList = m_enumItemsHook ? m_steps.merged(m_allItems, m_selectableItems) : m_allItems;
    publishItems(properties, Role::AllEnumItems, shownList, m_publishedAll);
    publishItems(properties, Role::SelectableEnumItems, m_selectableItems, m_publishedSelectable);
    const EnumItems& shown = *shownList;

    const int32_t current = wordValue().raw();
    const auto at = std::find_if(shown.begin(), shown.end(),
                                 [current](const EnumItem& item) { return int32_t(item.value) == current; });
    // The role holds a position, not a value: with shown values 0, 2, 5 and a current value of 5
    // it is 2.
    putIntIfChanged(properties, Role::DisplayValue, at == shown.end() ? -1 : int(at - shown.begin()));
    putTextIfChanged(properties, Role::IconSource, at == shown.end() ? QString() : at->icon);

    const uint32_t defaultValue = metaData().defaultValue.toUInt();
    // The default's label comes from the full list, so it stays visible when a filter removes that
    // item; only CanBeDefaulted then turns false.
    const EnumItem* defaultItem = findValue(*m_allItems, defaultValue);
    putTextIfChanged(properties, Role::DefaultValue, defaultItem ? defaultItem->label : QString());
    updateBoolProperty(*this, properties, Role::CanBeDefaulted, isSelectable(defaultValue));

    if (publishesValidity(pid().baseId()))
        updateBoolProperty(*this, properties, Role::Valid, evaluateValidity(nullptr) == Validity::Valid);
    // Runs last, so a kind finds the lists already renewed and can replace an entry put above.
    doEnumPropertiesHook(properties);
}

void Parameter_Enum::setItemsProperty(ParameterProperties& changes, ParameterPropertyRole role,
                                      const EnumItems& items) const
{
    const QVariant* cachedVariant = findProperty(role);
    const EnumItems* cached = cachedVariant ? cachedItems(*cachedVariant) : nullptr;
    if (cached && sameShownItems(*cached, items))
        return;
    changes[role] = QVariant::fromValue(items);
}

void Parameter_Enum::publishItems(ParameterProperties& changes, ParameterPropertyRole role, const Items& items,
                                  Published& published) const
{
    // This test compares pointers only. When it fails, the items are compared, and if they look
    // the same the cached list stays and the published record is not touched.
    const QVariant* cached = findProperty(role);
    if (cached && items == published.items && cached->constData() == published.variant.constData())
        return;
    const EnumItems* cachedList = cached ? cachedItems(*cached) : nullptr;
    if (cachedList && sameShownItems(*cachedList, *items))
        return;
    published.items = items;
    published.variant = EnumItemsVariants::of(items);
    changes[role] = published.variant;
}

void Parameter_Enum::putIntIfChanged(ParameterProperties& changes, ParameterPropertyRole role, int value) const
{
    // The type is tested too, because toInt gives 0 for a value it cannot convert, and a real 0
    // would then never be put.
    const QVariant* cached = findProperty(role);
    if (cached && cached->userType() == QMetaType::Int && cached->toInt() == value)
        return;
    changes[role] = value;
}

QString Parameter_Enum::displayValue() const
{
    return enumDisplayText(this);
}

QString Parameter_Enum::debugString() const
{
    return parameterDebugLine(*this, QStringLiteral("E"));
}

QString Parameter_Enum::debugInfo() const
{
    QString info = QStringLiteral("Options:");
    for (const EnumItem& item : *m_selectableItems)
        info += QStringLiteral("\n%1: %2").arg(QString::number(item.value), item.label);
    return info;
}

QString enumDisplayText(const Parameter* parameter)
{
    if (!parameter)
        return QString();
    const EnumItems* shown = cachedItems(parameter->property(ParameterPropertyRole::AllEnumItems));
    const EnumItems* selectable = cachedItems(parameter->property(ParameterPropertyRole::SelectableEnumItems));
    // A position of -1 reads as 4294967295 here, so the size test below also covers a value that
    // is not shown.
    const uint32_t position = parameter->property(ParameterPropertyRole::DisplayValue).toUInt();
    if (!shown || !selectable || position >= shown->size())
        return QString();
    // Looked up by value because positions differ between the lists: with 0, 1, 2 shown and 0, 2
    // selectable, position 2 means value 2, which is at index 1 of the selectable list.
    const EnumItem* item = findValue(*selectable, (*shown)[position].value);
    return item ? item->label : QString();
}

} // namespace Kivo

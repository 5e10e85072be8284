#pragma once

#include "KivoCommon/kivoparams/items/EnumItemSteps.h"
#include "KivoCommon/kivoparams/items/EnumItemsHook.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"

namespace Kivo {

// The parameter whose value is one of a list of items (a drive mode, an
// input type, a seating motion). It keeps three lists:
//   allItems        the definition's items, set at construction (a kind
//                   may relabel them: replaceAllItems);
//   supportedItems  after the enum-items hook and the NAPI filter of the
//                   set's table (empty until the first property computation
//                   inside a live set);
//   selectableItems what the user may choose: supportedItems less the items
//                   above the user's level, once the user may edit the
//                   parameter at all (a copy of allItems until then).
// The lists are brought up to date at every property computation (each step
// computed again only when its inputs changed: EnumItemSteps) and published as
// AllEnumItems (36, the display list) and SelectableEnumItems (37);
// DisplayValue (15) holds the position of the value in the display list, -1
// when it is not there. A value must be selectable to be valid.
//
// Subclasses refine it through the hook and the four virtual operations
// after those of Parameter (validityOf, applyValue, doValidateValueHook,
// doEnumPropertiesHook).
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum : public Parameter
{
    Q_OBJECT

public:
    explicit Parameter_Enum(std::shared_ptr<Store::MetaParameter> metaParameter);

    // An int, or a ScalarValue read as unsigned; any other type is declined.
    ScalarData doSetWordValueHook(const QVariant& value) override;
    void doPropertiesHook(ParameterProperties& properties) const override;
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    // Installs the provider of the stored base id (EnumItemProviders.h).
    void doFinaliseHook() override;
    // The value is supported by the chair (in supportedItems).
    bool isKnownValue(uint32_t value) const override;
    // The label of the selectable item shown (enumDisplayText).
    QString displayValue() const override;
    QString debugString() const override;
    QString debugInfo() const override;
    Validity doValidate(const ParameterSet_ParameterInterface* set) const override;
    // The lists and texts follow the value, the set and the access level.
    bool propertiesFollowWrittenState() const override { return false; }

    // Orphan without a set, OutOfRange when not selectable, else doValidateValueHook.
    virtual Validity validityOf(const ParameterSet_ParameterInterface* set, ScalarValue value) const;
    // The record's value := the raw word value, its validity := validityOf.
    virtual void applyValue(ScalarData& data, uint32_t value);
    // Valid here.
    virtual Validity doValidateValueHook(const ParameterSet_ParameterInterface* set, ScalarValue value) const;
    // Extra properties of a kind; nothing here.
    virtual void doEnumPropertiesHook(ParameterProperties& properties) const;

    uint32_t currentItemValue() const { return wordValue().toUInt(); }
    // The first selectable item with the current value; null when none.
    const EnumItem* currentItem() const;
    bool isSelectable(uint32_t value) const;

    const EnumItems& allItems() const { return *m_allItems; }
    const EnumItems& supportedItems() const { return *m_supportedItems; }
    const EnumItems& selectableItems() const { return *m_selectableItems; }
    const EnumItemsHook& enumItemsHook() const { return m_enumItemsHook; }
    void setEnumItemsHook(EnumItemsHook hook) { m_enumItemsHook = std::move(hook); }

    // Puts role -> items unless the cache already holds as many items with,
    // pairwise, the same value, label and icon.
    void setItemsProperty(ParameterProperties& changes, ParameterPropertyRole role, const EnumItems& items) const;

protected:
    // For kinds whose item labels follow other parameters; the lists are
    // recomputed at the next property computation.
    void replaceAllItems(EnumItems items) { m_allItems = std::make_shared<const EnumItems>(std::move(items)); }

private:
    using Items = EnumItemSteps::Items;
    // The list last published in a role, kept with the variant that carries
    // it: while the cache still holds that variant, the same list needs no
    // comparison.
    struct Published
    {
        Items items;
        QVariant variant;
    };

    void installProvider(uint32_t baseId);
    void putIntIfChanged(ParameterProperties& changes, ParameterPropertyRole role, int value) const;
    void publishItems(ParameterProperties& changes, ParameterPropertyRole role, const Items& items,
                      Published& published) const;

    EnumItemsHook m_enumItemsHook;
    Items m_allItems;
    // Brought up to date by every property computation (which is const for callers).
    mutable Items m_supportedItems;
    mutable Items m_selectableItems;
    mutable EnumItemSteps m_steps;
    mutable Published m_publishedAll;
    mutable Published m_publishedSelectable;
};

// The text shown for an enum parameter, from its cached properties: the
// label of the selectable item (37) with the value of the display item (36)
// at the shown position (15). Empty when the position is outside the display
// list, when that value is not selectable, and for a null parameter.
QString enumDisplayText(const Parameter* parameter);

} // namespace Kivo

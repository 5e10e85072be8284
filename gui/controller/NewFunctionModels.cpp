/*
 * Builds the item models behind the add-function dialog: one of user inputs, one of functions to
 * copy. The inputs start from a cached parameter definition, pass through the profile's enum hook
 * and then through withoutAttendantOnlyInputs; the templates come from walking the mirror tree up
 * to a profile and across to its siblings. Both models get their rows from rowOf, and the caller
 * has to take over what is returned.
 */
#include "gui/controller/NewFunctionModels.h"

#include "gui/controller/NodeProfile.h"
#include "gui/tree/TreeNodeSink.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/items/FunctionInputItemProviders.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/ParameterDefinitionCache.h"

#include <QStandardItemModel>

#include <algorithm>

namespace {

using Role = Kivo::ParameterPropertyRole;

// The derived definition whose items list a drive function's primary input.
constexpr uint32_t FunctionInputDefinition = 100005;
// The enum-items hook of a primary input (not of the function's enum).
constexpr int PrimaryInputHook = 1;
// The attendant's own remote inputs, which only a drive function may use there.
bool isDriveOnlyAttendantInput(uint32_t value)
{
    // Only the low byte counts: 268 is 0x10C, whose low byte is 12, so it qualifies just as 12
    // does.
    const uint8_t low = uint8_t(value);
    return low == 12 || low == 13;
}

const Kivo::ParameterDefinition* functionInputDefinition()
{
    const Kivo::ParameterDefinitions& derived = derivedParameterDefinitionCache();
    const auto found = std::find_if(derived.begin(), derived.end(), [](const Kivo::ParameterDefinition& d) {
        return d.isVirtual && d.virtualBaseId == FunctionInputDefinition;
    });
    return found == derived.end() ? nullptr : &*found;
}

QStandardItem* rowOf(const QString& text, const QVariant& value)
{
    auto* item = new QStandardItem(text);
    item->setData(value, Qt::UserRole);
    item->setEditable(false);
    return item;
}

} // namespace

namespace NewFunctionModels {

QStandardItemModel* userInputModel(const std::shared_ptr<Kivo::ParameterSet>& set,
                                   const std::optional<NodeProfile>& profile, Kivo::Purpose purpose)
{
    const Kivo::ParameterDefinition* definition = functionInputDefinition();
    if (!definition || !set)
        return nullptr;
    // A copy, since the hook and the filter must not alter the shared definition.
    Kivo::EnumItems items = definition->enumItems;
    // Without a profile the definition's items are offered unnarrowed.
    if (profile) {
        const Kivo::EnumItemsHook hook = Kivo::enumItemsHookForType(profile->prefix, PrimaryInputHook);
        const std::shared_ptr<Kivo::ParameterSet_ParameterInterface> asInterface = set;
        items = withoutAttendantOnlyInputs(hook(nullptr, asInterface, items), profile->prefix, purpose);
    }
    auto* model = new QStandardItemModel;
    for (const Kivo::EnumItem& item : items)
        model->appendRow(rowOf(item.label, item.value));
    return model;
}

Kivo::EnumItems withoutAttendantOnlyInputs(Kivo::EnumItems items, uint8_t profilePrefix, Kivo::Purpose purpose)
{
    // Outside the attendant profile, or for a drive function, the list passes through unchanged;
    // otherwise the remaining items keep their order.
    if (profilePrefix == NodeProfile::AttendantPrefix && purpose != Kivo::Purpose::Purpose_Drive)
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const Kivo::EnumItem& item) { return isDriveOnlyAttendantInput(item.value); }),
                    items.end());
    return items;
}

QStandardItemModel* templateModel(const TreeNodeSink& node, Kivo::Purpose purpose)
{
    // The walk starts at the node itself, so a profile node finds itself.
    const TreeNodeSink* profile = &node;
    while (profile && profile->treeDisplayType() != CommonDefs::TreeNodeDisplayType_Profile)
        profile = profile->parent();
    // Templates are searched among the profile's siblings, hence the need for a parent.
    if (!profile || !profile->parent() || purpose != Kivo::Purpose::Purpose_Drive)
        return nullptr;
    const TreeNodeSink* templates = nullptr;
    // A profile without a parameter child has no prefix and so never equals TemplatePrefix; the
    // first match ends the search.
    for (const auto& sibling : profile->parent()->children()) {
        if (sibling && sibling->treeDisplayType() == CommonDefs::TreeNodeDisplayType_Profile
            && NodeProfile::prefixOf(*sibling) == NodeProfile::TemplatePrefix) {
            templates = sibling.get();
            break;
        }
    }
    if (!templates)
        return nullptr;
    auto* model = new QStandardItemModel;
    for (const auto& child : templates->children()) {
        if (child && child->treeDisplayType() == CommonDefs::TreeNodeDisplayType_Function
            && child->property(Role::Identifier).toInt() == CommonDefs::MetaProfileId_Drive_Function)
            model->appendRow(rowOf(child->property(Role::Name).toString(), child->property(Role::TreeUID)));
    }
    // An empty model is dropped so that the caller can take null to mean no templates.
    if (model->rowCount() == 0) {
        delete model;
        return nullptr;
    }
    return model;
}

} // namespace NewFunctionModels

/*
 * Supplies what a tree node shows, from two kinds of state: a group fills its own property map on
 * construction and changes it through applyProperties(), while a parameter node builds a new map
 * from its parameter whenever properties() is called. changedProperties() works on top of either
 * kind. Two constant tables feed the group constructors: the navigation pages pick menu icons, and
 * the profile and function kinds fix the display type and header icon of a TreeNodeData_NavEntity.
 */
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/validation/Validation.h"
#include "KivoCommon/kivoparams/values/FailFast.h"

#include <string>

namespace Kivo {

using Role = ParameterPropertyRole;

namespace {

struct NavEntityKind
{
    int32_t metaProfileId;
    int32_t displayType;
    bool hasHeaderIcon;
};

// A row here is all that makes a meta profile acceptable to TreeNodeData_NavEntity: the check, the
// display type and the header icon are looked up in this one table.
const NavEntityKind navEntityKinds[] = {
    {CommonDefs::MetaProfileId_Profiles, CommonDefs::TreeNodeDisplayType_Profile, true},
    {CommonDefs::MetaProfileId_Drive_Function, CommonDefs::TreeNodeDisplayType_Function, false},
    {CommonDefs::MetaProfileId_Seating_Function, CommonDefs::TreeNodeDisplayType_Function, false},
    {CommonDefs::MetaProfileId_Mouse_Mover_Function, CommonDefs::TreeNodeDisplayType_Function, false},
    {CommonDefs::MetaProfileId_Utility_Function, CommonDefs::TreeNodeDisplayType_Function, false},
    {CommonDefs::MetaProfileId_Switch_Control_Function, CommonDefs::TreeNodeDisplayType_Function, false},
};

// Linear search; the result points into the static table, so it stays valid and is never owned by
// the caller. Null means the meta profile has no row.
const NavEntityKind* navEntityKind(int32_t metaProfileId)
{
    for (const NavEntityKind& kind : navEntityKinds)
        if (kind.metaProfileId == metaProfileId)
            return &kind;
    return nullptr;
}

// Called while the base class arguments of TreeNodeData_NavEntity are evaluated, so a wrong meta
// profile throws before any part of the group is built. The plain navEntityDisplayType() would
// pass 0 on instead.
int32_t checkedNavEntityDisplayType(int32_t metaProfileId)
{
    if (!isNavEntityMetaProfile(metaProfileId))
        throw FailFast("TreeNodeData_NavEntity: meta profile " + std::to_string(metaProfileId)
                       + " is no profile or function");
    return navEntityDisplayType(metaProfileId);
}

} // namespace

const QHash<int32_t, QString>& navigationPageIds()
{
    // Built on the first call and shared afterwards; callers get a reference to this one table, so
    // iterators from separate calls may be compared, as the group constructor does with
    // constFind() and constEnd().
    static const QHash<int32_t, QString> pages{
        {CommonDefs::MetaProfileId_Home, QStringLiteral("home")},
        {CommonDefs::MetaProfileId_Custom_Functions, QStringLiteral("functions")},
        {CommonDefs::MetaProfileId_User_Preferences, QStringLiteral("user-pref")},
        {CommonDefs::MetaProfileId_Custom_ChairLogs, QStringLiteral("chair-log")},
        {CommonDefs::MetaProfileId_Custom_Modules, QStringLiteral("module")},
        {CommonDefs::MetaProfileId_Seating_Motion, QStringLiteral("motion")},
        {CommonDefs::MetaProfileId_Actuator_Positions, QStringLiteral("position")},
        {CommonDefs::MetaProfileId_Chair_Angle, QStringLiteral("angle-source")},
        {CommonDefs::MetaProfileId_Trigger_Angle, QStringLiteral("trigger-angle")},
        {CommonDefs::MetaProfileId_Core_Features, QStringLiteral("core-features")},
        {CommonDefs::MetaProfileId_Drive_Limits, QStringLiteral("drive-limits")},
        {CommonDefs::MetaProfileId_Gyro_Limits, QStringLiteral("gyro-limits")},
        {CommonDefs::MetaProfileId_Lighting, QStringLiteral("lighting")},
        {CommonDefs::MetaProfileId_HVR_Level_Parameters, QStringLiteral("hvr-parameters")},
    };
    return pages;
}

bool isNavEntityMetaProfile(int32_t metaProfileId)
{
    return navEntityKind(metaProfileId) != nullptr;
}

int32_t navEntityDisplayType(int32_t metaProfileId)
{
    const NavEntityKind* kind = navEntityKind(metaProfileId);
    return kind ? kind->displayType : 0;
}

bool navEntityHasHeaderIcon(int32_t metaProfileId)
{
    const NavEntityKind* kind = navEntityKind(metaProfileId);
    return kind && kind->hasHeaderIcon;
}

// Compares by role against properties(), which for a parameter node means building its full map
// once per call. With Name "A" and Hidden false shown, changes of Name "A" and Hidden true give
// just Hidden true. Roles missing from changes are not reported, and a node that shows nothing
// gets all changes back.
ParameterProperties TreeNodeData::changedProperties(const ParameterProperties& changes) const
{
    const ParameterProperties shown = properties();
    ParameterProperties changed;
    for (const auto& [role, value] : changes) {
        const auto it = shown.find(role);
        if (it == shown.end() || it->second != value)
            changed.emplace(role, value);
    }
    return changed;
}

TreeNodeData_Group::TreeNodeData_Group(int32_t displayType, const QString& name, int32_t identifier,
                                       const QString& iconSource, bool hasHeaderIcon)
    : TreeNodeData(displayType)
{
    // Made once: every group shares them.
    static const QVariant noValidChildren(0);
    static const QVariant validStatus = Validation().toVariant();
    static const QVariant valid(true);
    static const QVariant visibleToAll(0);
    static const QVariant shown(false);
    const bool customType = displayType == CommonDefs::TreeNodeDisplayType_CustomType;
    QVariant icon(iconSource);
    // The display type has to be tested as well as the identifier. A channel entry carries the
    // same meta profile as the menu above it, so without the test an entry under the
    // Seating_Motion menu would also lose its iconSource to "nav-motion".
    if (displayType == CommonDefs::TreeNodeDisplayType_Menu || customType) {
        const auto page = navigationPageIds().constFind(identifier);
        if (page != navigationPageIds().constEnd())
            icon = QStringLiteral("nav-%1").arg(*page);
    }
    // Each role placed once, into buckets sized for them.
    m_propertyMap.reserve(10);
    m_propertyMap.emplace(Role::ValidChildren, noValidChildren);
    // For other display types the role is present but holds an invalid QVariant, so it counts as
    // shown, without a value, until applyProperties() sets one. Hidden below works the same way.
    m_propertyMap.emplace(Role::VisibleAccessLevel, customType ? visibleToAll : QVariant());
    m_propertyMap.emplace(Role::ValidationStatus, validStatus);
    m_propertyMap.emplace(Role::HasHeaderIcon, hasHeaderIcon);
    m_propertyMap.emplace(Role::TreeDisplayType, int(displayType));
    m_propertyMap.emplace(Role::Hidden, customType ? shown : QVariant());
    m_propertyMap.emplace(Role::IconSource, std::move(icon));
    m_propertyMap.emplace(Role::Identifier, int(identifier));
    m_propertyMap.emplace(Role::Valid, valid);
    m_propertyMap.emplace(Role::Name, name);
}

// Adds or overwrites roles and never removes one. A change of Identifier also changes uid(), the
// key the tree finds this node by, whereas a change of TreeDisplayType leaves displayType() and
// isFunction() as constructed.
void TreeNodeData_Group::applyProperties(const ParameterProperties& changes)
{
    for (const auto& [role, value] : changes)
        m_propertyMap[role] = value;
}

int32_t TreeNodeData_Group::uid() const
{
    return property(Role::Identifier).toInt();
}

QString TreeNodeData_Group::name() const
{
    return property(Role::Name).toString();
}

QVariant TreeNodeData_Group::property(ParameterPropertyRole role) const
{
    // Looks up without inserting, so reading never adds a role. A caller can't tell an absent role
    // from one stored with an invalid value.
    const auto it = m_propertyMap.find(role);
    return it == m_propertyMap.end() ? QVariant() : it->second;
}

bool TreeNodeData_Group::isFunction() const
{
    return displayType() == CommonDefs::TreeNodeDisplayType_Function;
}

// The meta profile becomes the group's identifier, so entries of the same kind share one uid();
// entityId() is needed to tell them apart.
TreeNodeData_NavEntity::TreeNodeData_NavEntity(int32_t metaProfileId, const QString& name, uint8_t entityId,
                                               const QString& iconSource)
    : TreeNodeData_Group(checkedNavEntityDisplayType(metaProfileId), name, metaProfileId, iconSource,
                         navEntityHasHeaderIcon(metaProfileId))
    , m_entityId(entityId)
{
}

TreeNodeData_Parameter::TreeNodeData_Parameter(std::shared_ptr<Parameter> parameter)
    : TreeNodeData(CommonDefs::TreeNodeDisplayType_Parameter)
    , m_parameter(std::move(parameter))
{
}

TreeNodeData_Parameter::~TreeNodeData_Parameter() = default;

// Prefix 1 with base id 744 gives 16777216 + 744 = 16777960. A prefix of 128 or more sets the top
// bit and makes the key negative. Without a parameter the key is 0.
int32_t TreeNodeData_Parameter::uid() const
{
    return m_parameter ? int32_t(m_parameter->pid().fullId()) : 0;
}

ParameterProperties TreeNodeData_Parameter::properties() const
{
    ParameterProperties map;
    map.reserve(49); // with TreeUID and IsDefaultIndex, which the node adds
    // Without a parameter the map stays empty; none of the usual roles are present, not even as
    // invalid values.
    if (!m_parameter)
        return map;
    const Parameter& p = *m_parameter;
    const ParameterDefinition& definition = p.metaData();
    const PId pid = p.pid();
    // Roles copied from the parameter's cache as they are (invalid when it
    // has none), taken in one pass over the cache: the whole tree is
    // serialised this way.
    static const Role copied[] = {
        Role::AccessLevel, Role::ReadOnly, Role::DisplayValue, Role::WrittenDisplayValue,
        Role::ValidationStatus, Role::HexValue, Role::RawValue, Role::CanBeIncremented,
        Role::CanBeDecremented, Role::CanBeDefaulted, Role::MaxValue, Role::MinValue,
        Role::DefaultValue, Role::Hidden, Role::LiveUpdatable, Role::PlaceHolderValue,
        Role::IconSource, Role::AllEnumItems, Role::SelectableEnumItems, Role::RuleTerms,
        Role::IsNewRuleTermVisible, Role::NewRuleTermCondList1, Role::NewRuleTermCondList2,
        Role::NewRuleTermOutputList1, Role::NewRuleTermOutputList2, Role::NewRuleTermOutputList3,
        Role::NewRuleTermCondList1CurrentIndex, Role::NewRuleTermCondList2CurrentIndex,
        Role::NewRuleTermOutputList1CurrentIndex, Role::NewRuleTermOutputList2CurrentIndex,
        Role::NewRuleTermOutputList3CurrentIndex, Role::RuleCellIsRestricted, Role::AdvancedParameterID,
    };
    // One bit per copied role, computed once, so that membership is a shift and a test instead of
    // a search: a role with value 5 contributes 1 << 5 = 32. Every role listed in copied must have
    // a value from 0 to 63 for its bit to fit.
    static const uint64_t copiedMask = [] {
        uint64_t mask = 0;
        for (Role role : copied)
            mask |= uint64_t(1) << int(role);
        return mask;
    }();
    uint64_t found = 0;
    for (const auto& [role, value] : p.cachedProperties()) {
        const int bit = int(role);
        // The range is tested before the shift, because shifting a 64-bit value by a negative
        // count or by 64 and more is undefined. Cached roles outside that range or outside the
        // mask are left out.
        if (bit >= 0 && bit < 64 && (copiedMask >> bit & 1)) {
            map.emplace(role, value);
            found |= uint64_t(1) << bit;
        }
    }
    // Fills the gaps so that the set of roles doesn't depend on what the cache holds. If just
    // MinValue and MaxValue were missing, found lacks those two bits and the loop adds those two
    // roles.
    if (found != copiedMask)
        for (Role role : copied)
            if (!(found >> int(role) & 1))
                map.emplace(role, QVariant());
    // emplace() keeps an existing entry, so the roles from here on must stay out of copied, or the
    // cached value would win. The 33 copied roles and these 14 make up the 47; a change to either
    // list also affects the reserve() above.
    map.emplace(Role::Name, p.name());
    map.emplace(Role::ParameterDisplayType, int(definition.displayType));
    map.emplace(Role::TreeDisplayType, int(CommonDefs::TreeNodeDisplayType_Parameter));
    map.emplace(Role::ParameterQualifiedId, uint(pid.fullId()));
    map.emplace(Role::ParameterBaseId, uint(pid.baseId()));
    map.emplace(Role::ParameterPrefix, int(pid.prefix()));
    map.emplace(Role::HelpText, definition.help);
    map.emplace(Role::VisibleAccessLevel, int(p.visibleAccessLevel()));
    map.emplace(Role::Units, definition.units);
    map.emplace(Role::Decimals, uint(p.decimals()));
    // toUInt() turns an invalid value into 0, so this role holds a number even before the
    // parameter has a revision.
    map.emplace(Role::ValueRevision, p.property(Role::ValueRevision).toUInt());
    map.emplace(Role::Dirty, p.isDirty());
    map.emplace(Role::Valid, p.isValid());
    map.emplace(Role::ValidChildren, 0);
    return map;
}

} // namespace Kivo

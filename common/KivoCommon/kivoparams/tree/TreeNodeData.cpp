#include "KivoCommon/kivoparams/tree/TreeNodeData.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"

namespace Kivo {

using Role = ParameterPropertyRole;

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

TreeNodeData_Group::TreeNodeData_Group(int32_t displayType, ParameterProperties properties)
    : TreeNodeData(displayType)
    , m_propertyMap(std::move(properties))
{
}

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
    const auto it = m_propertyMap.find(role);
    return it == m_propertyMap.end() ? QVariant() : it->second;
}

bool TreeNodeData_Group::isFunction() const
{
    return displayType() == CommonDefs::TreeNodeDisplayType_Function;
}

TreeNodeData_NavEntity::TreeNodeData_NavEntity(int32_t displayType, ParameterProperties properties,
                                               uint8_t entityId)
    : TreeNodeData_Group(displayType, std::move(properties))
    , m_entityId(entityId)
{
}

TreeNodeData_Parameter::TreeNodeData_Parameter(std::shared_ptr<Parameter> parameter)
    : TreeNodeData(CommonDefs::TreeNodeDisplayType_Parameter)
    , m_parameter(std::move(parameter))
{
}

TreeNodeData_Parameter::~TreeNodeData_Parameter() = default;

int32_t TreeNodeData_Parameter::uid() const
{
    return m_parameter ? int32_t(m_parameter->pid().fullId()) : 0;
}

ParameterProperties TreeNodeData_Parameter::properties() const
{
    ParameterProperties map;
    if (!m_parameter)
        return map;
    const Parameter& p = *m_parameter;
    const ParameterDefinition& definition = p.metaData();
    const PId pid = p.pid();
    // Roles copied from the parameter's cache as they are.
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
    for (Role role : copied)
        map[role] = p.property(role);
    map[Role::Name] = p.name();
    map[Role::ParameterDisplayType] = int(definition.displayType);
    map[Role::TreeDisplayType] = int(CommonDefs::TreeNodeDisplayType_Parameter);
    map[Role::ParameterQualifiedId] = uint(pid.fullId());
    map[Role::ParameterBaseId] = uint(pid.baseId());
    map[Role::ParameterPrefix] = int(pid.prefix());
    map[Role::HelpText] = definition.help;
    map[Role::VisibleAccessLevel] = int(p.visibleAccessLevel());
    map[Role::Units] = definition.units;
    map[Role::Decimals] = uint(p.decimals());
    map[Role::ValueRevision] = p.property(Role::ValueRevision).toUInt();
    map[Role::Dirty] = p.isDirty();
    map[Role::Valid] = p.isValid();
    map[Role::ValidChildren] = 0;
    return map;
}

} // namespace Kivo

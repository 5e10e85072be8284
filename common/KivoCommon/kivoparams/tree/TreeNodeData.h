#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

namespace Kivo {

class Parameter;
class TreeNodeData_NavEntity;
class TreeNodeData_Parameter;

// The payload of one node of the engine-side parameter tree: what the node
// is (a group, a profile or function entry, a parameter) and the properties
// it shows. Owned by its node.
//
// Thread affinity: that of the tree (the thread of the parameter set).
class TreeNodeData
{
public:
    explicit TreeNodeData(int32_t displayType)
        : m_displayType(displayType)
    {
    }
    virtual ~TreeNodeData() = default;
    TreeNodeData(const TreeNodeData&) = delete;
    TreeNodeData& operator=(const TreeNodeData&) = delete;

    virtual void applyProperties(const ParameterProperties& changes) = 0;
    virtual ParameterProperties properties() const = 0;
    // The key the tree sorts and finds children by (not the node's UID).
    virtual int32_t uid() const = 0;

    // CommonDefs::TreeNodeDisplayType.
    int32_t displayType() const { return m_displayType; }

    // This payload as that kind; null for any other. Asked for every node of
    // a search or teardown, hence no dynamic_cast.
    virtual TreeNodeData_Parameter* asParameter() { return nullptr; }
    const TreeNodeData_Parameter* asParameter() const { return const_cast<TreeNodeData*>(this)->asParameter(); }
    virtual const TreeNodeData_NavEntity* asNavEntity() const { return nullptr; }

    // The entries of changes whose role the node does not show yet or whose
    // value differs from the one it shows.
    ParameterProperties changedProperties(const ParameterProperties& changes) const;

private:
    int32_t m_displayType;
};

// A group (menu, section, module, channel group): its property map is its
// whole state.
class TreeNodeData_Group : public TreeNodeData
{
public:
    // Starts with the ten roles every group shows. A custom-type group is
    // visible to every level and never hidden; a menu or custom-type group
    // whose identifier names a navigation page shows that page's icon.
    TreeNodeData_Group(int32_t displayType, const QString& name, int32_t identifier, const QString& iconSource,
                       bool hasHeaderIcon);

    void applyProperties(const ParameterProperties& changes) override;
    ParameterProperties properties() const override { return m_propertyMap; }
    // The Identifier role as an int, 0 when absent.
    int32_t uid() const override;

    QString name() const;
    QVariant property(ParameterPropertyRole role) const;
    bool isFunction() const;

private:
    ParameterProperties m_propertyMap;
};

// The group of a user profile or user function entry. Its identifier is
// the meta profile (857440 for every profile, the purpose's meta profile for
// a function); the entry itself is told apart by its entity id.
class TreeNodeData_NavEntity : public TreeNodeData_Group
{
public:
    // A meta profile outside isNavEntityMetaProfile is a FailFast.
    TreeNodeData_NavEntity(int32_t metaProfileId, const QString& name, uint8_t entityId, const QString& iconSource);

    uint8_t entityId() const { return m_entityId; }
    const TreeNodeData_NavEntity* asNavEntity() const override { return this; }

private:
    uint8_t m_entityId;
};

// The node of one parameter: it keeps no properties of its own, it reads
// them from the parameter.
class TreeNodeData_Parameter : public TreeNodeData
{
public:
    explicit TreeNodeData_Parameter(std::shared_ptr<Parameter> parameter);
    ~TreeNodeData_Parameter() override;

    // A parameter's properties change only through the parameter.
    void applyProperties(const ParameterProperties&) override {}
    // The 47 roles a parameter node shows.
    ParameterProperties properties() const override;
    // The qualified id: prefix * 2^24 + base id.
    int32_t uid() const override;

    const std::shared_ptr<Parameter>& parameter() const { return m_parameter; }
    TreeNodeData_Parameter* asParameter() override { return this; }

private:
    std::shared_ptr<Parameter> m_parameter;
};

// The page id of each top-level menu by meta profile ("home" for 461901);
// a menu shows the icon "nav-" + page id.
const QHash<int32_t, QString>& navigationPageIds();

// The six meta profiles a profile or function entry can stand for, with the
// display type (profile or function) and header icon each gets.
bool isNavEntityMetaProfile(int32_t metaProfileId);
// 0 for any other meta profile.
int32_t navEntityDisplayType(int32_t metaProfileId);
bool navEntityHasHeaderIcon(int32_t metaProfileId);

} // namespace Kivo

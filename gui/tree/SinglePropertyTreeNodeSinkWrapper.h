#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

#include <QByteArray>
#include <QObject>
#include <QVariant>

#include <memory>

class TreeNodeSink;

// One property of one mirror node, chosen by its item-model role name
// ("name", "iconsource", ...), bindable from QML as value. It keeps its last
// value when the node goes; a role name the tree roles do not know leaves it
// unbound with the value it had.
//
// Holds its node weakly and never keeps it alive.
// Thread affinity: GUI thread, like the node.
class SinglePropertyTreeNodeSinkWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)

public:
    explicit SinglePropertyTreeNodeSinkWrapper(QObject* parent = nullptr);

    QVariant value() const { return m_value; }
    Kivo::ParameterPropertyRole watchedProperty() const { return m_property; }
    std::shared_ptr<TreeNodeSink> node() const { return m_node.lock(); }

    void setNode(const std::shared_ptr<TreeNodeSink>& node, const QByteArray& roleName);

public slots:
    void onDataChanged(const Kivo::ParameterProperties& changes);
    // Stores and announces a value that differs from the current one.
    void setValue(const QVariant& value);

signals:
    void valueChanged(QVariant value);

private:
    std::weak_ptr<TreeNodeSink> m_node;
    Kivo::ParameterPropertyRole m_property = Kivo::ParameterPropertyRole::Name;
    QVariant m_value;
};

#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

#include <QObject>
#include <QString>

#include <memory>

class TreeNodeSink;

// Six properties of one mirror node, bindable from QML (the program and
// system name fields). Unbound, or once its node is destroyed, it shows the
// defaults: empty texts, uid 0, false flags. Each NOTIFY signal carries the
// new value and is emitted only when the value changes.
//
// Holds its node weakly and never keeps it alive.
// Thread affinity: GUI thread, like the node.
class TreeNodeSinkWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int treeuid READ treeuid NOTIFY treeuidChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString displayvalue READ displayvalue NOTIFY displayvalueChanged)
    Q_PROPERTY(QString placeholdervalue READ placeholdervalue NOTIFY placeholdervalueChanged)
    Q_PROPERTY(bool isaccesslevelcompliant READ isaccesslevelcompliant NOTIFY isaccesslevelcompliantChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)

public:
    // The six watched properties with their defaults.
    static const Kivo::ParameterProperties& defaultProperties();

    explicit TreeNodeSinkWrapper(QObject* parent = nullptr);

    int treeuid() const { return int(m_treeUid); }
    QString name() const { return m_name; }
    QString displayvalue() const { return m_displayValue; }
    QString placeholdervalue() const { return m_placeholderValue; }
    bool isaccesslevelcompliant() const { return m_compliant; }
    bool dirty() const { return m_dirty; }

    std::shared_ptr<TreeNodeSink> node() const { return m_node.lock(); }
    // Binds to node (null unbinds) and shows its values.
    void setNode(const std::shared_ptr<TreeNodeSink>& node);

    // Each stores a text that differs from the current one, notifies, and
    // says whether it changed (the controller's fallback texts).
    bool setName(const QString& text);
    bool setDisplayvalue(const QString& text);
    bool setPlaceholdervalue(const QString& text);

public slots:
    void clearNode();
    // Copies the watched properties that changes holds.
    void update(const Kivo::ParameterProperties& changes);

signals:
    void treeuidChanged(int treeuid);
    void nameChanged(QString name);
    void displayvalueChanged(QString displayvalue);
    void placeholdervalueChanged(QString placeholdervalue);
    void isaccesslevelcompliantChanged(bool isaccesslevelcompliant);
    void dirtyChanged(bool dirty);

private:
    void setDirty(bool dirty);
    void setCompliant(bool compliant);
    void setTreeUid(uint uid);

    std::weak_ptr<TreeNodeSink> m_node;
    uint m_treeUid = 0;
    QString m_name;
    QString m_displayValue;
    QString m_placeholderValue;
    bool m_compliant = false;
    bool m_dirty = false;
};

#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/qdx/EnumItem.h"

#include <QAbstractListModel>
#include <QPointer>

#include <vector>

class TreeNodeSink;

// The options of an enumerated parameter for its combo box: one row per
// option of all options (property AllEnumItems), in order, each visible when
// it is among the options that may be chosen now (SelectableEnumItems). The
// choosable options are matched as a subsequence of all options: the walk
// never goes back, so options out of order stay invisible.
//
// Roles: display the label, decoration the icon name, edit the value, 257
// "section", 258 "visible" (Enums::EnumModelRole).
// Thread affinity: GUI thread, like its node; the node is held weakly.
class ParameterEnumModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { SectionRole = 257, VisibleRole = 258 };

    // node must not be null (a null node ends the program).
    ParameterEnumModel(TreeNodeSink* node, QObject* parent);
    ~ParameterEnumModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private slots:
    void onNodeChanged(const Kivo::ParameterProperties& changes);

private:
    struct Row
    {
        Kivo::EnumItem item;
        bool visible = false;
    };

    static bool toItems(const QVariant& value, Kivo::EnumItems& items);
    void rebuild(const Kivo::EnumItems& all, const Kivo::EnumItems& choosable);
    Kivo::EnumItems currentItems(bool visibleOnly) const;

    QPointer<TreeNodeSink> m_node;
    std::vector<Row> m_rows;
};

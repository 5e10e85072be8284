#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/rules/RuleTerm.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>

#include <array>
#include <set>
#include <vector>

class TreeNodeSink;

// The rule terms of one rule cell as list rows: per term its five selection
// lists (entry texts) with their current indexes, its restricted, hidden and
// read-only flags, and whether it is new or changed since the cell's previous
// list of terms (IsUpdated). It follows the cell's node: a new list of terms
// (property RuleTerms) resets the model, unless it equals the kept one.
//
// A term counts as unchanged when another term of the previous list shows
// the same text at the current index of each of its five lists, so that a
// refreshed entry list with the same choices marks nothing.
//
// Thread affinity: GUI thread, like its node; the node is held weakly (a
// QPointer), so the model keeps its last rows once the node is gone.
class ParameterRuleTermsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        ConditionSelectionList1 = Qt::UserRole, // 256
        ConditionSelectionList1CurrentIndex,
        ConditionSelectionList2,
        ConditionSelectionList2CurrentIndex,
        OutputSelectionList1,
        OutputSelectionList1CurrentIndex,
        OutputSelectionList2,
        OutputSelectionList2CurrentIndex,
        OutputSelectionList3,
        OutputSelectionList3CurrentIndex,
        IsRestricted, // 266
        IsHidden,
        IsReadOnly,
        IsUpdated, // 269
    };
    Q_ENUM(Role)

    using Terms = std::vector<Kivo::ControlIO::RuleTerm>;

    // node must not be null (a null node ends the program).
    ParameterRuleTermsModel(TreeNodeSink* node, QObject* parent);
    ~ParameterRuleTermsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The RuleTerms value as terms; false when it holds none.
    static bool toTerms(const QVariant& value, Terms& terms);

private slots:
    void onNodeChanged(const Kivo::ParameterProperties& changes);

private:
    // One per Enums::RuleCellList, in that order.
    static constexpr int ListCount = 5;
    struct Row
    {
        std::array<QStringList, ListCount> lists;
        std::array<int, ListCount> currentIndexes{};
        bool restricted = false;
        bool hidden = false;
        bool readOnly = false;
    };

    void buildRows(const Terms& terms);
    static Row rowOf(const Kivo::ControlIO::RuleTerm& term);
    // The same text at the current index of each list.
    static bool showsTheSame(const Kivo::ControlIO::RuleTerm& a, const Kivo::ControlIO::RuleTerm& b);

    QPointer<TreeNodeSink> m_node;
    std::vector<Row> m_rows;
    Terms m_terms;
    std::set<int> m_updatedRows;
};

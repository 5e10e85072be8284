/*
 * Turns a rule cell's list of terms into flat rows that views read by role. The constructor and
 * onNodeChanged share one path: toTerms unpacks the node's property and buildRows flattens it. The
 * terms are kept beside the rows because the next change is compared with them, not with the rows.
 * The row numbers held as updated refer to the current rows, so they are worked out anew with each
 * accepted list.
 */
#include "gui/controller/ParameterRuleTermsModel.h"

#include "gui/tree/TreeNodeSink.h"

#include <algorithm>

namespace {

using Kivo::ControlIO::RuleTerm;
using Kivo::ControlIO::RuleTermList;

// The lists of a term in Enums::RuleCellList order.
std::array<const RuleTermList*, 5> listsOf(const RuleTerm& term)
{
    // The pointers lead into term, which must outlive the array. The order must match indexesOf
    // and the role pairs, as all three are combined by position.
    return {&term.conditionSelectionList1, &term.conditionSelectionList2, &term.outputSelectionList1,
            &term.outputSelectionList2, &term.outputSelectionList3};
}

std::array<int, 5> indexesOf(const RuleTerm& term)
{
    return {term.conditionSelectionList1CurrentIndex, term.conditionSelectionList2CurrentIndex,
            term.outputSelectionList1CurrentIndex, term.outputSelectionList2CurrentIndex,
            term.outputSelectionList3CurrentIndex};
}

// An index outside the list gives an empty text: with three entries, 0 to 2 give a name, -1 and 3
// do not. Two terms without a valid choice in a list therefore compare as equal there.
QString shownText(const RuleTermList& list, int index)
{
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].name : QString();
}

} // namespace

ParameterRuleTermsModel::ParameterRuleTermsModel(TreeNodeSink* node, QObject* parent)
    : QAbstractListModel(parent)
    , m_node(node)
{
    if (!node)
        qFatal("ParameterRuleTermsModel: no node");
    Terms terms;
    // The first rows carry no update marks, since there is no previous list to compare with.
    if (toTerms(node->property(Kivo::ParameterPropertyRole::RuleTerms), terms)) {
        buildRows(terms);
        m_terms = std::move(terms);
    }
    connect(node, &TreeNodeSink::dataChanged, this, &ParameterRuleTermsModel::onNodeChanged);
}

ParameterRuleTermsModel::~ParameterRuleTermsModel() = default;

bool ParameterRuleTermsModel::toTerms(const QVariant& value, Terms& terms)
{
    if (!value.isValid() || !value.canConvert<Terms>())
        return false;
    terms = value.value<Terms>();
    return true;
}

int ParameterRuleTermsModel::rowCount(const QModelIndex& parent) const
{
    // The rows are a flat list, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ParameterRuleTermsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= m_rows.size())
        return {};
    const Row& row = m_rows[size_t(index.row())];
    // The ten list roles alternate between entries and current index, so their order in the enum
    // must stay. OutputSelectionList1CurrentIndex is 261: offset 5, list 2, and the odd offset
    // selects the index.
    if (role >= ConditionSelectionList1 && role <= OutputSelectionList3CurrentIndex) {
        const int offset = role - ConditionSelectionList1;
        const int list = offset / 2;
        return offset % 2 == 0 ? QVariant(row.lists[size_t(list)]) : QVariant(row.currentIndexes[size_t(list)]);
    }
    switch (role) {
    case IsRestricted: return row.restricted;
    case IsHidden: return row.hidden;
    case IsReadOnly: return row.readOnly;
    case IsUpdated: return m_updatedRows.count(index.row()) > 0;
    default: return {};
    }
}

QHash<int, QByteArray> ParameterRuleTermsModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert({{ConditionSelectionList1, "ConditionSelectionList1"},
                  {ConditionSelectionList1CurrentIndex, "ConditionSelectionList1CurrentIndex"},
                  {ConditionSelectionList2, "ConditionSelectionList2"},
                  {ConditionSelectionList2CurrentIndex, "ConditionSelectionList2CurrentIndex"},
                  {OutputSelectionList1, "OutputSelectionList1"},
                  {OutputSelectionList1CurrentIndex, "OutputSelectionList1CurrentIndex"},
                  {OutputSelectionList2, "OutputSelectionList2"},
                  {OutputSelectionList2CurrentIndex, "OutputSelectionList2CurrentIndex"},
                  {OutputSelectionList3, "OutputSelectionList3"},
                  {OutputSelectionList3CurrentIndex, "OutputSelectionList3CurrentIndex"},
                  {IsRestricted, "IsRestricted"},
                  {IsHidden, "IsHidden"},
                  {IsReadOnly, "IsReadOnly"},
                  {IsUpdated, "IsUpdated"}});
    return names;
}

void ParameterRuleTermsModel::onNodeChanged(const Kivo::ParameterProperties& changes)
{
    const auto found = changes.find(Kivo::ParameterPropertyRole::RuleTerms);
    Terms terms;
    if (found == changes.end() || !toTerms(found->second, terms))
        return;
    // Returning here, before the marks are cleared, keeps the present marks when the same terms
    // arrive again.
    if (terms == m_terms)
        return;
    // Last change's marks go first, so that a row that stays marked animates again.
    m_updatedRows.clear();
    // The old rows are still in place, so the range is valid; without rows there would be no last
    // index to name.
    if (!m_rows.empty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {IsUpdated});
    for (size_t i = 0; i < terms.size(); ++i) {
        // The search covers the whole previous list, not just the same position, so a moved term
        // is not marked. Going from A, B to C, A, B marks only row 0. It has to run while m_terms
        // still holds the previous list.
        const bool known = std::any_of(m_terms.begin(), m_terms.end(),
                                       [&](const RuleTerm& kept) { return showsTheSame(kept, terms[i]); });
        if (!known)
            m_updatedRows.insert(int(i));
    }
    // The new marks are already set, so views that read the rows again after the reset find them.
    beginResetModel();
    m_rows.clear();
    buildRows(terms);
    // Moved last, because buildRows still reads the terms.
    m_terms = std::move(terms);
    endResetModel();
}

void ParameterRuleTermsModel::buildRows(const Terms& terms)
{
    m_rows.reserve(terms.size());
    for (const RuleTerm& term : terms)
        m_rows.push_back(rowOf(term));
}

ParameterRuleTermsModel::Row ParameterRuleTermsModel::rowOf(const RuleTerm& term)
{
    Row row;
    const auto lists = listsOf(term);
    for (size_t i = 0; i < lists.size(); ++i) {
        for (const Kivo::ControlIO::RuleTermListEntry& entry : *lists[i])
            row.lists[i] << entry.name;
    }
    // Indexes are copied unchecked, so data() can return one that lies outside its list.
    row.currentIndexes = indexesOf(term);
    row.restricted = term.isRestricted;
    row.hidden = term.isHidden;
    row.readOnly = term.isReadOnly;
    return row;
}

bool ParameterRuleTermsModel::showsTheSame(const RuleTerm& a, const RuleTerm& b)
{
    const auto listsA = listsOf(a);
    const auto listsB = listsOf(b);
    const auto indexesA = indexesOf(a);
    const auto indexesB = indexesOf(b);
    for (size_t i = 0; i < listsA.size(); ++i) {
        // Texts are compared, not index numbers: index 1 of Off, On equals index 2 of Off, Auto,
        // On. The three flags play no part.
        if (shownText(*listsA[i], indexesA[i]) != shownText(*listsB[i], indexesB[i]))
            return false;
    }
    return true;
}

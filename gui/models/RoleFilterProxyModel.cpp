/*
 * Shows the source rows whose text in chosen roles matches a pattern, and publishes how many there
 * are. Changes to the rows start a zero-interval timer, so a burst ends in one
 * onModelProxyModelUpdated(), which sorts if asked and then compares the counts. Changes to the
 * text take the other timer, which re-runs the filter. The ways to install a source all meet in
 * setSourceModelAndRoles(), where the roles are checked before anything is replaced.
 */
#include "gui/models/RoleFilterProxyModel.h"

#include <QSettings>

RoleFilterProxyModel::RoleFilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_simplified(QSettings().value(QStringLiteral("simplified_regex"), true).toBool())
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(DebounceMs);
    connect(&m_debounce, &QTimer::timeout, this, &RoleFilterProxyModel::invalidateFilter);
    m_update.setSingleShot(true);
    m_update.setInterval(0);
    // Queued, so the counts are taken after the current burst of changes.
    connect(&m_update, &QTimer::timeout, this, &RoleFilterProxyModel::onModelProxyModelUpdated, Qt::QueuedConnection);
    // The initial sort's own layout change asks for no further sort.
    connect(this, &QAbstractItemModel::layoutChanged, this, [this] { scheduleUpdate(!m_sortingInitially); });
    connect(this, &QAbstractItemModel::rowsInserted, this, [this] { scheduleUpdate(true); });
    connect(this, &QAbstractItemModel::modelReset, this, [this] { scheduleUpdate(true); });
    // Removing rows leaves the order of the rest intact, so only the counts are due.
    connect(this, &QAbstractItemModel::rowsRemoved, this, [this] { scheduleUpdate(false); });
}

void RoleFilterProxyModel::scheduleUpdate(bool initialSort)
{
    // The flag is only ever raised here, so a removal in the same burst does not cancel the sort
    // that an insertion asked for.
    if (initialSort)
        m_initialSortPending = true;
    m_update.start();
}

bool RoleFilterProxyModel::setSourceModelAndRoles(QAbstractItemModel* source, const QVector<int>& roles)
{
    if (!source)
        return false;
    QList<int> remaining = source->roleNames().keys();
    for (int role : roles) {
        // Each role is struck off once found, so {258, 258} fails at the second 258.
        if (!remaining.removeOne(role))
            return false;
    }
    // The old source is detached first so that its rows are not filtered with the new roles. The
    // base class is named explicitly because this class's own setSourceModel() leads back here.
    QSortFilterProxyModel::setSourceModel(nullptr);
    resolveRoles(source);
    m_filterRoles = roles;
    m_initialSortPending = true;
    QSortFilterProxyModel::setSourceModel(source);
    return true;
}

bool RoleFilterProxyModel::setSourceModelAndRoleNames(QAbstractItemModel* source, const QVector<QByteArray>& names)
{
    if (!source)
        return false;
    const QHash<int, QByteArray> known = source->roleNames();
    QVector<int> roles;
    roles.reserve(names.size());
    // An unknown name becomes -1, which the role check then refuses as a role the source does not
    // have.
    for (const QByteArray& name : names)
        roles.append(known.key(name, -1));
    return setSourceModelAndRoles(source, roles);
}

void RoleFilterProxyModel::setSourceModel(QAbstractItemModel* source)
{
    // With no roles, any non-empty filter text hides every row that filterIndex() leaves to the
    // text.
    setSourceModelAndRoles(source, {});
}

QString RoleFilterProxyModel::patternText(const QString& filterText, bool simplified)
{
    if (!simplified)
        return filterText;
    static const QString specials = QStringLiteral("+.()[]{}^$\\");
    QString pattern;
    // A character turns into two at most, so this is enough for any text. For example, "a.b*"
    // becomes "a\.b.+".
    pattern.reserve(filterText.size() * 2);
    for (const QChar c : filterText) {
        if (specials.contains(c)) {
            pattern += QLatin1Char('\\');
            pattern += c;
        } else if (c == QLatin1Char('*')) {
            pattern += QLatin1String(".+");
        } else if (c == QLatin1Char('?')) {
            pattern += QLatin1Char('.');
        } else {
            pattern += c;
        }
    }
    return pattern;
}

bool RoleFilterProxyModel::set_filterString(QString filterString)
{
    if (filterString == m_filterString)
        return false;
    m_filterString = filterString;
    // The pattern changes at once and only the re-filtering waits, so a row inserted during the
    // delay is already tested against the new text.
    m_pattern.setPattern(patternText(m_filterString, m_simplified));
    emit filterStringChanged(m_filterString);
    if (m_filterString.isEmpty()) {
        // Drops a pending run, which would only filter the same rows again.
        m_debounce.stop();
        invalidateFilter();
    } else {
        // Starting a running timer restarts it, so the delay counts from the last change.
        m_debounce.start();
    }
    return true;
}

void RoleFilterProxyModel::onModelProxyModelUpdated()
{
    if (m_initialSortPending) {
        m_initialSortPending = false;
        // While this is set, the layout change caused by the sort asks only for a count. Otherwise
        // each sort would schedule the next one without end.
        m_sortingInitially = true;
        applyInitialSort();
        m_sortingInitially = false;
    }
    const QAbstractItemModel* source = sourceModel();
    const int total = source ? source->rowCount() : 0;
    const int filtered = source ? rowCount() : 0;
    if (source) {
        if (total != m_totalItemCount) {
            m_totalItemCount = total;
            emit totalItemCountChanged(total);
        }
        if (filtered != m_filteredItemCount) {
            m_filteredItemCount = filtered;
            emit filteredItemCountChanged(filtered);
        }
        return;
    }
    // Without a source the filtered count is cleared first, so no listener sees more filtered rows
    // than total rows.
    if (m_filteredItemCount != 0) {
        m_filteredItemCount = 0;
        emit filteredItemCountChanged(0);
    }
    if (m_totalItemCount != 0) {
        m_totalItemCount = 0;
        emit totalItemCountChanged(0);
    }
}

bool RoleFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return false;
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    if (!index.isValid())
        return false;
    // The text is consulted only for ByFilterText: an accepted row stays visible whatever the
    // text, and any other value hides it.
    switch (filterIndex(index)) {
    case Accept:
        return true;
    case ByFilterText:
        return matchesFilterText(index);
    default:
        return false;
    }
}

int RoleFilterProxyModel::filterIndex(const QModelIndex& sourceIndex) const
{
    Q_UNUSED(sourceIndex)
    return ByFilterText;
}

bool RoleFilterProxyModel::matchesFilterText(const QModelIndex& sourceIndex) const
{
    if (m_filterString.isEmpty())
        return true;
    // An invalid pattern (a bad expression with simplified off) matches nothing.
    if (!m_pattern.isValid())
        return false;
    for (int role : m_filterRoles) {
        // One matching role is enough, and the match may lie anywhere in the text, as the pattern
        // is not anchored.
        if (m_pattern.match(sourceIndex.data(role).toString()).hasMatch())
            return true;
    }
    return false;
}

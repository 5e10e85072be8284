#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QString>
#include <QTimer>
#include <QVector>

// The filter-and-sort proxy behind every list with a filter box. QML writes
// the box's text into filterString; the text becomes a case-insensitive
// pattern and, 500 ms after the last change (at once when cleared), only the
// rows in which one of the filter roles matches it are shown. With the user
// setting "simplified_regex" (default on, read once at construction) the
// text is a simple wildcard pattern: regex specials match themselves except
// "|", "*" is one or more characters and "?" exactly one. The proxy counts
// the source's rows and the rows that pass after each burst of changes.
// Subclasses decide rows of their own (filterIndex), sort once a new source
// has settled (applyInitialSort) and look up role numbers by name
// (resolveRoles).
//
// Thread affinity: GUI thread only, as its source models.
class RoleFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QString filterString READ filterString WRITE set_filterString NOTIFY filterStringChanged)
    Q_PROPERTY(int filteredItemCount READ filteredItemCount NOTIFY filteredItemCountChanged)
    Q_PROPERTY(int totalItemCount READ totalItemCount NOTIFY totalItemCountChanged)

public:
    // What filterIndex decides for a row.
    enum Decision { Accept = 0, Reject = 1, ByFilterText = 2 };

    static constexpr int DebounceMs = 500;

    explicit RoleFilterProxyModel(QObject* parent = nullptr);

    QString filterString() const { return m_filterString; }
    int filteredItemCount() const { return m_filteredItemCount; }
    int totalItemCount() const { return m_totalItemCount; }
    QVector<int> filterRoles() const { return m_filterRoles; }
    const QRegularExpression& filterPattern() const { return m_pattern; }
    bool isSimplified() const { return m_simplified; }

    // Installs a source and the roles whose text is searched. False, with
    // the old source and roles kept, for a null source or a role the source
    // does not have (or one listed twice).
    bool setSourceModelAndRoles(QAbstractItemModel* source, const QVector<int>& roles);
    // The same with role names; a name the source does not have fails.
    bool setSourceModelAndRoleNames(QAbstractItemModel* source, const QVector<QByteArray>& names);
    // With no roles to search (a null source fails and keeps the old one).
    void setSourceModel(QAbstractItemModel* source) override;

    // The pattern of a filter text: simplified, or the text as it is.
    static QString patternText(const QString& filterText, bool simplified);

public slots:
    bool set_filterString(QString filterString);
    void onModelProxyModelUpdated();

signals:
    void filterStringChanged(QString filterString);
    void filteredItemCountChanged(int filteredItemCount);
    void totalItemCountChanged(int totalItemCount);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // Accept, Reject or ByFilterText; the base leaves every row to the text.
    virtual int filterIndex(const QModelIndex& sourceIndex) const;
    // After the first count update that follows a new source, a reset, an
    // insertion or a layout change.
    virtual void applyInitialSort() {}
    // With the new source, before it is installed.
    virtual void resolveRoles(QAbstractItemModel* source) { Q_UNUSED(source) }

private:
    bool matchesFilterText(const QModelIndex& sourceIndex) const;
    void scheduleUpdate(bool initialSort);

    QString m_filterString;
    int m_filteredItemCount = 0;
    int m_totalItemCount = 0;
    QVector<int> m_filterRoles;
    QTimer m_debounce;
    QTimer m_update;
    bool m_initialSortPending = false;
    bool m_sortingInitially = false;
    QRegularExpression m_pattern{QString(), QRegularExpression::CaseInsensitiveOption};
    bool m_simplified = true;
};

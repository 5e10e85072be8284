#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QString>
#include <QTimer>

class LogFeed;
class LogsModel;
class QSortFilterProxyModel;

// The data of one log window: its model of log entries behind a filter
// proxy, and the two filter texts (category or message, one at a time),
// applied 250 ms after the last change, with the rows set aside around the
// change so that it costs one pass over them. A filter text is a regular
// expression searched anywhere in the field, in any case; a text that is no
// valid expression is searched as typed.
//
// Thread affinity: GUI thread.
class LogsWindowData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* model READ model NOTIFY modelChanged)
    Q_PROPERTY(QString filterCategory READ filterCategory WRITE set_filterCategory NOTIFY filterCategoryChanged)
    Q_PROPERTY(QString filterMessage READ filterMessage WRITE set_filterMessage NOTIFY filterMessageChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)

public:
    static constexpr int FilterDelayMs = 250;

    // Over the program's own log.
    explicit LogsWindowData(QObject* parent = nullptr);
    // Over another feed, which must outlive this object.
    explicit LogsWindowData(LogFeed* feed, QObject* parent = nullptr);
    ~LogsWindowData() override;

    QAbstractItemModel* model() const { return m_model; }
    QString filterCategory() const { return m_filterCategory; }
    QString filterMessage() const { return m_filterMessage; }
    bool isLoaded() const;
    LogsModel* logsModel() const { return m_logs; }
    QSortFilterProxyModel* proxy() const { return m_proxy; }

public slots:
    bool set_filterCategory(QString text);
    bool set_filterMessage(QString text);
    void copyToClipboard(uint row);
    void clear();
    void pause(bool paused);
    void freeze(bool frozen);
    // What the filter timer runs: the last text given, at once.
    void applyPendingFilter();

signals:
    void modelChanged(QAbstractItemModel* model);
    void filterCategoryChanged(QString filterCategory);
    void filterMessageChanged(QString filterMessage);
    void loadedChanged();

private:
    void setPendingFilter(const QString& text, int role);

    LogFeed* m_feed;
    QSortFilterProxyModel* m_proxy;
    LogsModel* m_logs;
    QAbstractItemModel* m_model = nullptr;
    QString m_filterCategory;
    QString m_filterMessage;
    QString m_pendingText;
    int m_pendingRole;
    QTimer m_filterTimer;
};

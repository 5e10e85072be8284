#pragma once

#include "gui/logs/LogEntry.h"
#include "gui/logs/LogLineStyle.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QTimer>

#include <deque>

class LogFeed;

// The log window's list of log entries: the current log file when it opens,
// then each new line as it is written. New lines are dropped while paused
// and held back while frozen (released as one block); clear() empties the
// visible list only. At most MaxLines entries are kept: beyond that the
// oldest go, TrimBlock at a time, so a window left open for days stays
// bounded.
//
// The file is asked for once, without waiting: until it answers (or
// LoadTimeoutMs passes, after which a late answer is ignored) the list is
// empty, and live lines are dropped since the answer holds them already.
//
// Thread affinity: GUI thread, as its feed.
class LogsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        DisplayRole = Qt::DisplayRole,
        CategoryRole = 257,
        MessageRole,
        LineRole,
        LocationRole,
        IsErrorRole,
        DateTimeRole,
    };

    static constexpr int MaxLines = 100000;
    static constexpr int TrimBlock = 1000;
    static constexpr int LoadTimeoutMs = 5000;

    // Asks the feed for its lines at once; the feed must outlive the model.
    explicit LogsModel(LogFeed* feed, QObject* parent = nullptr, int loadTimeoutMs = LoadTimeoutMs);
    ~LogsModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isLoaded() const { return m_loaded; }
    bool isPaused() const { return m_paused; }
    bool isFrozen() const { return m_frozen; }
    int heldCount() const { return int(m_held.size()); }

    void setPaused(bool paused) { m_paused = paused; }
    void setFrozen(bool frozen);
    void clear();
    // Around a change of the proxy's filter: the rows leave the model and
    // come back as two resets instead of one change per run of rows.
    void setAside();
    void restoreAside();

signals:
    // The file's lines are in (or the wait for them ended).
    void loaded();

private:
    void onLatestLogData(const QStringList& lines);
    void onLoadTimeout();
    void onNewMessage(const QString& line);
    void append(std::deque<LogEntry>& entries);
    void trimToLimit();

    LogFeed* m_feed;
    LogLineStyle m_style;
    std::deque<LogEntry> m_visible;
    std::deque<LogEntry> m_aside;
    std::deque<LogEntry> m_held;
    bool m_paused = false;
    bool m_frozen = false;
    bool m_loaded = false;
    QMetaObject::Connection m_answer;
    QTimer m_loadTimeout;
};

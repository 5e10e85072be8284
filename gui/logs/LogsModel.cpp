/*
 * Keeps the log's entries in three queues: the visible rows, the lines held while frozen, and the
 * rows set aside during a filter change. The feed's first answer fills the visible rows; after
 * that, or after the timeout, live lines go through onNewMessage to append, which trims the list
 * to its limit. Each change to the visible rows sits between the matching begin and end calls,
 * which the attached proxy relies on.
 */
#include "gui/logs/LogsModel.h"

#include "gui/logs/LogFeed.h"

#include "KivoCommon/LogCategories.h"

#include <iterator>

LogsModel::LogsModel(LogFeed* feed, QObject* parent, int loadTimeoutMs)
    : QAbstractItemModel(parent)
    , m_feed(feed)
{
    m_loadTimeout.setSingleShot(true);
    m_loadTimeout.setInterval(loadTimeoutMs);
    connect(&m_loadTimeout, &QTimer::timeout, this, &LogsModel::onLoadTimeout);
    // Only this request's answer: another window's later request answers
    // every feed again.
    m_answer = connect(m_feed, &LogFeed::latestLogData, this, &LogsModel::onLatestLogData);
    connect(m_feed, &LogFeed::newMessage, this, &LogsModel::onNewMessage);
    // The timer and the connections come before the request, so even an answer given inside the
    // call is received and stops the timer.
    m_loadTimeout.start();
    m_feed->requestLatestLogData();
}

LogsModel::~LogsModel() = default;

QModelIndex LogsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= rowCount())
        return QModelIndex();
    // The pointer is only an identifier here: data() goes by the row number.
    return createIndex(row, column, const_cast<LogEntry*>(&m_visible[std::size_t(row)]));
}

QModelIndex LogsModel::parent(const QModelIndex& child) const
{
    Q_UNUSED(child)
    return QModelIndex();
}

int LogsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

int LogsModel::columnCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent)
    return 1;
}

QVariant LogsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const LogEntry& entry = m_visible[std::size_t(index.row())];
    switch (role) {
    case DisplayRole:
        return m_style.display(entry);
    case CategoryRole:
        return entry.category;
    case MessageRole:
        return entry.message;
    case LineRole:
        return entry.line();
    case LocationRole:
        return entry.location;
    case IsErrorRole:
        return entry.isError();
    case DateTimeRole:
        return entry.dateTime();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> LogsModel::roleNames() const
{
    // Starts from the base names so that the standard roles, "display" among them, stay available
    // to QML.
    QHash<int, QByteArray> names = QAbstractItemModel::roleNames();
    names.insert(CategoryRole, QByteArrayLiteral("category"));
    names.insert(MessageRole, QByteArrayLiteral("message"));
    names.insert(LineRole, QByteArrayLiteral("line"));
    names.insert(LocationRole, QByteArrayLiteral("location"));
    names.insert(IsErrorRole, QByteArrayLiteral("isError"));
    names.insert(DateTimeRole, QByteArrayLiteral("datetime"));
    return names;
}

void LogsModel::onLatestLogData(const QStringList& lines)
{
    // Dropping the connection and stopping the timer makes the load end once, by the answer or by
    // the timeout.
    disconnect(m_answer);
    m_loadTimeout.stop();
    std::vector<LogEntry> entries = LogEntry::fromLines(lines);
    // Keeps the newest entries: of 100500, the first 500 are skipped.
    const std::size_t keep = std::min(entries.size(), std::size_t(MaxLines));
    beginResetModel();
    m_visible.assign(std::make_move_iterator(entries.end() - std::ptrdiff_t(keep)),
                     std::make_move_iterator(entries.end()));
    endResetModel();
    // Set before the signal, so a receiver that asks isLoaded() gets true.
    m_loaded = true;
    emit loaded();
}

void LogsModel::onLoadTimeout()
{
    // Live lines are accepted from here on, and a late answer would overwrite them through
    // assign().
    disconnect(m_answer);
    qCWarning(logMain()).noquote() << "LogsModel: the log did not send its lines within" << m_loadTimeout.interval() << "ms";
    m_loaded = true;
    emit loaded();
}

void LogsModel::onNewMessage(const QString& line)
{
    // Before the answer every line is in it already.
    if (!m_loaded || m_paused)
        return;
    const QString text = line.trimmed();
    if (text.isEmpty())
        return;
    // A queue of one, because append() takes a queue and empties it.
    std::deque<LogEntry> entry{LogEntry::parse(text)};
    if (m_frozen) {
        m_held.push_back(std::move(entry.front()));
        // Held lines have the same limit as visible ones, so a long freeze loses its oldest lines
        // and memory stays bounded.
        if (m_held.size() > std::size_t(MaxLines))
            m_held.pop_front();
        return;
    }
    append(entry);
}

void LogsModel::append(std::deque<LogEntry>& entries)
{
    // Without this, an unfreeze with nothing held would announce a range whose last row lies
    // before its first.
    if (entries.empty())
        return;
    const int first = rowCount();
    // The last row is inclusive: three entries added to ten rows are announced as 10 to 12.
    beginInsertRows(QModelIndex(), first, first + int(entries.size()) - 1);
    std::move(entries.begin(), entries.end(), std::back_inserter(m_visible));
    // Moving leaves emptied elements behind in the source queue, so they are removed here.
    entries.clear();
    endInsertRows();
    trimToLimit();
}

void LogsModel::trimToLimit()
{
    if (m_visible.size() <= std::size_t(MaxLines))
        return;
    // A block at a time: each removal makes the proxy renumber every row.
    const std::size_t excess = m_visible.size() - std::size_t(MaxLines);
    // With 100001 rows the excess is 1 but 1000 go, leaving 99001, so the next 999 single lines
    // need no removal. A released block of 5000 on a full list removes 5000.
    const std::size_t drop = std::min(m_visible.size(), std::max(excess, std::size_t(TrimBlock)));
    beginRemoveRows(QModelIndex(), 0, int(drop) - 1);
    m_visible.erase(m_visible.begin(), m_visible.begin() + std::ptrdiff_t(drop));
    endRemoveRows();
}

void LogsModel::setFrozen(bool frozen)
{
    m_frozen = frozen;
    if (!frozen)
        append(m_held);
}

// Held lines are untouched and still appear when the window is unfrozen.
void LogsModel::clear()
{
    beginResetModel();
    m_visible.clear();
    endResetModel();
}

void LogsModel::setAside()
{
    beginResetModel();
    // Swapping avoids copying the entries. Each call must be followed by restoreAside(): a second
    // call in a row would swap the rows back and then clear them.
    m_aside.swap(m_visible);
    m_visible.clear();
    endResetModel();
}

void LogsModel::restoreAside()
{
    beginResetModel();
    // Rows added since setAside() would be swapped out and cleared, so both calls belong in one
    // uninterrupted step on the GUI thread.
    m_visible.swap(m_aside);
    m_aside.clear();
    endResetModel();
}

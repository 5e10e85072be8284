#include "gui/logs/LogsWindowData.h"

#include "gui/logs/ApplicationLogFeed.h"
#include "gui/logs/LogsModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

LogsWindowData::LogsWindowData(QObject* parent)
    : LogsWindowData(new ApplicationLogFeed, parent)
{
    // Made for this window alone: it goes with it.
    m_feed->setParent(this);
}

LogsWindowData::LogsWindowData(LogFeed* feed, QObject* parent)
    : QObject(parent)
    , m_feed(feed)
    , m_proxy(new QSortFilterProxyModel(this))
    , m_logs(new LogsModel(feed, this))
    , m_pendingRole(LogsModel::CategoryRole)
{
    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(FilterDelayMs);
    connect(&m_filterTimer, &QTimer::timeout, this, &LogsWindowData::applyPendingFilter);
    connect(m_logs, &LogsModel::loaded, this, &LogsWindowData::loadedChanged);
    m_proxy->setSourceModel(m_logs);
    m_proxy->setFilterRole(LogsModel::CategoryRole);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setDynamicSortFilter(true);
    m_model = m_proxy;
    emit modelChanged(m_model);
}

LogsWindowData::~LogsWindowData()
{
    // The proxy lets go of the model before either goes.
    m_proxy->setSourceModel(nullptr);
}

bool LogsWindowData::isLoaded() const
{
    return m_logs->isLoaded();
}

bool LogsWindowData::set_filterCategory(QString text)
{
    if (text == m_filterCategory)
        return false;
    m_filterCategory = text;
    setPendingFilter(text, LogsModel::CategoryRole);
    emit filterCategoryChanged(text);
    return true;
}

bool LogsWindowData::set_filterMessage(QString text)
{
    if (text == m_filterMessage)
        return false;
    m_filterMessage = text;
    setPendingFilter(text, LogsModel::MessageRole);
    emit filterMessageChanged(text);
    return true;
}

void LogsWindowData::setPendingFilter(const QString& text, int role)
{
    m_pendingText = text;
    m_pendingRole = role;
    m_filterTimer.start();
}

void LogsWindowData::applyPendingFilter()
{
    // The rows step aside while the filter changes: the proxy then maps
    // them afresh in one pass, where a changed filter over a long log would
    // otherwise be applied as one removal or insertion per run of rows.
    m_logs->setAside();
    m_proxy->setFilterRole(m_pendingRole);
    // Half-typed patterns ("(", "[F0") would match nothing: they are
    // looked for as typed until they make a valid pattern.
    QRegularExpression pattern(m_pendingText, QRegularExpression::CaseInsensitiveOption);
    if (!pattern.isValid())
        pattern.setPattern(QRegularExpression::escape(m_pendingText));
    m_proxy->setFilterRegularExpression(pattern);
    m_logs->restoreAside();
}

void LogsWindowData::copyToClipboard(uint row)
{
    const QModelIndex index = m_proxy->index(int(row), 0);
    if (!index.isValid())
        return;
    QGuiApplication::clipboard()->setText(index.data(LogsModel::LineRole).toString());
}

void LogsWindowData::clear()
{
    m_logs->clear();
}

void LogsWindowData::pause(bool paused)
{
    m_logs->setPaused(paused);
}

void LogsWindowData::freeze(bool frozen)
{
    m_logs->setFrozen(frozen);
}

#include "ToolProgress.h"

#include "ToolConsole.h"

#include "engine/core/KivoEngine.h"

ToolProgress::~ToolProgress()
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    end();
}

void ToolProgress::follow(KivoEngine& engine)
{
    const auto direct = Qt::DirectConnection;
    m_connections.push_back(QObject::connect(&engine, &KivoEngine::progressStart, &engine,
                                             [this](QString title, int) { start(title); }, direct));
    m_connections.push_back(QObject::connect(&engine, &KivoEngine::progressUpdate, &engine,
                                             [this](int percent, int, QString title) { update(percent, title); },
                                             direct));
    m_connections.push_back(QObject::connect(&engine, &KivoEngine::progressFinish, &engine, [this] { end(); }, direct));
}

QString ToolProgress::lineFor(const QString& title, int percent)
{
    if (percent < 0)
        return title;
    const QString number = QStringLiteral("%1%").arg(qMin(percent, 100), 3);
    return title.isEmpty() ? number : number + QLatin1Char(' ') + title;
}

void ToolProgress::start(const QString& title)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_title = title;
    m_percent = -1;
    // The same task starting again (a step of the ladder) is no news in a log.
    showLocked(title != m_shownTitle);
}

void ToolProgress::update(int percent, const QString& title)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An update without a text (the read's own counter) keeps the task's.
    const bool retitled = !title.isEmpty() && title != m_title;
    if (retitled)
        m_title = title;
    m_percent = percent;
    showLocked(retitled);
}

void ToolProgress::end()
{
    ToolConsole::endStatus();
}

void ToolProgress::showLocked(bool force)
{
    if (ToolConsole::stderrIsTerminal()) {
        ToolConsole::showStatus(lineFor(m_title, m_percent));
        return;
    }
    const int quarter = m_percent < 0 ? -1 : qMin(m_percent, 100) / 25;
    if (m_title != m_shownTitle)
        m_shownQuarter = -1;
    if (!force && m_title == m_shownTitle && quarter <= m_shownQuarter)
        return;
    if (m_title.isEmpty() && m_percent < 0)
        return;
    m_shownTitle = m_title;
    m_shownQuarter = quarter;
    ToolConsole::showStatus(lineFor(m_title, m_percent));
}

#include "tests/support/LogCapture.h"

#include <algorithm>
#include <vector>

namespace {

std::mutex capturesMutex;
// The innermost capture takes the messages.
std::vector<LogCapture*> captures;
QtMessageHandler original = nullptr;

} // namespace

LogCapture::LogCapture(const char* category)
    : LogCapture(QStringList{QString::fromLatin1(category)})
{
}

LogCapture::LogCapture(QStringList categories)
    : m_categories(std::move(categories))
{
    std::lock_guard<std::mutex> lock(capturesMutex);
    if (captures.empty())
        original = qInstallMessageHandler(&LogCapture::handle);
    captures.push_back(this);
}

LogCapture::~LogCapture()
{
    std::lock_guard<std::mutex> lock(capturesMutex);
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
    if (captures.empty())
        qInstallMessageHandler(original);
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    std::function<void(const QString&)> onMessage;
    {
        std::lock_guard<std::mutex> lock(capturesMutex);
        LogCapture* active = captures.empty() ? nullptr : captures.back();
        if (active && context.category && active->m_categories.contains(QString::fromLatin1(context.category))) {
            std::lock_guard<std::mutex> messagesLock(active->m_mutex);
            active->m_messages.append({type, message});
            onMessage = active->m_onMessage;
        } else if (original) {
            original(type, context, message);
        }
    }
    // Unlocked: the callback may log, or wait for a thread that logs.
    if (onMessage)
        onMessage(message);
}

void LogCapture::setOnMessage(std::function<void(const QString&)> onMessage)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onMessage = std::move(onMessage);
}

QStringList LogCapture::messages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList all;
    for (const auto& entry : m_messages)
        all.append(entry.second);
    return all;
}

QStringList LogCapture::messages(QtMsgType type) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList some;
    for (const auto& entry : m_messages)
        if (entry.first == type)
            some.append(entry.second);
    return some;
}

int LogCapture::count(const QString& text) const
{
    const QStringList all = messages();
    return int(std::count_if(all.cbegin(), all.cend(), [&text](const QString& message) { return message.contains(text); }));
}

QString LogCapture::joined() const
{
    return messages().join(QLatin1Char('\n'));
}

/*
 * Routes Qt log messages to the innermost live capture. The first capture installs one
 * process-wide handler and the last one to go puts the earlier handler back. The stack of captures
 * is shared and guarded by one mutex, each message list by its own.
 */
#include "LogCapture.h"

#include <QLoggingCategory>

#include <algorithm>
#include <vector>

namespace {

std::mutex capturesMutex;
// The innermost capture takes the messages.
std::vector<LogCapture*> captures;
QtMessageHandler original = nullptr;

} // namespace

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
    // Erasing by pointer, not from the back, lets captures end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
    if (captures.empty())
        qInstallMessageHandler(original);
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    std::lock_guard<std::mutex> lock(capturesMutex);
    LogCapture* active = captures.empty() ? nullptr : captures.back();
    // Only the innermost capture is asked: a category it does not list goes to the earlier
    // handler, even when an outer capture lists it.
    if (active && active->m_categories.contains(QString::fromLatin1(context.category))) {
        std::lock_guard<std::mutex> messagesLock(active->m_mutex);
        active->m_messages.append(message);
    } else if (original) {
        original(type, context, message);
    }
}

QStringList LogCapture::messages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

int LogCapture::count(const QString& text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int found = 0;
    for (const QString& message : m_messages)
        if (message.contains(text))
            ++found;
    return found;
}

QString LogCapture::joined() const
{
    // messages() takes the lock, which must not be held here as well, since std::mutex is not
    // recursive.
    return messages().join(QLatin1Char('\n'));
}

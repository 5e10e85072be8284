/*
 * Collects log messages for tests through Qt's process-wide message handler. The first capture
 * installs the handler and remembers the previous one; the last to go puts that back. Messages
 * whose category the innermost capture does not list go on to the previous handler.
 */
#include "LinkLogCapture.h"

#include <QLoggingCategory>

#include <algorithm>
#include <vector>

namespace {

std::mutex capturesMutex;
// The innermost capture takes the messages.
std::vector<LinkLogCapture*> captures;
QtMessageHandler original = nullptr;

} // namespace

LinkLogCapture::LinkLogCapture(QStringList categories)
    : m_categories(std::move(categories))
{
    std::lock_guard<std::mutex> lock(capturesMutex);
    if (captures.empty())
        original = qInstallMessageHandler(&LinkLogCapture::handle);
    captures.push_back(this);
}

LinkLogCapture::~LinkLogCapture()
{
    std::lock_guard<std::mutex> lock(capturesMutex);
    // Removes by value instead of popping the back, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
    if (captures.empty())
        qInstallMessageHandler(original);
}

void LinkLogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    std::lock_guard<std::mutex> lock(capturesMutex);
    LinkLogCapture* active = captures.empty() ? nullptr : captures.back();
    if (active && active->m_categories.contains(QString::fromLatin1(context.category))) {
        // capturesMutex is still held here, so the capture cannot leave the list and be destroyed
        // while a message is being stored. Locks are taken in this order.
        std::lock_guard<std::mutex> messagesLock(active->m_mutex);
        active->m_messages.append(message);
    } else if (original) {
        original(type, context, message);
    }
}

QStringList LinkLogCapture::messages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

int LinkLogCapture::count(const QString& text) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int found = 0;
    for (const QString& message : m_messages)
        if (message.contains(text))
            ++found;
    return found;
}

QString LinkLogCapture::joined() const
{
    return messages().join(QLatin1Char('\n'));
}

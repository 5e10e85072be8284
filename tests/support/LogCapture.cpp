#include "tests/support/LogCapture.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>

namespace {

QMutex lock;
QByteArray capturedCategory;
QList<QPair<QtMsgType, QString>> captured;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QMutexLocker locker(&lock);
    if (context.category && capturedCategory == context.category)
        captured.append({type, message});
}

} // namespace

LogCapture::LogCapture(const char* category)
{
    {
        QMutexLocker locker(&lock);
        capturedCategory = category;
        captured.clear();
    }
    m_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList LogCapture::messages() const
{
    QMutexLocker locker(&lock);
    QStringList all;
    for (const auto& entry : captured)
        all.append(entry.second);
    return all;
}

QStringList LogCapture::messages(QtMsgType type) const
{
    QMutexLocker locker(&lock);
    QStringList some;
    for (const auto& entry : captured)
        if (entry.first == type)
            some.append(entry.second);
    return some;
}

// The bridge's part in the open-file hand-over and its hold on the UI lock.
#include "gui/bridge/GuiIO.h"

#include "gui/handover/HandOverReceiver.h"
#include "gui/handover/HandOverRequest.h"

#include "KivoCommon/LogCategories.h"

#include <QWindow>

#include <chrono>

// Receives file names from a second instance and passes acceptable ones to the engine, and holds
// the bridge's own UI lock for the GUI. listenForHandOver must run first, as it creates the
// receiver whose signals lead to the two request handlers.
bool GuiIO::listenForHandOver(const QString& baseName)
{
    // Receiver and connections are made once, so listening again after a failure does not deliver
    // a request twice.
    if (!m_handOver) {
        m_handOver = new HandOverReceiver(this);
        QObject::connect(m_handOver, &HandOverReceiver::received, this, &GuiIO::handleOpenFileRequest);
        QObject::connect(m_handOver, &HandOverReceiver::refused, this, &GuiIO::refuseOpenFileRequest);
    }
    const bool listening = m_handOver->listen(baseName);
    if (!listening)
        qCWarning(logMain()).noquote() << kivoTag("GuiIO::listenForHandOver", __LINE__)
                                       << "cannot listen for files of a second instance";
    return listening;
}

bool GuiIO::tryGetUILock(QString desc)
{
    // The lock is not counted: a second request while the bridge holds it fails.
    if (m_uiLock.held())
        return false;
    return m_uiLock.tryLock(desc);
}

void GuiIO::releaseUILock()
{
    m_uiLock.release();
}

void GuiIO::handleOpenFileRequest(QByteArray data)
{
    if (!data.isEmpty()) {
        const HandOverRequest request = HandOverRequest::fromBytes(data);
        if (!request.isAcceptable()) {
            qCWarning(logMain()).noquote() << kivoTag("GuiIO::handleOpenFileRequest", __LINE__) << "refused"
                                           << HandOverRequest::printable(request.receivedName()) << "-"
                                           << request.reason();
        } else {
            // Only tests that no dialog owns the screen; the engine takes
            // the lock again for the open itself.
            UILock lock;
            if (lock.tryLockFor(std::chrono::milliseconds(HandOverLockWaitMs), QStringLiteral("opensocket"))) {
                // The item carries the checked fileName(), not the raw bytes that the debug text
                // mentions.
                enqueueAction("GuiIO::handleOpenFileRequest", __LINE__, "openWithLock(QString::fromUtf8(data))",
                              QueueItem::make(QStringLiteral("openWithLock"), QueuePriority::DEFAULT,
                                              QueueNotify::DEFAULT, request.fileName()));
            } else {
                qCDebug(logMain()).noquote() << kivoTag("GuiIO::handleOpenFileRequest", __LINE__)
                                             << "failed to get uilock" << HandOverRequest::printable(uiLockOwner());
            }
        }
    }
    // Reached on every path, also for empty data, a refused name or a busy lock, so starting the
    // program again brings the window forward.
    if (m_window) {
        m_window->raise();
        m_window->requestActivate();
    }
}

void GuiIO::refuseOpenFileRequest(QString reason)
{
    qCWarning(logMain()).noquote() << kivoTag("GuiIO::handleOpenFileRequest", __LINE__) << "refused:" << reason;
}

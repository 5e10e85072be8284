#include "gui/platform/BtServiceStarter.h"

#include <QThread>

BtServiceStarter::BtServiceStarter(StartFunction start, QObject* parent)
    : QObject(parent)
    , m_start(std::move(start))
{
}

BtServiceStarter::~BtServiceStarter()
{
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

bool BtServiceStarter::start(bool elevateIfDenied)
{
    if (m_worker)
        return false;
    const StartFunction startService = m_start;
    m_worker = QThread::create([this, startService, elevateIfDenied] {
        const bool running = startService ? startService(elevateIfDenied) : false;
        emit finished(running);
    });
    m_worker->setObjectName(QStringLiteral("thread_btServiceStart"));
    connect(m_worker, &QThread::finished, this, [this] {
        m_worker->deleteLater();
        m_worker = nullptr;
    });
    m_worker->start();
    return true;
}

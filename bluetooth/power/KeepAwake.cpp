/*
 * Folds overlapping requests into at most one hold on a SleepInhibitor, whose acquire and release
 * run with the mutex held. The free functions at the end forward to a single shared instance.
 */
#include "bluetooth/power/KeepAwake.h"

#include "bluetooth/power/LogindSleepInhibitor.h"

#include "KivoCommon/LogCategories.h"

namespace KivoBluetooth {

KeepAwake::KeepAwake(std::unique_ptr<SleepInhibitor> inhibitor)
    : m_inhibitor(std::move(inhibitor))
{
}

void KeepAwake::request()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_requests;
    if (!m_held && m_inhibitor)
        m_held = m_inhibitor->acquire();
}

void KeepAwake::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_requests == 0) {
        qCWarning(logBluetooth()).noquote() << "KeepAwake::release" << "release without a request, ignored";
        return;
    }
    // With two requests, the first release leaves 1 and keeps the hold; the second reaches 0 and
    // gives it back. m_held is false after a refused acquire or with a null inhibitor, so neither
    // is released.
    if (--m_requests == 0 && m_held) {
        m_inhibitor->release();
        m_held = false;
    }
}

int KeepAwake::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool KeepAwake::isHeld() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
}

std::shared_ptr<KeepAwake> KeepAwake::processWide()
{
    static const std::shared_ptr<KeepAwake> keepAwake =
        std::make_shared<KeepAwake>(std::make_unique<LogindSleepInhibitor>());
    return keepAwake;
}

void requestKeepAwake()
{
    KeepAwake::processWide()->request();
}

void releaseKeepAwake()
{
    KeepAwake::processWide()->release();
}

} // namespace KivoBluetooth

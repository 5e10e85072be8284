#include "gui/platform/WindowCloseGuard.h"

#include <QEvent>

WindowCloseGuard::WindowCloseGuard(QWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
    if (window)
        window->installEventFilter(this);
}

bool WindowCloseGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_disabled) {
        event->ignore();
        ++m_refused;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

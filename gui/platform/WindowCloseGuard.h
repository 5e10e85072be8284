#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

// Keeps the main window from being closed from its title bar while the
// dialog host shows something (a dialog, a progress display, an action):
// close requests are refused while disabled. GUI thread.
class WindowCloseGuard : public QObject
{
    Q_OBJECT

public:
    WindowCloseGuard(QWindow* window, QObject* parent);

    void setCloseDisabled(bool disabled) { m_disabled = disabled; }
    bool isCloseDisabled() const { return m_disabled; }
    int refusedCount() const { return m_refused; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> m_window;
    bool m_disabled = false;
    int m_refused = 0;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

// The running task's progress beside the window's taskbar entry, and the
// alert that asks for the user's attention. This desktop has no taskbar
// progress, so the state is kept (for views and tests) and the alert goes
// to the window manager (urgency hint). GUI thread.
class TaskbarProgress : public QObject
{
    Q_OBJECT

public:
    TaskbarProgress(QWindow* window, QObject* parent);

    // An indeterminate bar (0..0) for a spinner, else 0..100, at 0, shown.
    void start(bool indeterminate);
    void setValue(int value);
    // Hidden and reset.
    void stop();
    void alert();

    bool isVisible() const { return m_visible; }
    int minimum() const { return 0; }
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }
    int alertCount() const { return m_alerts; }

private:
    QPointer<QWindow> m_window;
    bool m_visible = false;
    int m_maximum = 100;
    int m_value = 0;
    int m_alerts = 0;
};

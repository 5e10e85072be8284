#pragma once

#include <QObject>

// The steps after the user confirmed a new friendly name: the rename, a
// reboot of the chair and a device search that finds it again. Each task's
// result advances one step; a failed step does not stop the chain, but the
// outcome is a success only when both the rename and the final search
// succeeded (a rescan that finds the chair says nothing about its name).
//
// Thread affinity: GUI thread.
class FriendlyNameSequence : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(bool started READ started NOTIFY stepChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY stepChanged)
    Q_PROPERTY(bool succeeded READ succeeded NOTIFY stepChanged)

public:
    // What the dialog does next.
    enum Next {
        Next_Nothing = 0,
        Next_Reboot,
        Next_Rescan,
        Next_Report,
    };
    Q_ENUM(Next)

    using QObject::QObject;

    // -1 before the rename, 0 while it runs, 1 reboot, 2 search, 3 finished.
    int step() const { return m_step; }
    bool started() const { return m_step >= 0; }
    bool finished() const { return m_step >= 3; }
    bool succeeded() const { return finished() && m_renamed && m_found; }

    // The rename was enqueued.
    Q_INVOKABLE void start();
    // The running step's task ended with rc; returns what to do next.
    Q_INVOKABLE int advance(bool rc);

signals:
    void stepChanged();

private:
    int m_step = -1;
    bool m_renamed = false;
    bool m_found = false;
};

#pragma once

#include <QObject>

#include <functional>

class QThread;

// Starts the Bluetooth support service on a worker thread of its own, so
// the GUI thread never waits for the service manager or for an elevated
// restart of the program. One start at a time: a start asked for while one
// runs is refused, and the running one reports.
//
// Thread affinity: created and used on the GUI thread. The start function
// runs on the worker, which touches nothing else; finished() is emitted
// there and reaches GUI-thread receivers queued.
class BtServiceStarter : public QObject
{
    Q_OBJECT

public:
    // elevateIfDenied -> whether the service runs afterwards; may block.
    using StartFunction = std::function<bool(bool elevateIfDenied)>;

    explicit BtServiceStarter(StartFunction start, QObject* parent = nullptr);
    // Waits for a start that is still running.
    ~BtServiceStarter() override;

    // False (nothing started) while a start runs.
    bool start(bool elevateIfDenied);
    bool isStarting() const { return m_worker != nullptr; }

signals:
    void finished(bool running);

private:
    StartFunction m_start;
    QThread* m_worker = nullptr;
};

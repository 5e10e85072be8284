#pragma once

#include <QObject>

#include <atomic>

// Counts how often a signal connected to count() fired, for an operation
// that needs to know what a nested operation emitted. Any thread.
class SignalSpy : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    int value() const { return m_count.load(); }

public slots:
    void count() { ++m_count; }

private:
    std::atomic<int> m_count{0};
};

/*
 * Runs the Bluetooth task against a simulated kit and a manual clock, and records what it reports.
 * startStack builds the thread object from the fixture's clock, kit and keepAwake, and attaches a
 * TaskSignalLog to its task. The task works on another thread, so its signals reach the log as
 * queued events while the test thread spins its loop; flush serves both threads in turn.
 * LogCapture separately collects Qt's log messages.
 */
#include "StackTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>

#include <future>

namespace KivoTest {

using namespace KivoBluetooth;

SimDeviceSpec deviceSpec(const QBluetoothAddress& address, const QString& name, quint32 classOfDevice, bool paired)
{
    SimDeviceSpec spec;
    spec.address = address;
    spec.name = name;
    spec.classOfDevice = classOfDevice;
    spec.paired = paired;
    return spec;
}

// The condition is tested before any waiting, so one that already holds succeeds at once.
// timeoutMs is real time, not the manual clock's, and running over it gives false rather than a
// test failure.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Gives the other threads time to run when no events are waiting here.
        QThread::msleep(1);
    }
    return true;
}

void deliverQueued()
{
    // Events posted while one round delivers wait for the next.
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
}

// order keeps the sequence across different signals, while the other members keep each signal's
// arguments or count.
TaskSignalLog::TaskSignalLog(QtBluetoothWCLTask* task)
{
    connect(task, &QtBluetoothWCLTask::error, this, [this](uint handle, QtBluetoothWCLError e) {
        order << QStringLiteral("error");
        errors.append({handle, e});
    });
    connect(task, &QtBluetoothWCLTask::addRemoteKSK, this, [this](QBluetoothAddress a, QString n, uint c) {
        order << QStringLiteral("addRemoteKSK");
        found.append({a, n, c});
    });
    connect(task, &QtBluetoothWCLTask::inquiryFinished, this, [this] {
        order << QStringLiteral("inquiryFinished");
        ++inquiryFinished;
    });
    connect(task, &QtBluetoothWCLTask::remoteKSKNameChanged, this, [this](QBluetoothAddress a, QString n) {
        order << QStringLiteral("remoteKSKNameChanged");
        nameChanges.append({a, n});
    });
    connect(task, &QtBluetoothWCLTask::pairingFinished, this, [this](QBluetoothAddress a) {
        order << QStringLiteral("pairingFinished");
        pairingFinished.append(a);
    });
    connect(task, &QtBluetoothWCLTask::serviceDiscovered, this, [this](QBluetoothServiceInfo info) {
        order << QStringLiteral("serviceDiscovered");
        services.append(info);
    });
    connect(task, &QtBluetoothWCLTask::serviceDiscoveryFinished, this, [this] {
        order << QStringLiteral("serviceDiscoveryFinished");
        ++serviceDiscoveryFinished;
    });
    // Not in order: it follows every discovery, whatever the order checks look at.
    connect(task, &QtBluetoothWCLTask::serviceDiscoveryEnded, this,
            [this](uint handle) { serviceDiscoveryEnded.append(handle); });
    connect(task, &QtBluetoothWCLTask::connected, this, [this](uint handle, QBluetoothDeviceInfo device) {
        order << QStringLiteral("connected");
        connected.append({handle, device});
    });
    connect(task, &QtBluetoothWCLTask::disconnected, this, [this](uint handle) {
        order << QStringLiteral("disconnected");
        disconnected.append(handle);
    });
    connect(task, &QtBluetoothWCLTask::dataSent, this, [this](uint handle, int size) {
        order << QStringLiteral("dataSent");
        sent.append({handle, size});
    });
    connect(task, &QtBluetoothWCLTask::dataReceived, this, [this](uint handle, QByteArray bytes) {
        order << QStringLiteral("dataReceived");
        received.append({handle, bytes});
    });
    connect(task, &QtBluetoothWCLTask::listening, this, [this](uint handle) {
        order << QStringLiteral("listening");
        listening.append(handle);
    });
}

// Handle 0 selects the errors that belong to no link.
QVector<QtBluetoothWCLError> TaskSignalLog::errorsFor(uint handle) const
{
    QVector<QtBluetoothWCLError> found;
    for (const Error& e : errors)
        if (e.handle == handle)
            found.append(e.error);
    return found;
}

// Joins the pieces in order of arrival, so a check does not depend on how the data was split.
QByteArray TaskSignalLog::receivedFor(uint handle) const
{
    QByteArray bytes;
    for (const Received& r : received)
        if (r.handle == handle)
            bytes += r.bytes;
    return bytes;
}

namespace {
QMutex captureMutex;
QStringList* captured = nullptr;
QtMessageHandler previousHandler = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        // The lock ends before the previous handler is called, so a message logged from there
        // cannot deadlock on this non-recursive mutex.
        QMutexLocker lock(&captureMutex);
        if (captured)
            captured->append(message);
    }
    if (type >= QtWarningMsg && previousHandler)
        previousHandler(type, context, message);
}
} // namespace

// One capture at a time: the list and the previous handler are single globals.
LogCapture::LogCapture()
{
    QMutexLocker lock(&captureMutex);
    captured = new QStringList;
    previousHandler = qInstallMessageHandler(captureHandler);
}

LogCapture::~LogCapture()
{
    // The handler goes first, then the list. A thread still inside captureHandler finds either the
    // whole list or null, as both sides take the mutex.
    qInstallMessageHandler(previousHandler);
    QMutexLocker lock(&captureMutex);
    delete captured;
    captured = nullptr;
}

QStringList LogCapture::messages() const
{
    QMutexLocker lock(&captureMutex);
    return captured ? *captured : QStringList();
}

bool LogCapture::contains(const QString& text) const
{
    for (const QString& message : messages())
        if (message.contains(text))
            return true;
    return false;
}

const QBluetoothAddress StackFixture::RadioAddress(QStringLiteral("02:1A:7D:0A:11:01"));

StackFixture::StackFixture()
    : clock(std::make_shared<ManualClock>())
    , kit(std::make_shared<SimBtKit>(clock))
    , keepAwake(std::make_shared<KeepAwake>(nullptr))
{
}

StackFixture::~StackFixture()
{
    // The stack goes before the log, so the log is there for as long as the task can signal.
    m_stack.reset();
    log.reset();
}

void StackFixture::addRadio(BtStackKind stack, bool available)
{
    kit->addRadio({RadioAddress, QStringLiteral("Test radio"), stack, available});
}

void StackFixture::startStack()
{
    m_stack = std::make_unique<QtWCLThread>(BtStackSetup{kit, clock, keepAwake}, [this](QtBluetoothWCLTask* task) {
        // Attached from the callback, so that errors reported during the start are kept too.
        log = std::make_unique<TaskSignalLog>(task);
    });
    flush();
}

void StackFixture::stopStack()
{
    m_stack.reset();
    log.reset();
}

// Blocks the test until work has run on the task's thread, which is why work may capture locals by
// reference. Calling it from that thread would wait for ever, as the queued call could not run.
void StackFixture::onTaskThread(const std::function<void()>& work)
{
    // A standard promise rather than a blocking invocation: race checkers see it.
    std::promise<void> ran;
    std::future<void> done = ran.get_future();
    QMetaObject::invokeMethod(
        task(),
        [&] {
            work();
            ran.set_value();
        },
        Qt::QueuedConnection);
    done.wait();
}

void StackFixture::serveTask()
{
    // A few rounds, so that events the kit posted while serving also run.
    for (int round = 0; round < 4; ++round)
        onTaskThread([] {});
}

void StackFixture::flush()
{
    // The task's thread comes first: what it emits is then queued for the test thread, which
    // delivers it next.
    serveTask();
    deliverQueued();
}

void StackFixture::advance(qint64 ms)
{
    clock->advance(ms);
    flush();
}

} // namespace KivoTest

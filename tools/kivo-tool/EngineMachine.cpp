#include "EngineMachine.h"

#include "engine/NullTracing.h"

#include "bluetooth/power/KeepAwake.h"
#include "bluetooth/sim/SimBtKit.h"
#include "comms/link/KivoTransportManager.h"
#include "simulator/ChairRadioDevice.h"
#include "simulator/SimulatedChair.h"

#include <QCoreApplication>
#include <QElapsedTimer>

EngineMachine::EngineMachine(const KivoChairSim::ChairProfile& profile)
    : m_sim(KivoBluetooth::SimBtKit::withDefaultRadio())
    , m_chair(std::make_shared<KivoChairSim::SimulatedChair>(profile))
    , m_device(KivoChairSim::ChairRadioDevice::plugIn(m_sim, m_chair))
    , m_stack(KivoBluetooth::BtStackSetup{m_sim, nullptr, std::make_shared<KivoBluetooth::KeepAwake>(nullptr)})
{
    m_thread.setObjectName(QStringLiteral("thread_engine"));
    m_engine.setShowDisclaimerOnStart(false);
    m_engine.setTracing(std::make_shared<NullTracing>());
    QtBluetoothWCLTask* task = m_stack.task();
    m_engine.setTransportFactory([task] { return KivoComms::KivoTransportManager::create(task); });
    m_engine.moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::started, &m_engine, &KivoEngine::setup);
}

EngineMachine::~EngineMachine()
{
    m_engine.quit();
    QElapsedTimer timer;
    timer.start();
    while (m_engine.isRunning() && timer.elapsed() < 10000)
        QThread::msleep(5);
    m_thread.quit();
    m_thread.wait(10000);
}

QString EngineMachine::chairAddress() const
{
    return m_device->address().toString();
}

bool EngineMachine::start()
{
    m_thread.start();
    if (!m_engine.engineStarted().wait(std::chrono::seconds(10)))
        return false;
    m_engine.startGate().set();
    return true;
}

int waitForExitCode(const std::atomic<int>& exitCode, QTextStream& out, const char* what)
{
    QElapsedTimer timer;
    timer.start();
    while (exitCode < 0 && timer.elapsed() < EngineTaskLimitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    if (exitCode < 0) {
        out << what << " did not end within " << EngineTaskLimitMs / 1000 << " s\n";
        return 1;
    }
    return exitCode;
}

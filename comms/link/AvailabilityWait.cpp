#include "comms/link/AvailabilityWait.h"

#include "comms/link/BluetoothWaitLimit.h"
#include "comms/link/KivoBluetoothConnection.h"

#include "bluetooth/BoundedWait.h"
#include "bluetooth/discovery/BluetoothServiceDiscoveryAgent.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"

#include "KivoCommon/LogCategories.h"

namespace KivoComms {

using KivoBluetooth::Clock;

AvailabilityWait::AvailabilityWait(QtBluetoothWCLTask* task, QObject* parent)
    : QObject(parent)
    , m_task(task)
{
}

AvailabilityWait::~AvailabilityWait()
{
    cancel();
}

void AvailabilityWait::start(const QBluetoothAddress& address)
{
    if (m_waiting.load())
        return;
    m_address = address;
    m_waiting.store(true);
    if (!m_probeLimit) {
        m_probeLimit = m_task->clock().createTimer(this, Clock::TimerKind::SingleShot, [this] {
            qCDebug(logTransportBt()).noquote()
                << "KivoComms::AvailabilityWait::probe" << "no answer from the service lookup in time";
            probeEnded(false);
        });
        m_pause = m_task->clock().createTimer(this, Clock::TimerKind::SingleShot, [this] { probe(); });
    }
    probe();
}

void AvailabilityWait::cancel()
{
    m_waiting.store(false);
    if (m_probeLimit) {
        m_probeLimit->stop();
        m_pause->stop();
    }
    dropAgent();
}

void AvailabilityWait::probe()
{
    if (!m_waiting.load())
        return;
    auto* agent = new BluetoothServiceDiscoveryAgent(this, m_task);
    m_agent = agent;
    agent->setRemoteAddress(m_address);
    agent->setUuidFilter(KivoBluetoothConnection::serviceUuid());
    connect(agent, &BluetoothServiceDiscoveryAgent::serviceDiscovered, this, [this, agent](QBluetoothServiceInfo info) {
        if (agent == m_agent && info.serverChannel() > 0)
            probeEnded(true);
    });
    connect(agent, &BluetoothServiceDiscoveryAgent::finished, this, [this, agent] {
        if (agent == m_agent)
            probeEnded(false);
    });
    m_probeLimit->start(BluetoothWaitLimit::current());
    agent->start(BluetoothServiceDiscoveryAgent::FullDiscovery);
}

void AvailabilityWait::probeEnded(bool serviceFound)
{
    m_probeLimit->stop();
    dropAgent();
    if (!m_waiting.load())
        return;
    if (serviceFound) {
        m_waiting.store(false);
        emit found();
        return;
    }
    // A key that is still rebooting answers no faster for being asked again at once.
    m_pause->start(PauseMs);
}

bool AvailabilityWait::probeOnce(QtBluetoothWCLTask* task, const QBluetoothAddress& address)
{
    BluetoothServiceDiscoveryAgent agent(nullptr, task);
    agent.setRemoteAddress(address);
    agent.setUuidFilter(KivoBluetoothConnection::serviceUuid());
    KivoBluetooth::BoundedWait wait(task->clock());
    QObject::connect(&agent, &BluetoothServiceDiscoveryAgent::serviceDiscovered, wait.context(),
                     [&wait](QBluetoothServiceInfo info) {
                         if (info.serverChannel() > 0)
                             wait.succeed();
                     });
    QObject::connect(&agent, &BluetoothServiceDiscoveryAgent::finished, wait.context(), [&wait] { wait.fail(); });
    agent.start(BluetoothServiceDiscoveryAgent::FullDiscovery);
    return wait.run(BluetoothWaitLimit::current());
}

void AvailabilityWait::dropAgent()
{
    if (!m_agent)
        return;
    BluetoothServiceDiscoveryAgent* agent = m_agent;
    m_agent = nullptr;
    agent->disconnect(this);
    agent->deleteLater();
}

} // namespace KivoComms

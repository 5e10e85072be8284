#include "comms/link/KivoTransportManager.h"

#include "comms/link/BluetoothWaitLimit.h"
#include "comms/link/KivoBluetoothConnection.h"

#include "bluetooth/BoundedWait.h"
#include "bluetooth/discovery/BluetoothDeviceDiscoveryAgent.h"
#include "bluetooth/discovery/BluetoothDeviceNameChangeWatcher.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"

#include <QBluetoothDeviceInfo>

#include <algorithm>

namespace KivoComms {

namespace {

// One inquiry length unit of the stack.
constexpr int InquiryUnitMs = 1280;

} // namespace

std::shared_ptr<KivoTransportManager> KivoTransportManager::create(QtBluetoothWCLTask* task,
                                                                   std::shared_ptr<LinkClock> clock)
{
    return std::shared_ptr<KivoTransportManager>(new KivoTransportManager(task, std::move(clock)));
}

KivoTransportManager::KivoTransportManager(QtBluetoothWCLTask* task, std::shared_ptr<LinkClock> clock)
    : m_task(QtWCLThread::taskOr(task))
    , m_clock(clock ? std::move(clock) : LinkClock::steady())
    , m_nameWatcher(new BluetoothDeviceNameChangeWatcher(m_task))
{
    qRegisterMetaType<KivoWheelchair>("KivoComms::KivoWheelchair");
    connect(m_nameWatcher, &BluetoothDeviceNameChangeWatcher::remoteKSKNameChanged, this,
            &KivoTransportManager::remoteKSKNameChanged, Qt::DirectConnection);
}

KivoTransportManager::~KivoTransportManager()
{
    shutdown();
    delete m_nameWatcher;
    delete m_discoveryAgent;
    std::shared_ptr<KivoBluetoothConnection> listening;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_listeners.clear();
        m_incoming.clear();
        m_connections.clear();
        listening = std::move(m_listening);
    }
    listening.reset();
}

KivoWheelchair KivoTransportManager::chairOf(const QBluetoothDeviceInfo& device)
{
    return KivoWheelchair{device.name().toStdString(), device.address().toString().toStdString(),
                          KivoWheelchair::Bluetooth, 0};
}

void KivoTransportManager::dropExpired()
{
    m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                       [](const Entry& entry) { return entry.connection.expired(); }),
                        m_connections.end());
}

// Connections ------------------------------------------------------------------------

std::shared_ptr<KivoWheelchairConnection> KivoTransportManager::getConnection(const KivoWheelchair& chair)
{
    if (!m_enabled.load())
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropExpired();
        for (const Entry& entry : m_connections)
            if (entry.chair.isSameChair(chair))
                if (std::shared_ptr<KivoWheelchairConnection> live = entry.connection.lock())
                    return live;
    }
    if (chair.transport != KivoWheelchair::Bluetooth)
        return nullptr;
    auto connection = std::make_shared<KivoBluetoothConnection>(shared_from_this(), chair, m_task);
    connection->setClock(m_clock);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connections.push_back(Entry{chair, connection});
    }
    if (!connection->startWorker())
        return nullptr;
    return connection;
}

std::shared_ptr<KivoWheelchairConnection>
KivoTransportManager::takeIncomingConnection(const KivoWheelchair& chair,
                                             KivoWheelchairConnection::StateCallback stateCallback)
{
    if (!m_enabled.load())
        return nullptr;
    KivoWheelchair found;
    std::shared_ptr<KivoBluetoothConnection> listening;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropExpired();
        const auto first = std::find_if(m_incoming.begin(), m_incoming.end(),
                                        [&chair](const KivoWheelchair& in) { return in.isSameChair(chair); });
        if (first == m_incoming.end() || first->transport != KivoWheelchair::Bluetooth || !m_listening)
            return nullptr;
        found = *first;
        listening = m_listening;
        m_incoming.erase(std::remove_if(m_incoming.begin(), m_incoming.end(),
                                        [&chair](const KivoWheelchair& in) { return in.isSameChair(chair); }),
                         m_incoming.end());
    }
    // Without the mutex: the hand-over waits for the listening link thread.
    std::unique_ptr<KivoWheelchairConnection> handed = listening->getIncomingConnection(found, std::move(stateCallback));
    if (!handed)
        return nullptr;
    std::shared_ptr<KivoWheelchairConnection> connection(std::move(handed));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connections.push_back(Entry{found, connection});
    return connection;
}

bool KivoTransportManager::expectsIncoming(const QBluetoothAddress& address)
{
    const QString text = address.toString();
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::any_of(m_connections.begin(), m_connections.end(), [&text](const Entry& entry) {
        return !entry.connection.expired() && entry.chair.transport == KivoWheelchair::Bluetooth
            && QString::fromStdString(entry.chair.address).compare(text, Qt::CaseInsensitive) == 0;
    });
}

// Listeners ---------------------------------------------------------------------------------

int KivoTransportManager::addListener(Listener listener)
{
    if (!m_enabled.load())
        return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    int key = 1;
    for (;; ++key) {
        const auto found = m_listeners.find(key);
        if (found == m_listeners.end() || !found->second)
            break;
    }
    m_listeners[key] = std::move(listener);
    return key;
}

void KivoTransportManager::removeListener(int key)
{
    if (!m_enabled.load())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.erase(key);
}

// Listening -----------------------------------------------------------------------------------

bool KivoTransportManager::isListening(int transport)
{
    if (!m_enabled.load() || transport != KivoWheelchair::Bluetooth)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_listening != nullptr;
}

bool KivoTransportManager::listen(int transport, std::function<void(const KivoWheelchair&)> callback)
{
    if (!m_enabled.load() || transport != KivoWheelchair::Bluetooth)
        return false;
    return listen_bluetooth(std::move(callback));
}

bool KivoTransportManager::listen_bluetooth(std::function<void(const KivoWheelchair&)> callback)
{
    if (!m_enabled.load())
        return false;
    std::shared_ptr<KivoBluetoothConnection> listening;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_listening)
            return false;
        m_listenCallback = std::move(callback);
        listening = std::make_shared<KivoBluetoothConnection>(shared_from_this(), KivoWheelchair{}, m_task);
        listening->setClock(m_clock);
        m_listening = listening;
    }
    listening->startWorker();
    // A key may only call in when a connection of its chair waits for it.
    std::weak_ptr<KivoTransportManager> self = weak_from_this();
    listening->setIncomingFilter([self](const QBluetoothAddress& address) {
        const std::shared_ptr<KivoTransportManager> manager = self.lock();
        return manager && manager->expectsIncoming(address);
    });
    listening->listenForIncoming(
        [this](const KivoWheelchair& chair, bool connectedIn) { incoming(chair, connectedIn); });
    return true;
}

void KivoTransportManager::incoming(const KivoWheelchair& chair, bool connectedIn)
{
    if (!connectedIn) {
        if (!m_enabled.load())
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto lost = std::find_if(m_incoming.begin(), m_incoming.end(),
                                       [&chair](const KivoWheelchair& in) { return in.isSameChair(chair); });
        if (lost != m_incoming.end())
            m_incoming.erase(lost);
        return;
    }
    std::function<void(const KivoWheelchair&)> callback;
    std::vector<Listener> listeners;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_incoming.push_back(chair);
        callback = m_listenCallback;
        for (const auto& [key, listener] : m_listeners)
            if (listener)
                listeners.push_back(listener);
    }
    // Without the mutex: a listener may add or remove listeners and take the link.
    if (callback)
        callback(chair);
    for (const Listener& listener : listeners)
        listener(chair);
}

bool KivoTransportManager::stopListening(int transport)
{
    if (!m_enabled.load() || transport != KivoWheelchair::Bluetooth)
        return false;
    return stop_listen_bluetooth();
}

bool KivoTransportManager::stop_listen_bluetooth()
{
    if (!m_enabled.load())
        return false;
    std::shared_ptr<KivoBluetoothConnection> listening;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_listening)
            return false;
        listening = std::move(m_listening);
        m_listenCallback = {};
    }
    listening->cancelListening();
    // Its link thread goes with it.
    listening.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_incoming.clear();
    return true;
}

std::vector<KivoWheelchair> KivoTransportManager::incomingDevices() const
{
    if (!m_enabled.load())
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_incoming;
}

// Inquiries ---------------------------------------------------------------------------------

QList<KivoWheelchair> KivoTransportManager::discoverDevices(int, bool fullInquiry)
{
    QList<KivoWheelchair> chairs;
    if (!m_enabled.load())
        return chairs;
    const int length = fullInquiry ? FullInquiryLength : ShortInquiryLength;
    BluetoothDeviceDiscoveryAgent agent(nullptr, m_task);
    agent.setInquiryLength(length);
    KivoBluetooth::BoundedWait wait(m_task->clock());
    connect(&agent, &BluetoothDeviceDiscoveryAgent::finished, wait.context(), [&wait] { wait.succeed(); });
    connect(&agent, QOverload<BluetoothDeviceDiscoveryAgent::Error>::of(&BluetoothDeviceDiscoveryAgent::error), wait.context(), [&wait] { wait.fail(); });
    agent.start();
    // The stack ends every inquiry; the bound only guards against one that does not.
    wait.run(length * InquiryUnitMs + BluetoothWaitLimit::current());
    for (const QBluetoothDeviceInfo& device : agent.discoveredDevices())
        chairs.append(chairOf(device));
    return chairs;
}

void KivoTransportManager::startDiscovery(int, std::function<void(bool)> onFinished)
{
    if (!m_enabled.load())
        return;
    auto* agent = new BluetoothDeviceDiscoveryAgent(nullptr, m_task);
    delete std::exchange(m_discoveryAgent, agent);
    // Whichever of the end and the error comes first reports, once.
    struct Once
    {
        std::function<void(bool)> callback;
        QMetaObject::Connection finished;
        QMetaObject::Connection failed;
    };
    auto once = std::make_shared<Once>();
    once->callback = std::move(onFinished);
    auto finish = [agent, once] {
        QObject::disconnect(once->finished);
        QObject::disconnect(once->failed);
        const std::function<void(bool)> callback = std::exchange(once->callback, nullptr);
        if (callback)
            callback(agent->error() == BluetoothDeviceDiscoveryAgent::NoError);
    };
    once->finished = connect(agent, &BluetoothDeviceDiscoveryAgent::finished, this, finish);
    once->failed = connect(agent, QOverload<BluetoothDeviceDiscoveryAgent::Error>::of(&BluetoothDeviceDiscoveryAgent::error),
                           this, finish);
    agent->start();
}

QList<KivoWheelchair> KivoTransportManager::discoveredDevices() const
{
    QList<KivoWheelchair> chairs;
    if (!m_enabled.load() || !m_discoveryAgent)
        return chairs;
    for (const QBluetoothDeviceInfo& device : m_discoveryAgent->discoveredDevices())
        chairs.append(chairOf(device));
    return chairs;
}

// Shutdown ------------------------------------------------------------------------------------

void KivoTransportManager::shutdown()
{
    if (!m_enabled.exchange(false))
        return;
    std::vector<std::shared_ptr<KivoWheelchairConnection>> live;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Entry& entry : m_connections)
            if (std::shared_ptr<KivoWheelchairConnection> connection = entry.connection.lock())
                live.push_back(std::move(connection));
    }
    for (const std::shared_ptr<KivoWheelchairConnection>& connection : live)
        connection->teardown();
}

} // namespace KivoComms

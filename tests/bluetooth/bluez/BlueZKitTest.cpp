// The BlueZ kit against the BlueZ stand-in on a private bus: the task's rules
// over it (class-of-device filter, PIN, numeric comparison) and the kit's
// links (connect, remote drop, incoming links, the radio going away).
#include "BlueZStandIn.h"
#include "BlueZStandInControl.h"

#include "../StackTestSupport.h"

#include "bluetooth/bluez/BlueZBtKit.h"
#include "bluetooth/kit/BtManager.h"
#include "bluetooth/kit/BtRadio.h"
#include "bluetooth/kit/BtRfcommClient.h"
#include "bluetooth/kit/BtRfcommServer.h"
#include "bluetooth/stack/PairingPin.h"

#include <QJsonArray>
#include <QSettings>

#include <gtest/gtest.h>

using namespace KivoBluetooth;
using KivoTest::waitUntil;

namespace {

// Keys A, B and D share the access key class and differ in how they pair or whether they are in
// reach. The phone has another class, which is what the task's filter goes by.
const QString KeySsp = QStringLiteral("02:4B:56:30:00:01");
const QString KeyPin = QStringLiteral("02:4B:56:30:00:02");
const QString Phone = QStringLiteral("02:4B:56:30:00:03");
const QString KeyAway = QStringLiteral("02:4B:56:30:00:04");
// The one service each device offers. As the first service it sits on channel 1, which the
// connecting tests use.
const QString SerialPort = QStringLiteral("00001101-0000-1000-8000-00805f9b34fb");
const QBluetoothUuid ProgramService(QStringLiteral("{56E0B293-B704-41C9-A6D7-9712B6D4AE38}"));
constexpr quint32 AccessKeyClass = 0x093C;

// The class is cast to int because QJsonValue has no constructor for quint32 and the call would be
// ambiguous.
QJsonObject device(const QString& address, const QString& name, quint32 classOfDevice)
{
    return {{"address", address}, {"name", name}, {"class", int(classOfDevice)},
            {"uuids", QJsonArray{SerialPort}}};
}

QJsonObject machine()
{
    QJsonObject pin = device(KeyPin, "Key B", AccessKeyClass);
    pin["pairing"] = "pin";
    pin["pin"] = "1234";
    QJsonObject away = device(KeyAway, "Key D", AccessKeyClass);
    away["inRange"] = false;
    return {{"devices", QJsonArray{device(KeySsp, "Key A", AccessKeyClass), pin, device(Phone, "Phone", 0x5A020C),
                                   away}}};
}

// Stands where the task would be in the tests that use the kit alone. It confirms every numeric
// comparison and answers the PIN that machine() gives KeyPin, so no pairing fails for want of an
// answer.
struct ManagerEvents : BtManagerEvents
{
    void onDiscoveringStarted(BtRadio*) override { ++started; }
    void onDeviceFound(BtRadio*, const QBluetoothAddress& a) override { found.append(a.toString()); }
    void onDiscoveringCompleted(BtRadio*, int result) override { completed.append(result); }
    void onNumericComparison(BtRadio*, const QBluetoothAddress&, quint32, bool& confirm) override { confirm = true; }
    void onPinRequest(BtRadio*, const QBluetoothAddress&, QString& pin) override { pin = QStringLiteral("1234"); }
    void onAuthenticationCompleted(BtRadio*, const QBluetoothAddress&, int result) override { pairs.append(result); }
    int started = 0;
    QStringList found;
    QVector<int> completed;
    QVector<int> pairs;
};

// Results are kept in lists, not as a last value. Comparing a whole list with a single entry then
// proves both the result and that it was reported once.
struct ClientEvents : BtRfcommClientEvents
{
    void onConnect(BtRfcommClient*, int result) override { connects.append(result); }
    void onData(BtRfcommClient*, const QByteArray& bytes) override { data += bytes; }
    void onDisconnect(BtRfcommClient*, int reason) override { disconnects.append(reason); }
    QVector<int> connects;
    QByteArray data;
    QVector<int> disconnects;
};

// Keeps the address text of a connection and not the pointer, so the record stays usable after the
// connection has gone.
struct ServerEvents : BtRfcommServerEvents
{
    void onConnect(BtRfcommServer*, BtServerConnection* c) override { connections.append(c->address().toString()); }
    void onData(BtRfcommServer*, BtServerConnection*, const QByteArray& bytes) override { data += bytes; }
    void onDisconnect(BtRfcommServer*, BtServerConnection*, int reason) override { disconnects.append(reason); }
    void onClosed(BtRfcommServer*, int reason) override { closed.append(reason); }
    void onListen(BtRfcommServer*) override { ++listens; }
    QStringList connections;
    QByteArray data;
    QVector<int> disconnects;
    QVector<int> closed;
    int listens = 0;
};

class BlueZKit : public ::testing::Test
{
protected:
    // GTEST_SKIP and ASSERT inside startBusForTest() return from that function only, so the
    // outcome has to be checked here again. The address is exported before the kit is created, so
    // the kit finds the private bus in the environment from the start.
    void SetUp() override
    {
        m_standIn.startBusForTest();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_standIn.exportAddress();
        m_kit = std::make_shared<BlueZBtKit>();
    }

    void startBlueZ(const QJsonObject& parameters = machine())
    {
        QString error;
        ASSERT_TRUE(m_standIn.startBlueZ(parameters, &error)) << error.toStdString();
        m_control = std::make_unique<KivoTest::BlueZStandInControl>(m_standIn.busAddress());
    }

    // The kit's own manager on the test thread.
    void openManager()
    {
        // The manager is expected to open and to show one radio even when BlueZ or the adapter is
        // missing. Whether the radio is usable is told by isAvailable().
        m_manager = m_kit->createManager();
        ASSERT_EQ(m_manager->open(), BtOk);
        m_manager->setEvents(&m_managerEvents);
        ASSERT_EQ(m_manager->radioCount(), 1);
        m_radio = m_manager->radio(0);
    }

    // A client connected to the device's serial port (its first service).
    std::unique_ptr<BtRfcommClient> connectedClient(ClientEvents& events, const QString& address = KeySsp)
    {
        // Uses EXPECT throughout because ASSERT needs a function that returns void. BtOk from
        // connect() means only that the attempt has begun; the result arrives through onConnect.
        // The client keeps a pointer to events, so callers declare events first and it outlives
        // the client.
        auto client = m_kit->createRfcommClient();
        client->setEvents(&events);
        EXPECT_EQ(client->setAddress(QBluetoothAddress(address)), BtOk);
        EXPECT_EQ(client->setChannel(1), BtOk);
        EXPECT_EQ(client->connect(m_radio), BtOk);
        EXPECT_TRUE(waitUntil([&] { return !events.connects.isEmpty(); }));
        EXPECT_EQ(events.connects, QVector<int>{BtOk});
        return client;
    }

    KivoTest::BlueZStandIn m_standIn;
    std::unique_ptr<KivoTest::BlueZStandInControl> m_control;
    std::shared_ptr<BlueZBtKit> m_kit;
    ManagerEvents m_managerEvents;
    std::unique_ptr<BtManager> m_manager;
    BtRadio* m_radio = nullptr;
};

// The task over the kit, on a Bluetooth-stack thread of its own.
class BlueZTask : public BlueZKit
{
protected:
    // The base may have skipped or failed, and then there is no bus to start BlueZ on. BlueZ is up
    // before the stack starts, and a PIN left in the settings by an earlier run is removed so that
    // each test sets its own.
    void SetUp() override
    {
        BlueZKit::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        startBlueZ();
        QSettings().remove(QLatin1String(PairingPin::SettingKey));
        // The log is attached through the callback that hands over the task, not after the
        // constructor returns, so that signals from the start of the stack are not missed.
        m_stack = std::make_unique<QtWCLThread>(
            BtStackSetup{m_kit, systemClock(), m_keepAwake},
            [this](QtBluetoothWCLTask* task) { m_log = std::make_unique<KivoTest::TaskSignalLog>(task); });
    }

    // The stack is ended by hand because m_log is declared after it and would otherwise be
    // destroyed first, while the task could still emit into it. This also runs after a skipped
    // SetUp, where resetting the empty pointer does nothing.
    void TearDown() override
    {
        m_stack.reset();
        QSettings().remove(QLatin1String(PairingPin::SettingKey));
    }

    QtBluetoothWCLTask* task() const { return m_stack->task(); }
    QString radioAddress() const
    {
        QBluetoothAddress address;
        QString name;
        task()->getLocalRadio(address, name);
        return address.toString();
    }

    // Waits for the count to rise above its earlier value, not for a fixed number, so a test may
    // inquire more than once.
    void inquire()
    {
        const int before = m_log->inquiryFinished;
        QMetaObject::invokeMethod(task(), "doInquiry", Qt::QueuedConnection, Q_ARG(uint, 1), Q_ARG(int, 1));
        ASSERT_TRUE(waitUntil([&] { return m_log->inquiryFinished > before; }));
    }

    // Waits for one more pairing completion, whichever device it belongs to. Callers must first
    // let other pairings finish, or this returns too early. The return value is what the task says
    // about the pairing afterwards, not the result of the attempt.
    bool pairAndAsk(const QString& address)
    {
        const int before = m_log->pairingFinished.size();
        QMetaObject::invokeMethod(task(), "pair", Qt::QueuedConnection, Q_ARG(uint, 2), Q_ARG(QString, radioAddress()),
                                  Q_ARG(QString, address));
        EXPECT_TRUE(waitUntil([&] { return m_log->pairingFinished.size() > before; }));
        bool paired = false;
        // The blocking call keeps the local variable alive until the task has written to it. It
        // needs the task on another thread, since on this one it would deadlock.
        QMetaObject::invokeMethod(task(), "getPaired", Qt::BlockingQueuedConnection, Q_ARG(uint, 2),
                                  Q_ARG(QString, radioAddress()), Q_ARG(QString, address), Q_ARG(bool*, &paired));
        return paired;
    }

    // Shared with the stack so that a test can read the number of requests while a link is up.
    std::shared_ptr<KeepAwake> m_keepAwake = std::make_shared<KeepAwake>(nullptr);
    std::unique_ptr<QtWCLThread> m_stack;
    std::unique_ptr<KivoTest::TaskSignalLog> m_log;
};

} // namespace

TEST_F(BlueZTask, InquiryListsTheAccessKeysInReachAndLeavesOtherDevicesOut)
{
    EXPECT_EQ(radioAddress(), QStringLiteral("02:1A:7D:0B:22:01"));
    inquire();
    QStringList found;
    for (const auto& f : m_log->found)
        found << f.address.toString() + " " + f.name;
    // The order in which devices are found is not part of the rule, so the list is sorted. Phone
    // is missing because of its class, Key D because it is out of reach.
    found.sort();
    EXPECT_EQ(found, (QStringList{KeySsp + " Key A", KeyPin + " Key B"}));
    EXPECT_TRUE(m_log->errors.isEmpty());
}

TEST_F(BlueZTask, LegacyPairingAnswersThePinFromTheSetting)
{
    struct Case
    {
        const char* pin;
        bool paired;
    };
    // The wrong PIN has to come first. After a successful pairing the device would count as
    // paired, and the refused case could no longer show false.
    for (const Case& c : {Case{"4321", false}, Case{"1234", true}}) {
        SCOPED_TRACE(c.pin);
        QSettings().setValue(QLatin1String(PairingPin::SettingKey), QString::fromLatin1(c.pin));
        EXPECT_EQ(pairAndAsk(KeyPin), c.paired);
    }
}

TEST_F(BlueZTask, NumericComparisonIsConfirmedOnlyForDevicesTheFilterKeptOrTheUserPicked)
{
    // The inquiry is what makes KeySsp a known device. The phone is in reach too, but the filter
    // leaves it out, so its request is refused until the user picks it.
    inquire();
    // The device asks on its own: kept by the inquiry, or never chosen.
    EXPECT_EQ(m_control->call("RemotePair", {KeySsp}), QStringLiteral("paired"));
    EXPECT_EQ(m_control->call("RemotePair", {Phone}), QStringLiteral("refused"));
    // Both requests end with a queued completion; one still on its way would
    // otherwise count as the end of the pick below.
    ASSERT_TRUE(waitUntil([&] {
        return m_log->pairingFinished.contains(QBluetoothAddress(KeySsp))
            && m_log->pairingFinished.contains(QBluetoothAddress(Phone));
    }));
    // The user picks the phone: then its comparison is confirmed.
    EXPECT_TRUE(pairAndAsk(Phone));
}

TEST_F(BlueZTask, ALinkHoldsTheKeepAwakeUntilTheRemoteSideDropsIt)
{
    uint handle = 0;
    QMetaObject::invokeMethod(task(), "registerClient", Qt::BlockingQueuedConnection, Q_ARG(uint*, &handle));
    // Zero would mean that no handle was given out, and the calls below would then address nobody.
    ASSERT_NE(handle, 0u);
    QMetaObject::invokeMethod(task(), "connect", Qt::QueuedConnection, Q_ARG(uint, handle),
                              Q_ARG(QBluetoothAddress, QBluetoothAddress(KeySsp)), Q_ARG(ushort, 1));
    ASSERT_TRUE(waitUntil([&] { return !m_log->connected.isEmpty(); })) << m_log->order.join(' ').toStdString();
    EXPECT_EQ(m_keepAwake->requestCount(), 1);
    QMetaObject::invokeMethod(task(), "sendData", Qt::QueuedConnection, Q_ARG(uint, handle),
                              Q_ARG(QByteArray, QByteArrayLiteral("abc")));
    // The bytes come back from the other end, so this one wait covers both sending and receiving.
    EXPECT_TRUE(waitUntil([&] { return m_log->receivedFor(handle) == "abc"; }));

    m_control->call("DropLinks");
    ASSERT_TRUE(waitUntil([&] { return !m_log->disconnected.isEmpty(); }));
    EXPECT_EQ(m_log->disconnected, QVector<uint>{handle});
    // The count goes from 1 with the link up to 0 after the drop, without the client asking for a
    // disconnect.
    EXPECT_EQ(m_keepAwake->requestCount(), 0);
    EXPECT_TRUE(m_log->errorsFor(handle).isEmpty());
}

TEST_F(BlueZKit, WithoutBlueZOrAdapterTheRadioIsUnavailable)
{
    struct Case
    {
        const char* what;
        std::optional<QJsonObject> blueZ;
        const char* reason;
    };
    // The first case starts no BlueZ at all and leaves the bus empty; the other two start it
    // without an adapter or with one that is switched off. Each must give its own reason but the
    // same error code.
    const Case cases[] = {
        {"no BlueZ", std::nullopt, "BlueZ is not running on the system bus"},
        {"no adapter", QJsonObject{{"noAdapter", true}}, "BlueZ has no Bluetooth adapter"},
        {"adapter off", QJsonObject{{"powered", false}}, "the Bluetooth adapter is powered off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.blueZ)
            startBlueZ(*c.blueZ);
        openManager();
        EXPECT_FALSE(m_radio->isAvailable());
        EXPECT_EQ(m_kit->unavailableReason(), QString::fromLatin1(c.reason));
        // An unusable radio is refused in the return value at once. This differs from a connect
        // that starts and then fails, which reports through onConnect.
        EXPECT_EQ(m_radio->discover(1), BtRadioUnavailable);
        auto client = m_kit->createRfcommClient();
        EXPECT_EQ(client->connect(m_radio), BtRadioUnavailable);
        // Manager and BlueZ both go at the end of each round, so the next case starts from an
        // empty bus with no manager open.
        m_manager.reset();
        m_standIn.stopBlueZ();
    }
}

TEST_F(BlueZKit, ASecondManagerIsRefusedWhileOneIsOpen)
{
    startBlueZ();
    openManager();
    // This manager is a temporary and is gone at the end of the line, so the refused open leaves
    // nothing behind for the steps below.
    EXPECT_EQ(m_kit->createManager()->open(), BtAlreadyOpen);
    EXPECT_EQ(m_manager->close(), BtOk);
    EXPECT_EQ(m_kit->createManager()->open(), BtOk);
}

TEST_F(BlueZKit, AConnectedLinkCarriesBytesUntilTheRemoteSideDropsIt)
{
    startBlueZ();
    openManager();
    ClientEvents events;
    auto client = connectedClient(events);
    EXPECT_EQ(client->state(), BtClientState::Connected);
    // The channel is fixed while the link is up; the call is refused and the link goes on, as the
    // write that follows shows.
    EXPECT_EQ(client->setChannel(2), BtLinkOpen);
    EXPECT_EQ(client->write("hello"), BtOk);
    EXPECT_TRUE(waitUntil([&] { return events.data == "hello"; }));
    m_control->call("DropLinks");
    ASSERT_TRUE(waitUntil([&] { return !events.disconnects.isEmpty(); }));
    // A drop by the other side has its own reason, apart from BtLocalDisconnect and BtLinkLost.
    EXPECT_EQ(events.disconnects, QVector<int>{BtRemoteLeft});
    EXPECT_EQ(client->state(), BtClientState::Disconnected);
    EXPECT_EQ(client->write("more"), BtNotConnected);
}

TEST_F(BlueZKit, ALocalDisconnectIsReportedOnceAndTheLinkCanConnectAgain)
{
    startBlueZ();
    openManager();
    ClientEvents events;
    auto client = connectedClient(events);
    EXPECT_EQ(client->disconnect(), BtOk);
    ASSERT_TRUE(waitUntil([&] { return !events.disconnects.isEmpty(); }));
    EXPECT_EQ(events.disconnects, QVector<int>{BtLocalDisconnect});
    // Without clearing, the entry of the first connect would end the wait below before the second
    // attempt had a result.
    events.connects.clear();
    EXPECT_EQ(client->connect(m_radio), BtOk);
    ASSERT_TRUE(waitUntil([&] { return !events.connects.isEmpty(); }));
    EXPECT_EQ(events.connects, QVector<int>{BtOk});
}

TEST_F(BlueZKit, ConnectsThatCannotCompleteReportWhy)
{
    startBlueZ();
    openManager();
    struct Case
    {
        QString address;
        quint8 channel;
        int result;
    };
    // Each device has one service, so channel 5 has nobody behind it. The last address does not
    // appear in machine() and ends like a device out of reach.
    const Case cases[] = {
        {KeySsp, 5, BtConnectionRefused},                       // no service on the channel
        {KeyAway, 1, BtHostUnreachable},                        // out of reach
        {QStringLiteral("02:4B:56:30:00:09"), 1, BtHostUnreachable}, // unknown to BlueZ
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        ClientEvents events;
        auto client = m_kit->createRfcommClient();
        client->setEvents(&events);
        client->setAddress(QBluetoothAddress(c.address));
        client->setChannel(c.channel);
        // All three attempts start with BtOk and fail later, through onConnect.
        ASSERT_EQ(client->connect(m_radio), BtOk);
        ASSERT_TRUE(waitUntil([&] { return !events.connects.isEmpty(); }));
        EXPECT_EQ(events.connects, QVector<int>{c.result});
        EXPECT_EQ(client->state(), BtClientState::Disconnected);
    }
}

TEST_F(BlueZKit, ADisconnectWhileConnectingEndsTheAttemptAsAborted)
{
    startBlueZ();
    openManager();
    ClientEvents events;
    auto client = m_kit->createRfcommClient();
    client->setEvents(&events);
    client->setAddress(QBluetoothAddress(KeySsp));
    client->setChannel(1);
    ASSERT_EQ(client->connect(m_radio), BtOk);
    // Nothing is waited for between the two calls, so the disconnect meets an attempt still under
    // way. It is then the connect that ends, with BtConnectAborted, and no onDisconnect follows
    // since no link existed.
    EXPECT_EQ(client->disconnect(), BtOk);
    ASSERT_TRUE(waitUntil([&] { return !events.connects.isEmpty(); }));
    // Lets what is still queued arrive before the lists are compared, so that a late second event
    // would show up.
    KivoTest::deliverQueued();
    EXPECT_EQ(events.connects, QVector<int>{BtConnectAborted});
    EXPECT_TRUE(events.disconnects.isEmpty());
}

TEST_F(BlueZKit, AListeningServiceTakesAnIncomingLinkAndClosesItOnClose)
{
    startBlueZ();
    openManager();
    ServerEvents events;
    auto server = m_kit->createRfcommServer();
    server->setEvents(&events);
    server->setServiceUuid(ProgramService);
    server->setServiceName(QStringLiteral("KivoStudio"));
    ASSERT_EQ(server->listen(m_radio), BtOk);
    // Listening has begun only when onListen arrives. No channel was set, so the one assigned is
    // read after that and must not be 0.
    ASSERT_TRUE(waitUntil([&] { return events.listens == 1; }));
    quint8 channel = 0;
    server->getChannel(channel);
    EXPECT_NE(channel, 0);

    // The text form of a UUID has 38 characters including its braces. Taking 36 from index 1 drops
    // both braces and leaves the plain form, as in SerialPort.
    EXPECT_EQ(m_control->call("ConnectIn", {KeySsp, ProgramService.toString().mid(1, 36)}), QStringLiteral("taken"));
    // Checked without a wait: by the time the call answers "taken", the server must already have
    // reported the connection.
    ASSERT_EQ(events.connections, QStringList{KeySsp});
    ASSERT_EQ(server->connectionCount(), 1);
    EXPECT_EQ(server->connection(0)->write("ping"), BtOk);
    EXPECT_TRUE(waitUntil([&] { return events.data == "ping"; }));

    EXPECT_EQ(server->close(), BtOk);
    // close() reports the end of its connections before it returns, so this needs no wait. The end
    // of the service itself comes later through onClosed.
    EXPECT_EQ(events.disconnects, QVector<int>{BtLocalDisconnect});
    ASSERT_TRUE(waitUntil([&] { return !events.closed.isEmpty(); }));
    EXPECT_EQ(server->state(), BtServerState::Closed);
    EXPECT_EQ(m_control->call("ConnectIn", {KeySsp, ProgramService.toString().mid(1, 36)}),
              QStringLiteral("nobody listens"));
}

TEST_F(BlueZKit, TheAdapterPoweredOffMidLinkTakesTheLinkDownAsLost)
{
    startBlueZ();
    openManager();
    ClientEvents events;
    auto client = connectedClient(events);
    m_control->call("SetPowered", {false});
    ASSERT_TRUE(waitUntil([&] { return !events.disconnects.isEmpty(); }));
    // Neither side asked for the end, so the reason is BtLinkLost and not BtRemoteLeft.
    EXPECT_EQ(events.disconnects, QVector<int>{BtLinkLost});
    EXPECT_FALSE(m_radio->isAvailable());
    EXPECT_EQ(m_radio->discover(1), BtRadioUnavailable);
}

TEST_F(BlueZKit, BlueZGoingAwayDropsLinksClosesServicesAndEndsTheInquiry)
{
    startBlueZ();
    openManager();
    ClientEvents clientEvents;
    auto client = connectedClient(clientEvents);
    ServerEvents serverEvents;
    auto server = m_kit->createRfcommServer();
    server->setEvents(&serverEvents);
    server->setServiceUuid(ProgramService);
    ASSERT_EQ(server->listen(m_radio), BtOk);
    ASSERT_TRUE(waitUntil([&] { return serverEvents.listens == 1; }));
    // The inquiry has to be still running when BlueZ leaves the bus, because its early end is one
    // of the three things checked.
    ASSERT_EQ(m_radio->discover(8), BtOk);

    m_control->call("LeaveBus");
    // The order of the three endings is left open, so the wait asks for all of them together.
    ASSERT_TRUE(waitUntil([&] {
        return !clientEvents.disconnects.isEmpty() && !serverEvents.closed.isEmpty()
               && !m_managerEvents.completed.isEmpty();
    }));
    EXPECT_EQ(clientEvents.disconnects, QVector<int>{BtLinkLost});
    EXPECT_EQ(serverEvents.closed, QVector<int>{BtLinkLost});
    EXPECT_EQ(m_managerEvents.completed, QVector<int>{BtRadioUnavailable});
    EXPECT_FALSE(m_radio->isAvailable());
    EXPECT_EQ(m_kit->unavailableReason(), QStringLiteral("BlueZ is not running on the system bus"));
}

TEST_F(BlueZKit, WhenBlueZStartsAgainTheRadioIsBackAndPairingAsksTheAgentAgain)
{
    startBlueZ();
    openManager();
    m_control->call("LeaveBus");
    ASSERT_TRUE(waitUntil([&] { return !m_radio->isAvailable(); }));
    KivoTest::deliverQueued();
    // Only BlueZ is started anew. The manager and the radio pointer from before are used on, so
    // the kit has to pick up the new BlueZ by itself.
    startBlueZ();
    EXPECT_TRUE(m_radio->isAvailable());
    ASSERT_EQ(m_radio->pair(QBluetoothAddress(KeySsp)), BtOk);
    ASSERT_TRUE(waitUntil([&] { return !m_managerEvents.pairs.isEmpty(); }));
    // Success needs an answer from ManagerEvents, which can come only if the kit's agent is known
    // to the new BlueZ process as well.
    EXPECT_EQ(m_managerEvents.pairs, QVector<int>{BtOk});
    bool paired = false;
    EXPECT_EQ(m_radio->getRemotePaired(QBluetoothAddress(KeySsp), paired), BtOk);
    EXPECT_TRUE(paired);
}

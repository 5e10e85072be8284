// RFCOMM client and server links on the Bluetooth-stack task.
#include "StackTestSupport.h"

#include "bluetooth/stack/TaskCall.h"

#include "bluetooth/sim/SimEchoPeer.h"
#include "bluetooth/sim/SimScriptedPeer.h"

#include <functional>

using namespace KivoBluetooth;
using namespace KivoTest;

namespace {
// Takes RFCOMM links through connecting, listening, sending and closing, and checks the signals,
// the kit's state and the keep-awake count after each step. SetUp adds one device with an echo
// peer and starts the stack, so the tests script the kit while the task is already running.
// Handles come from newClient and newServer, and a connect plan has to be queued before the
// connect that uses it. Attempts are timed by the manual clock, so time-outs fall due in advance,
// not in real time.
const QBluetoothAddress Key(QStringLiteral("02:4B:56:00:02:01"));
const QBluetoothAddress Stranger(QStringLiteral("02:4B:56:00:02:99")); // not in reach
constexpr ushort EchoChannel = 4;
// Taken from the code under test, so the edge checks at Timeout - 1 and Timeout follow a change of
// the limit.
constexpr int Timeout = ConnectAttempt::SafetyTimeoutMs;

QtBluetoothWCLError err(int code, int operation)
{
    return QtBluetoothWCLError{code, operation};
}

class StackLinks : public StackFixture
{
protected:
    void SetUp() override
    {
        addRadio();
        kit->addDevice(deviceSpec(Key, QStringLiteral("KSK 0201"), 0x093C));
        // The echo peer sits on channel 4; a test that needs another channel to answer sets a peer
        // there itself.
        kit->setPeer(Key, EchoChannel, SimEchoPeer::factory());
        startStack();
    }

    uint newClient()
    {
        uint handle = 0;
        // The handle is written through the pointer on the task's thread. onTaskThread waits for
        // that, so the local is still alive and already set when it is returned.
        onTaskThread([&] { task()->registerClient(&handle); });
        return handle;
    }
    uint newServer()
    {
        uint handle = 0;
        onTaskThread([&] { task()->registerServer(&handle); });
        return handle;
    }
    void connectClient(uint handle, const QBluetoothAddress& device = Key, ushort channel = EchoChannel)
    {
        invoke("connect", Q_ARG(uint, handle), Q_ARG(QBluetoothAddress, device), Q_ARG(ushort, channel));
    }
    BtClientState clientState(uint handle)
    {
        BtClientState state = BtClientState::Disconnected;
        // Read on the task's thread, where the state changes. The lookup result is used unchecked,
        // so the handle must belong to a registered client.
        onTaskThread([&] { state = task()->links().client(handle)->client->state(); });
        return state;
    }
    // A listening server whose peer connected in; returns the server handle.
    uint acceptedServer(const std::shared_ptr<SimScriptedPeer>& peer)
    {
        const uint server = newServer();
        invoke("listen", Q_ARG(uint, server));
        // Listening has to come first, since the peer connects to the published service. EXPECT is
        // used because gtest's ASSERT macros cannot return from a function that yields a value.
        EXPECT_TRUE(kit->connectIn(Key, QtBluetoothWCLTask::defaultServiceUuid(), peer));
        EXPECT_TRUE(waitUntil([&] { return peer->isOpen() && !log->connected.isEmpty(); }));
        flush();
        return server;
    }
};
} // namespace

TEST_F(StackLinks, AFailedConnectIsReportedOnceAndNoTimeOutFollows)
{
    // One row per way a connect can fail; script prepares the kit, and wait is how far the clock
    // must move before the error is due.
    struct Case
    {
        const char* name;
        std::function<void()> script;
        QBluetoothAddress device;
        ushort channel;
        qint64 wait; // until the outcome
        QtBluetoothWCLError expected;
    };
    // The last three rows script nothing: channel 9 has no peer, 33 lies above RFCOMM's highest
    // channel, 30, and Stranger was not added to the kit. The unknown device is reported under
    // PairedQuery, not Connect.
    const Case cases[] = {
        {"kit refuses at once", [&] { kit->queueConnect(Key, SimConnectPlan::failAtOnce(0x51)); }, Key, EchoChannel,
         0, err(0x51, QtBluetoothWCLError::Connect)},
        {"completes with an error", [&] { kit->queueConnect(Key, SimConnectPlan::failAfter(700, 0x52)); }, Key,
         EchoChannel, 700, err(0x52, QtBluetoothWCLError::Connect)},
        {"nothing listens on the channel", [] {}, Key, 9, 0, err(BtConnectionRefused, QtBluetoothWCLError::Connect)},
        {"channel the kit cannot take", [] {}, Key, 33, 0, err(BtInvalidArgument, QtBluetoothWCLError::Connect)},
        {"stack does not know the device", [] {}, Stranger, EchoChannel, 0,
         err(BtDeviceUnknown, QtBluetoothWCLError::PairedQuery)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->errors.clear();
        c.script();
        // A fresh client per row keeps errorsFor from mixing the outcomes of different rows.
        const uint handle = newClient();
        connectClient(handle, c.device, c.channel);
        advance(c.wait);
        EXPECT_EQ(log->errorsFor(handle), QVector<QtBluetoothWCLError>{c.expected});
        // Goes well past the moment the safety timer would have fired had the failure left it
        // running.
        advance(2 * Timeout);
        EXPECT_EQ(log->errorsFor(handle).size(), 1) << "no safety time-out after the outcome";
        EXPECT_EQ(clientState(handle), BtClientState::Disconnected);
    }
    EXPECT_TRUE(log->connected.isEmpty());
    // A failed attempt must not leave a keep-awake request behind.
    EXPECT_EQ(keepAwake->requestCount(), 0);
}

TEST_F(StackLinks, ConnectOnAServerHandleOrAnUnknownHandleReportsNoSuchHandle)
{
    // This handle is registered, but as a server; connect must treat it just like one that was not
    // registered.
    const uint server = newServer();
    connectClient(server);
    connectClient(0x5EED);
    EXPECT_EQ(log->errorsFor(server), QVector<QtBluetoothWCLError>{err(-1, QtBluetoothWCLError::NoSuchHandle)});
    EXPECT_EQ(log->errorsFor(0x5EED), QVector<QtBluetoothWCLError>{err(-1, QtBluetoothWCLError::NoSuchHandle)});
}

TEST_F(StackLinks, ASecondConnectIsRefusedAndLeavesTheFirstUndisturbed)
{
    // The delay keeps the first attempt pending while the second connect is made.
    kit->queueConnect(Key, SimConnectPlan::succeedAfter(1000));
    const uint handle = newClient();
    connectClient(handle);
    connectClient(handle);
    EXPECT_EQ(log->errorsFor(handle), QVector<QtBluetoothWCLError>{err(-1, QtBluetoothWCLError::ClientBusy)});
    advance(1000);
    ASSERT_EQ(log->connected.size(), 1);
    EXPECT_EQ(log->connected[0].handle, handle);
    EXPECT_EQ(log->connected[0].device.address(), Key);
    // An outgoing link reports the address without a name, unlike an accepted one, which carries
    // the name too.
    EXPECT_TRUE(log->connected[0].device.name().isEmpty());
    // Connected as well: still busy.
    connectClient(handle);
    EXPECT_EQ(log->errorsFor(handle).size(), 2);
    // The refused connects must not add requests: one link up means a count of one.
    EXPECT_EQ(keepAwake->requestCount(), 1);
}

TEST_F(StackLinks, SilenceTimesOutAfterThirtySecondsAndTheAttemptIsTakenDown)
{
    kit->queueConnect(Key, SimConnectPlan::never());
    const uint handle = newClient();
    connectClient(handle);
    // One millisecond before the limit nothing may be reported; the next advance reaches it
    // exactly.
    advance(Timeout - 1);
    EXPECT_TRUE(log->errors.isEmpty());
    advance(1);
    EXPECT_EQ(log->errorsFor(handle),
              QVector<QtBluetoothWCLError>{err(QtBluetoothWCLError::SafetyTimeout, QtBluetoothWCLError::Connect)});
    // The kit's own end of the abandoned attempt is not reported again.
    advance(3 * Timeout);
    EXPECT_EQ(log->errors.size(), 1);
    EXPECT_TRUE(log->connected.isEmpty());
    EXPECT_EQ(keepAwake->requestCount(), 0);

    // The client is free for the next attempt, which is timed afresh.
    EXPECT_EQ(clientState(handle), BtClientState::Disconnected);
    // Succeeds at the last millisecond inside the limit, so time left over from the first
    // attempt's timer would break it.
    kit->queueConnect(Key, SimConnectPlan::succeedAfter(Timeout - 1));
    connectClient(handle);
    advance(Timeout - 1);
    EXPECT_EQ(log->connected.size(), 1);
    // A timer still running after the link came up would add a second error here.
    advance(Timeout);
    EXPECT_EQ(log->errors.size(), 1);
}

TEST_F(StackLinks, EachClientKeepsItsOwnSafetyTimeOut)
{
    // Plans are used up in the order of the connects: the first client gets silence, the second
    // succeeds after 15000 ms.
    kit->queueConnect(Key, SimConnectPlan::never());
    kit->queueConnect(Key, SimConnectPlan::succeedAfter(15000));
    const uint first = newClient();
    const uint second = newClient();
    connectClient(first);
    advance(20000);
    connectClient(second);
    // The first is now 20000 + 10000 = 30000 ms old, the second 10000 ms. These are plain numbers,
    // so the test needs a limit above 15000 and at most 30000 ms.
    advance(10000); // the first times out, the second is half-way
    EXPECT_EQ(log->errorsFor(first).size(), 1);
    EXPECT_TRUE(log->errorsFor(second).isEmpty());
    // Brings the second attempt to 15000 ms, when its plan succeeds.
    advance(5000);
    ASSERT_EQ(log->connected.size(), 1);
    EXPECT_EQ(log->connected[0].handle, second);
    advance(Timeout);
    EXPECT_TRUE(log->errorsFor(second).isEmpty());
}

TEST_F(StackLinks, DisconnectAnswersByTheClientsState)
{
    // Already disconnected: answered at once.
    const uint idle = newClient();
    invoke("disconnect", Q_ARG(uint, idle));
    EXPECT_EQ(log->disconnected, QVector<uint>{idle});

    // Connected: the kit takes the link down, then it is reported once.
    auto peer = std::make_shared<SimScriptedPeer>();
    // The factory hands out this one peer, so the test can later ask it how the link was closed.
    kit->setPeer(Key, 5, [peer] { return peer; });
    const uint up = newClient();
    connectClient(up, Key, 5);
    ASSERT_EQ(log->connected.size(), 1);
    EXPECT_EQ(keepAwake->requestCount(), 1);
    // The second request finds the client disconnecting and adds nothing. Both
    // run in one turn of the task's thread: queued apart, the kit's end of the
    // link could come between them, and the second would find it down.
    onTaskThread([&] {
        task()->disconnect(up);
        task()->disconnect(up);
    });
    flush();
    // Two requests for the same link leave one entry, behind that of the idle client.
    EXPECT_EQ(log->disconnected, (QVector<uint>{idle, up}));
    EXPECT_TRUE(waitUntil([&] { return peer->wasClosedByProgram(); }));
    EXPECT_EQ(keepAwake->requestCount(), 0);

    // Connecting: the attempt is given up and the caller hears at once that
    // the link is down; the kit's end of the attempt is not reported.
    kit->queueConnect(Key, SimConnectPlan::succeedAfter(500));
    const uint connecting = newClient();
    connectClient(connecting);
    invoke("disconnect", Q_ARG(uint, connecting));
    EXPECT_EQ(log->disconnected, (QVector<uint>{idle, up, connecting}));
    // Passes both the 500 ms at which the plan would have succeeded and the safety limit, so a
    // late result of either kind would show below.
    advance(2 * Timeout);
    EXPECT_TRUE(log->errors.isEmpty());
    // The one entry is the earlier link; the abandoned attempt must not add its own.
    EXPECT_EQ(log->connected.size(), 1);
    EXPECT_EQ(clientState(connecting), BtClientState::Disconnected);
    EXPECT_EQ(keepAwake->requestCount(), 0);
}

TEST_F(StackLinks, AConnectedClientSendsAndReceivesAndReportsTheSizeSent)
{
    const uint handle = newClient();
    connectClient(handle);
    invoke("sendData", Q_ARG(uint, handle), Q_ARG(QByteArray, QByteArray("hello")));
    // The echo has to travel to the peer and back, so it is awaited; the size in the sent signal
    // counts bytes, 5 for "hello".
    ASSERT_TRUE(waitUntil([&] { return log->receivedFor(handle) == "hello"; }));
    ASSERT_EQ(log->sent.size(), 1);
    EXPECT_EQ(log->sent[0].handle, handle);
    EXPECT_EQ(log->sent[0].size, 5);
}

TEST_F(StackLinks, ASendThatCannotBeMadeIsReportedAndNotConfirmed)
{
    const uint connected = newClient();
    connectClient(connected);
    const uint idle = newClient();
    const uint closedServer = newServer();
    // Armed after the link is up and used by the first row, the one whose send gets as far as the
    // kit.
    kit->failNextWrites(Key, 0x61);
    struct Case
    {
        const char* name;
        uint handle;
        QtBluetoothWCLError expected;
    };
    // Registered handles without a link give NotConnected, while an unregistered handle gives Send
    // with code -1, so the two can be told apart.
    const Case cases[] = {
        {"kit write fails", connected, err(0x61, QtBluetoothWCLError::Send)},
        {"client not connected", idle, err(-1, QtBluetoothWCLError::NotConnected)},
        {"server not listening", closedServer, err(-1, QtBluetoothWCLError::NotConnected)},
        {"handle registered nowhere", 0xBAD, err(-1, QtBluetoothWCLError::Send)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        invoke("sendData", Q_ARG(uint, c.handle), Q_ARG(QByteArray, QByteArray("x")));
        EXPECT_EQ(log->errorsFor(c.handle), QVector<QtBluetoothWCLError>{c.expected});
    }
    EXPECT_TRUE(log->sent.isEmpty());
    // The failure was one write; the link still works.
    invoke("sendData", Q_ARG(uint, connected), Q_ARG(QByteArray, QByteArray("ok")));
    EXPECT_EQ(log->sent.size(), 1);
}

TEST_F(StackLinks, ListenPublishesTheDefaultServiceWithAuthenticationAndEncryption)
{
    const uint server = newServer();
    invoke("listen", Q_ARG(uint, server));
    EXPECT_EQ(log->listening, QVector<uint>{server});
    const QList<SimListeningService> services = kit->listeningServices();
    ASSERT_EQ(services.size(), 1);
    EXPECT_EQ(services[0].uuid, QBluetoothUuid(QStringLiteral("{56E0B293-B704-41C9-A6D7-9712B6D4AE38}")));
    EXPECT_EQ(services[0].name, QStringLiteral("KivoStudio"));
    EXPECT_TRUE(services[0].authentication);
    EXPECT_TRUE(services[0].encryption);
    // No channel was asked for, so a non-zero one shows that the kit assigned it; serverPort must
    // return the same number.
    ASSERT_NE(services[0].channel, 0);

    // An impossible port as the start value shows whether the slot wrote through the pointer.
    int port = -7;
    ASSERT_TRUE(callTask(task(), "serverPort", Qt::BlockingQueuedConnection, Q_ARG(uint, server),
                                          Q_ARG(int*, &port)));
    EXPECT_EQ(port, services[0].channel);
    // Without a connection the address is left as it was.
    QString address = QStringLiteral("untouched");
    ASSERT_TRUE(callTask(task(), "serverAddress", Qt::BlockingQueuedConnection,
                                          Q_ARG(uint, server), Q_ARG(QString*, &address)));
    EXPECT_EQ(address, QStringLiteral("untouched"));
    EXPECT_TRUE(log->errors.isEmpty());
}

TEST_F(StackLinks, ARefusedListenIsReportedWithTheListenOperation)
{
    const uint listening = newServer();
    invoke("listen", Q_ARG(uint, listening));
    const uint refused = newServer();
    const uint badName = newServer();
    const uint client = newClient();
    // Armed once the first server is listening. Its repeated listen is turned down with -1 before
    // it reaches the kit, so the failure is still there for the next server, which reports 0x71.
    kit->failNextListen(0x71);
    invoke("listen", Q_ARG(uint, listening));
    invoke("listen", Q_ARG(uint, refused));
    // The name of 128 characters is what makes this listen invalid; the error carries
    // BtInvalidArgument.
    invoke("listen", Q_ARG(uint, badName), Q_ARG(QBluetoothUuid, QBluetoothUuid(QBluetoothUuid::SerialPort)),
           Q_ARG(QString, QString(128, QLatin1Char('n'))));
    invoke("listen", Q_ARG(uint, client));
    int port = -7;
    // A client handle is no server either: the port stays -7 and a second NoSuchHandle follows the
    // one from listen.
    ASSERT_TRUE(callTask(task(), "serverPort", Qt::BlockingQueuedConnection, Q_ARG(uint, client),
                                          Q_ARG(int*, &port)));
    // callTask waits for the slot but does not deliver its signals, so the error needs a flush
    // before it is checked.
    flush();
    EXPECT_EQ(port, -7);
    EXPECT_EQ(log->errorsFor(listening), QVector<QtBluetoothWCLError>{err(-1, QtBluetoothWCLError::Listen)});
    EXPECT_EQ(log->errorsFor(refused), QVector<QtBluetoothWCLError>{err(0x71, QtBluetoothWCLError::Listen)});
    EXPECT_EQ(log->errorsFor(badName), QVector<QtBluetoothWCLError>{err(BtInvalidArgument, QtBluetoothWCLError::Listen)});
    EXPECT_EQ(log->errorsFor(client), (QVector<QtBluetoothWCLError>{err(-1, QtBluetoothWCLError::NoSuchHandle),
                                                                    err(-1, QtBluetoothWCLError::NoSuchHandle)}));
    // What remains is the first server's service; the refused listens published nothing and took
    // nothing down.
    EXPECT_EQ(kit->listeningServices().size(), 1);
}

TEST_F(StackLinks, AListeningServerWithoutAConnectionTakesSendsAndAnswersDisconnectButKeepsListening)
{
    const uint server = newServer();
    invoke("listen", Q_ARG(uint, server));
    invoke("sendData", Q_ARG(uint, server), Q_ARG(QByteArray, QByteArray("lost")));
    // The send is confirmed with its 4 bytes although the kit sees no write. On a server, sent is
    // therefore no proof that a peer got the data.
    ASSERT_EQ(log->sent.size(), 1);
    EXPECT_EQ(log->sent[0].size, 4);
    EXPECT_EQ(kit->stats().writes, 0);

    invoke("disconnect", Q_ARG(uint, server));
    EXPECT_EQ(log->disconnected, QVector<uint>{server});
    EXPECT_EQ(kit->listeningServices().size(), 1);
    // A peer can still connect, which shows that disconnect ended no more than a link that was not
    // there.
    EXPECT_TRUE(kit->connectIn(Key, QtBluetoothWCLTask::defaultServiceUuid(), std::make_shared<SimScriptedPeer>()));
    flush();
    EXPECT_EQ(log->connected.size(), 1);
}

TEST_F(StackLinks, AnAcceptedConnectionCarriesBytesAndItsLossClosesTheServerOnce)
{
    auto peer = std::make_shared<SimScriptedPeer>();
    const uint server = acceptedServer(peer);
    ASSERT_EQ(log->connected.size(), 1);
    EXPECT_EQ(log->connected[0].handle, server);
    EXPECT_EQ(log->connected[0].device.address(), Key);
    // For an accepted link the device name is filled in as well.
    EXPECT_EQ(log->connected[0].device.name(), QStringLiteral("KSK 0201"));
    EXPECT_EQ(keepAwake->requestCount(), 1);

    QString address;
    ASSERT_TRUE(callTask(task(), "serverAddress", Qt::BlockingQueuedConnection,
                                          Q_ARG(uint, server), Q_ARG(QString*, &address)));
    EXPECT_EQ(address, Key.toString());

    invoke("sendData", Q_ARG(uint, server), Q_ARG(QByteArray, QByteArray("to peer")));
    EXPECT_TRUE(waitUntil([&] { return peer->receivedBytes() == "to peer"; }));
    ASSERT_TRUE(peer->send("to program"));
    EXPECT_TRUE(waitUntil([&] { return log->receivedFor(server) == "to program"; }));

    // The peer ends the link here. Unlike a disconnect without a connection, this also takes the
    // published service down.
    peer->leave();
    EXPECT_TRUE(waitUntil([&] { return !log->disconnected.isEmpty(); }));
    // Lets a second disconnected signal arrive, if there were one, before the list is compared.
    flush();
    EXPECT_EQ(log->disconnected, QVector<uint>{server});
    EXPECT_TRUE(kit->listeningServices().isEmpty());
    EXPECT_EQ(keepAwake->requestCount(), 0);
    // Closed: it must be told to listen again.
    invoke("listen", Q_ARG(uint, server));
    EXPECT_EQ(log->listening.size(), 2);
}

TEST_F(StackLinks, ADeviceThatCalledInIsKnownSoItsPairingCanBeAsked)
{
    // Paired, but never found by an inquiry of this run.
    kit->setDevicePaired(Key, true);
    // Accepting the link is what makes the device known; for an unknown device getPaired would
    // answer false without asking the kit.
    acceptedServer(std::make_shared<SimScriptedPeer>());
    bool paired = false;
    ASSERT_TRUE(callTask(task(), "getPaired", Qt::BlockingQueuedConnection, Q_ARG(uint, 0u),
                         Q_ARG(QString, radioText()), Q_ARG(QString, Key.toString()), Q_ARG(bool*, &paired)));
    EXPECT_TRUE(paired);
}

TEST_F(StackLinks, KeepAwakeIsHeldWhileAnyLinkIsUp)
{
    const uint client = newClient();
    connectClient(client);
    auto peer = std::make_shared<SimScriptedPeer>();
    acceptedServer(peer);
    // The count grows by one per link, here one client and one server link, and falls as each
    // ends, so the hold lasts until the last is gone.
    EXPECT_EQ(keepAwake->requestCount(), 2);

    invoke("disconnect", Q_ARG(uint, client));
    flush();
    EXPECT_EQ(keepAwake->requestCount(), 1); // the server link still holds it
    peer->leave();
    EXPECT_TRUE(waitUntil([&] { return keepAwake->requestCount() == 0; }));
}

TEST_F(StackLinks, WithoutARadioConnectAndListenReportOnlyNoRadio)
{
    // SetUp started the stack with a radio, so it is stopped and started again over a fresh kit to
    // which no radio is added.
    stopStack();
    kit = std::make_shared<SimBtKit>(clock);
    startStack();
    log->errors.clear();
    const uint client = newClient();
    const uint server = newServer();
    connectClient(client);
    invoke("listen", Q_ARG(uint, server));
    EXPECT_EQ(log->errorsFor(client), QVector<QtBluetoothWCLError>{err(-1, QtBluetoothWCLError::NoRadio)});
    EXPECT_EQ(log->errorsFor(server), QVector<QtBluetoothWCLError>{err(-1, QtBluetoothWCLError::NoRadio)});
    // No attempt was begun, so no safety time-out may follow the two errors.
    advance(Timeout);
    EXPECT_EQ(log->errors.size(), 2);
}

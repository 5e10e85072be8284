// The Bluetooth socket over the Bluetooth-stack task and the simulated radio.
#include "SocketSignalLog.h"
#include "StackTestSupport.h"

#include "bluetooth/discovery/BluetoothServiceDiscoveryAgent.h"
#include "bluetooth/sim/SimEchoPeer.h"
#include "bluetooth/sim/SimScriptedPeer.h"

#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

using namespace KivoBluetooth;
using namespace KivoTest;

namespace {
const QBluetoothAddress Key(QStringLiteral("02:4B:56:00:03:01"));
// Not added to the kit by SetUp, so it counts as out of reach until a test adds it.
const QBluetoothAddress Other(QStringLiteral("02:4B:56:00:03:02"));
const QBluetoothUuid Chair(QStringLiteral("{abb03ddb-b693-4844-bc79-0e5a54058248}"));
constexpr quint16 EchoChannel = 4;
// The echo peer sends back what it gets. The scripted peer records what it gets and sends what a
// test tells it to.
constexpr quint16 ScriptedChannel = 5;

// Holds one socket at a time together with a log of its signals in seen. The task's own signals
// are in log, so a test can compare what the task reported with what the socket made of it.
class SocketTest : public StackFixture
{
protected:
    void SetUp() override
    {
        addRadio();
        kit->addDevice(deviceSpec(Key, QStringLiteral("KSK 0301"), 0x093C, true));
        kit->setPeer(Key, EchoChannel, SimEchoPeer::factory());
        // The reply function returns no bytes, so a write is not answered and the test alone
        // decides what the socket receives.
        peer = std::make_shared<SimScriptedPeer>([](const QByteArray&) { return QByteArray(); });
        // The member is read when a link is made and the same object is handed out, so a test can
        // watch peer before and after the connection.
        kit->setPeer(Key, ScriptedChannel, [this] { return peer; });
        startStack();
    }

    void TearDown() override
    {
        socket.reset();
        flush();
    }

    // A second call destroys the previous socket, so a reference returned earlier must not be used
    // after it. The new log starts empty and covers only the new socket.
    BluetoothSocket& makeSocket(int type = BluetoothSocket::RfcommProtocol)
    {
        socket = std::make_unique<BluetoothSocket>(type, nullptr, task());
        seen = std::make_unique<SocketSignalLog>(socket.get());
        // Lets the log note, at each bytesWritten, how many chunks the task had already reported
        // as sent. The chunking test reads this as sentBeforeWritten.
        seen->sentSoFar = [this] { return log->sent.size(); };
        return *socket;
    }

    // A socket connected to the channel; waits until it is.
    BluetoothSocket& connectedSocket(quint16 channel = EchoChannel,
                                     QIODevice::OpenMode mode = QIODevice::ReadWrite)
    {
        BluetoothSocket& s = makeSocket();
        s.connectToService(Key, channel, mode);
        EXPECT_TRUE(waitUntil([&] { return s.state() == BluetoothSocket::ConnectedState; }));
        return s;
    }

    // The handle of the link connected last, or 0 when none has been connected.
    uint socketHandle() const { return log->connected.isEmpty() ? 0 : log->connected.last().handle; }

    std::shared_ptr<SimScriptedPeer> peer;
    std::unique_ptr<BluetoothSocket> socket;
    std::unique_ptr<SocketSignalLog> seen;
};

using States = QVector<BluetoothSocket::SocketState>;
using Errors = QVector<BluetoothSocket::SocketError>;
} // namespace

TEST_F(SocketTest, ConnectsByAddressAndChannelAndEchoes)
{
    BluetoothSocket& s = connectedSocket();
    EXPECT_EQ(seen->states, (States{BluetoothSocket::ConnectingState, BluetoothSocket::ConnectedState}));
    EXPECT_EQ(seen->connected, 1);
    // A link made by channel has no service description.
    EXPECT_TRUE(s.peerAddress().isNull());
    EXPECT_TRUE(s.peerName().isEmpty());
    // The local address is known even so, since it belongs to the radio and not to a service
    // description.
    EXPECT_EQ(s.localAddress(), RadioAddress);
    EXPECT_EQ(keepAwake->requestCount(), 1);

    EXPECT_EQ(s.write("hello"), 5);
    ASSERT_TRUE(waitUntil([&] { return s.bytesAvailable() == 5; }));
    EXPECT_EQ(s.readAll(), QByteArray("hello"));
    EXPECT_EQ(s.error(), BluetoothSocket::NoSocketError);
}

TEST_F(SocketTest, ConnectByUuidSkipsAServiceWithoutAChannelAndConnectsToTheOneFound)
{
    // The record with channel 0 is added first, so the lookup meets an unusable match and has to
    // go on to the next one.
    kit->addServiceRecord(Key, {Chair, 0, QStringLiteral("No channel")});
    kit->addServiceRecord(Key, {Chair, EchoChannel, QStringLiteral("Chair link")});
    BluetoothSocket& s = makeSocket();
    s.connectToService(Key, Chair);
    // The lookup state is visible as soon as the call returns, before any event is processed.
    EXPECT_EQ(s.state(), BluetoothSocket::ServiceLookupState);
    ASSERT_TRUE(waitUntil([&] { return s.state() == BluetoothSocket::ConnectedState; }));
    EXPECT_EQ(seen->states, (States{BluetoothSocket::ServiceLookupState, BluetoothSocket::ConnectingState,
                                       BluetoothSocket::ConnectedState}));
    EXPECT_EQ(s.peerAddress(), Key);
    EXPECT_EQ(s.peerName(), QStringLiteral("KSK 0301"));
    EXPECT_EQ(s.peerPort(), EchoChannel);
    // One connect in total: the record without a channel was passed over, not tried and given up.
    EXPECT_EQ(kit->stats().connects, 1);
}

TEST_F(SocketTest, ALookupWithoutAUsableServiceEndsUnconnectedWithServiceNotFound)
{
    struct Case
    {
        const char* name;
        std::function<void()> script;
        QBluetoothAddress device;
        int taskOperation; // of the reason kept in the last task error
    };
    const Case cases[] = {
        {"only a service without a channel", [&] { kit->addServiceRecord(Key, {Chair, 0, QStringLiteral("none")}); },
         Key, 0},
        {"no such service", [] {}, Key, 0},
        {"the enumeration fails", [&] { kit->setServiceEnumerationFailure(Key, 0x3E); }, Key,
         QtBluetoothWCLError::ServiceDiscovery},
        {"the device is out of reach", [] {}, Other, QtBluetoothWCLError::ServiceDiscovery},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        BluetoothSocket& s = makeSocket();
        s.connectToService(c.device, Chair);
        ASSERT_TRUE(waitUntil([&] { return s.state() == BluetoothSocket::UnconnectedState; }));
        EXPECT_EQ(s.error(), BluetoothSocket::ServiceNotFoundError);
        EXPECT_EQ(s.errorString(), QStringLiteral("Service not found"));
        // Tells the two kinds of failure apart. It is 0 when the enumeration ran through and
        // merely found nothing usable, and ServiceDiscovery when the enumeration itself failed;
        // error() is the same for both.
        EXPECT_EQ(s.wclErrorOperation(), c.taskOperation);
        // Only the last signal is compared, which leaves open whether a task error was signalled
        // before it.
        EXPECT_EQ(seen->errors.last(), BluetoothSocket::ServiceNotFoundError);
        // Takes back a failure that a case has set on Key, so that it does not carry over to the
        // next case.
        kit->setServiceEnumerationFailure(Key, 0);
    }
    EXPECT_EQ(kit->stats().connects, 0);
}

TEST_F(SocketTest, AUuidConnectWithoutARadioFailsInsteadOfWaitingForever)
{
    // The kit made by SetUp has a radio, so the stack is stopped, given an empty kit on the same
    // clock and started again. The stop comes first so that the running stack does not lose its
    // kit.
    stopStack();
    kit = std::make_shared<SimBtKit>(clock);
    startStack();
    BluetoothSocket& s = makeSocket();
    s.connectToService(Key, Chair);
    ASSERT_TRUE(waitUntil([&] { return s.state() == BluetoothSocket::UnconnectedState; }));
    EXPECT_EQ(s.error(), BluetoothSocket::ServiceNotFoundError);
    EXPECT_EQ(s.wclErrorOperation(), QtBluetoothWCLError::NoRadio);
}

TEST_F(SocketTest, AnotherDevicesServicesNeverReachTheLookup)
{
    kit->addDevice(deviceSpec(Other, QStringLiteral("KSK 0302"), 0x093C, true));
    auto otherPeer = std::make_shared<SimScriptedPeer>();
    // Channel 6 differs from EchoChannel, so the peerPort check below shows whose service was
    // used.
    kit->setPeer(Other, 6, [otherPeer] { return otherPeer; });
    kit->addServiceRecord(Other, {Chair, 6, QStringLiteral("Other chair")});
    kit->addServiceRecord(Key, {Chair, EchoChannel, QStringLiteral("Chair link")});

    // A discovery of the other device runs first; its services and its end
    // reach every agent.
    BluetoothServiceDiscoveryAgent otherAgent(nullptr, task());
    otherAgent.setRemoteAddress(Other);
    otherAgent.start();
    BluetoothSocket& s = makeSocket();
    s.connectToService(Key, Chair);
    ASSERT_TRUE(waitUntil([&] { return s.state() == BluetoothSocket::ConnectedState; }));
    EXPECT_EQ(s.peerAddress(), Key);
    EXPECT_EQ(s.peerPort(), EchoChannel);
    EXPECT_FALSE(otherPeer->isOpen());
    // The filter works the other way round too: this agent lists its own device's service and not
    // the one found for Key.
    ASSERT_EQ(otherAgent.discoveredServices().size(), 1);
    EXPECT_EQ(otherAgent.discoveredServices()[0].device().address(), Other);
}

TEST_F(SocketTest, AConnectWhileBusyIsAnOperationErrorAndChangesNothing)
{
    // The first connect never gets an answer, which keeps the socket busy for the whole test.
    kit->queueConnect(Key, SimConnectPlan::never());
    BluetoothSocket& connecting = makeSocket();
    connecting.connectToService(Key, EchoChannel);
    QBluetoothServiceInfo withChannel;
    withChannel.setDevice(QBluetoothDeviceInfo(Key, QString(), 0));
    // A description, a UUID and a channel are tried in turn while the socket is connecting. Each
    // is refused with one OperationError, which gives the three expected below.
    connecting.connectToService(withChannel);
    connecting.connectToService(Key, Chair);
    connecting.connectToService(Key, EchoChannel);
    EXPECT_EQ(seen->errors, Errors(3, BluetoothSocket::OperationError));
    EXPECT_EQ(connecting.errorString(), QStringLiteral("Trying to connect while connection is in progress"));
    EXPECT_EQ(connecting.state(), BluetoothSocket::ConnectingState);
    // Gives a connect that was passed on in spite of the error the chance to reach the kit before
    // the connects are counted.
    flush();
    EXPECT_EQ(kit->stats().connects, 1);
}

TEST_F(SocketTest, ADescriptionWithAChannelIsTakenDuringALookup)
{
    BluetoothSocket& s = makeSocket();
    s.connectToService(Key, Chair); // nothing would be found
    // The channel is already in the description, so the socket can connect without the lookup's
    // result. Key has no service record here, so the connection can only come from this call.
    QBluetoothServiceInfo service = QtBluetoothWCLTask::toServiceInfo({Chair, EchoChannel, QStringLiteral("given")},
                                                                      QBluetoothDeviceInfo(Key, QString(), 0));
    s.connectToService(service);
    ASSERT_TRUE(waitUntil([&] { return s.state() == BluetoothSocket::ConnectedState; }));
    flush();
    // The lookup that ended meanwhile changed nothing.
    EXPECT_EQ(s.state(), BluetoothSocket::ConnectedState);
    EXPECT_TRUE(seen->errors.isEmpty());
    EXPECT_EQ(s.peerPort(), EchoChannel);
}

TEST_F(SocketTest, ASocketMadeWithOnlyAParentFailsEveryConnect)
{
    // The cast selects the constructor that takes a parent and no type. The socket type then stays
    // UnknownProtocol, and a connect is refused before it reaches the kit.
    socket = std::make_unique<BluetoothSocket>(static_cast<QObject*>(nullptr), task());
    seen = std::make_unique<SocketSignalLog>(socket.get());
    socket->connectToService(Key, EchoChannel);
    EXPECT_EQ(socket->error(), BluetoothSocket::UnknownSocketError);
    EXPECT_EQ(socket->errorString(), QStringLiteral("Unknown socket error, (note: only RFCOMM is currently supported)"));
    EXPECT_EQ(socket->state(), BluetoothSocket::UnconnectedState);
    EXPECT_EQ(socket->socketType(), BluetoothSocket::UnknownProtocol);
    flush();
    EXPECT_EQ(kit->stats().connects, 0);
}

TEST_F(SocketTest, ThreeThousandBytesLeaveInChunksOfAtMost1024EachAfterThePreviousWasSent)
{
    BluetoothSocket& s = connectedSocket(ScriptedChannel);
    EXPECT_EQ(s.write(QByteArray(3000, 'a')), 3000);
    // Nothing is subtracted inside write() itself; the count falls only as chunks are handed on.
    EXPECT_EQ(s.bytesToWrite(), 3000);
    ASSERT_TRUE(waitUntil([&] { return peer->receivedBytes().size() == 3000 && s.bytesToWrite() == 0; }));
    flush();
    // 3000 bytes give 1024 + 1024 + 952.
    EXPECT_EQ(peer->receivedChunkSizes(), (QVector<int>{1024, 1024, 952}));
    EXPECT_EQ(seen->written, (QVector<qint64>{1024, 1024, 952}));
    // The first bytesWritten comes before the task has reported anything as sent, the second after
    // one report and the third after two. So bytesWritten means handed to the task, and each later
    // chunk waits for the report of the one before.
    EXPECT_EQ(seen->sentBeforeWritten, (QVector<int>{0, 1, 2}));

    // A write while bytes wait joins the running chain.
    seen->written.clear();
    seen->sentBeforeWritten.clear();
    log->sent.clear();
    bool added = false;
    QObject::connect(&s, &QIODevice::bytesWritten, seen.get(), [&] {
        // The exchange lets this write happen on the first bytesWritten only; otherwise every
        // chunk would add 500 more bytes and the chain would not end.
        if (!std::exchange(added, true))
            s.write(QByteArray(500, 'b'));
    });
    s.write(QByteArray(3000, 'a'));
    ASSERT_TRUE(waitUntil([&] { return peer->receivedBytes().size() == 6500; }));
    flush();
    // mid(3) skips the three chunks of the first write. The later 3000 and 500 bytes form one
    // queue of 3500, cut as 3 x 1024 + 428, so the b bytes fill up a chunk begun with a bytes
    // instead of starting their own.
    EXPECT_EQ(peer->receivedChunkSizes().mid(3), (QVector<int>{1024, 1024, 1024, 428}));
    EXPECT_EQ(seen->sentBeforeWritten, (QVector<int>{0, 1, 2, 3}));
    EXPECT_EQ(peer->receivedBytes().right(500), QByteArray(500, 'b'));
}

TEST_F(SocketTest, AnUnbufferedWriteGoesToTheTaskInOnePiece)
{
    BluetoothSocket& s = connectedSocket(ScriptedChannel, QIODevice::ReadWrite | QIODevice::Unbuffered);
    EXPECT_EQ(s.write(QByteArray(3000, 'u')), 3000);
    // Already logged when write() returns, with no event processed in between: an unbuffered write
    // skips the queue and with it the 1024-byte limit.
    EXPECT_EQ(seen->written, QVector<qint64>{3000});
    ASSERT_TRUE(waitUntil([&] { return peer->receivedChunks() == 1; }));
    EXPECT_EQ(peer->receivedChunkSizes(), QVector<int>{3000});
}

TEST_F(SocketTest, AChunkTheLinkRefusesDropsTheRestRaisesAnErrorAndTheNextWriteStartsAfresh)
{
    BluetoothSocket& s = connectedSocket(ScriptedChannel);
    kit->failNextWrites(Key, 0x61);
    s.write(QByteArray(3000, 'a'));
    ASSERT_TRUE(waitUntil([&] { return !seen->errors.isEmpty(); }));
    EXPECT_EQ(seen->errors, Errors{BluetoothSocket::NetworkError});
    EXPECT_EQ(s.error(), BluetoothSocket::NetworkError);
    // The count covers the refused chunk as well as the 1976 bytes still queued behind it, so all
    // 3000 are reported although the first 1024 had been handed to the task.
    EXPECT_EQ(s.errorString(), QStringLiteral("Write failed, 3000 bytes not sent"));
    EXPECT_EQ(s.wclErrorCode(), 0x61);
    EXPECT_EQ(s.wclErrorOperation(), QtBluetoothWCLError::Send);
    EXPECT_EQ(s.bytesToWrite(), 0);
    // A failed write costs the queued bytes but not the link.
    EXPECT_EQ(s.state(), BluetoothSocket::ConnectedState);

    s.write("again");
    // The comparison is with everything the peer ever received, so it also proves that none of the
    // dropped bytes were sent later.
    ASSERT_TRUE(waitUntil([&] { return peer->receivedBytes() == "again"; }));
}

TEST_F(SocketTest, ReadingWritingAndWaitingNeedAConnectedLink)
{
    BluetoothSocket& s = makeSocket();
    struct Case
    {
        const char* name;
        std::function<bool()> call; // true when the call failed as it should
        const char* text;
    };
    char byte = 0;
    const Case cases[] = {
        {"read", [&] { return s.read(&byte, 1) == -1; }, "Cannot read while not connected"},
        {"write", [&] { return s.write("x") == -1; }, "Cannot write while not connected"},
        {"wait for bytes written", [&] { return !s.waitForBytesWritten(10); }, "not connected"},
        {"wait for ready read", [&] { return !s.waitForReadyRead(10); }, "Cannot read while not connected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the check below sees exactly the one error raised by this
        // call.
        seen->errors.clear();
        EXPECT_TRUE(c.call());
        EXPECT_EQ(seen->errors, Errors{BluetoothSocket::OperationError});
        EXPECT_EQ(s.errorString(), QLatin1String(c.text));
    }
}

TEST_F(SocketTest, ReadingWithoutAHandleFailsWithoutAnError)
{
    // Made on the stack's own thread, the socket cannot register (a blocking
    // call there would wait for itself) and has no handle.
    onTaskThread([&] {
        BluetoothSocket orphan(BluetoothSocket::RfcommProtocol, nullptr, task());
        char byte = 0;
        // Compare with a read on an unconnected socket that has a handle: that one also returns -1
        // but raises an OperationError, whereas here no error is set.
        EXPECT_EQ(orphan.read(&byte, 1), -1);
        EXPECT_EQ(orphan.error(), BluetoothSocket::NoSocketError);
        EXPECT_TRUE(orphan.errorString().isEmpty());
    });
}

TEST_F(SocketTest, BytesThatArrivedBeforeThePeerLeftCanStillBeRead)
{
    BluetoothSocket& s = connectedSocket(ScriptedChannel);
    // The socket can report its connection before the scripted peer is open, and the peer needs an
    // open link to send on.
    ASSERT_TRUE(waitUntil([&] { return peer->isOpen(); }));
    peer->send("bye");
    peer->leave();
    ASSERT_TRUE(waitUntil([&] { return s.state() == BluetoothSocket::UnconnectedState; }));
    EXPECT_EQ(seen->disconnected, 1);
    EXPECT_EQ(s.bytesAvailable(), 3);
    // Bytes still in the buffer count as ready even though the link is gone. Only when they have
    // been read does a read fail as not connected.
    EXPECT_TRUE(s.waitForReadyRead(0));
    EXPECT_EQ(s.readAll(), QByteArray("bye"));
    char byte = 0;
    EXPECT_EQ(s.read(&byte, 1), -1);
    EXPECT_EQ(s.error(), BluetoothSocket::OperationError);
    EXPECT_EQ(keepAwake->requestCount(), 0);
}

TEST_F(SocketTest, CloseKeepsBufferedBytesAndTheOpenModeAndDoesNothingWhenUnconnected)
{
    BluetoothSocket& s = connectedSocket(ScriptedChannel);
    ASSERT_TRUE(waitUntil([&] { return peer->isOpen(); }));
    peer->send("kept");
    ASSERT_TRUE(waitUntil([&] { return s.bytesAvailable() == 4; }));
    s.close();
    // close() only starts the closing; the socket becomes unconnected when the task has reported
    // the end of the link.
    EXPECT_EQ(s.state(), BluetoothSocket::ClosingState);
    ASSERT_TRUE(waitUntil([&] { return s.state() == BluetoothSocket::UnconnectedState; }));
    EXPECT_EQ(seen->disconnected, 1);
    // Unlike QIODevice::close(), which resets the open mode, this close leaves the device open so
    // that the four bytes can still be read.
    EXPECT_EQ(s.openMode(), QIODevice::ReadWrite);
    EXPECT_EQ(s.bytesAvailable(), 4);
    EXPECT_TRUE(peer->wasClosedByProgram());

    seen->states.clear();
    s.close();
    // Lets a late signal of the second close arrive, so that the two checks below would notice it.
    flush();
    EXPECT_TRUE(seen->states.isEmpty());
    EXPECT_EQ(seen->disconnected, 1);
}

TEST_F(SocketTest, ATaskErrorIsSignalledWhileErrorReportsOnlyWhatCounts)
{
    BluetoothSocket& s = connectedSocket();
    // A connect on the connected link: refused by the task for the socket's handle.
    invoke("connect", Q_ARG(uint, socketHandle()), Q_ARG(QBluetoothAddress, Key), Q_ARG(ushort, EchoChannel));
    // The signal and error() differ on purpose here: the refusal is signalled and its reason kept
    // in wclErrorOperation, but as the link is unharmed error() goes on reporting NoSocketError.
    EXPECT_EQ(seen->errors, Errors{BluetoothSocket::UnknownSocketError});
    EXPECT_EQ(s.error(), BluetoothSocket::NoSocketError);
    EXPECT_EQ(s.wclErrorOperation(), QtBluetoothWCLError::ClientBusy);
    EXPECT_EQ(s.state(), BluetoothSocket::ConnectedState);
}

TEST_F(SocketTest, AConnectTheTaskRejectsOrThatTimesOutEndsUnconnected)
{
    struct Case
    {
        const char* name;
        SimConnectPlan plan;
        qint64 wait;
        int code;
    };
    const Case cases[] = {
        {"refused at once", SimConnectPlan::failAtOnce(0x51), 0, 0x51},
        {"no answer", SimConnectPlan::never(), ConnectAttempt::SafetyTimeoutMs, QtBluetoothWCLError::SafetyTimeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit->queueConnect(Key, c.plan);
        BluetoothSocket& s = makeSocket();
        s.connectToService(Key, EchoChannel);
        // The connect has to reach the kit before the clock moves, or the time limit would not be
        // running yet when the time passes.
        flush();
        // Zero for the case refused at once; for the unanswered one exactly the safety limit,
        // which is enough to end the attempt.
        advance(c.wait);
        ASSERT_TRUE(waitUntil([&] { return s.state() == BluetoothSocket::UnconnectedState; }));
        EXPECT_EQ(seen->errors, Errors{BluetoothSocket::UnknownSocketError});
        EXPECT_EQ(s.wclErrorCode(), c.code);
        EXPECT_EQ(s.wclErrorOperation(), QtBluetoothWCLError::Connect);
        EXPECT_EQ(s.error(), BluetoothSocket::UnknownSocketError); // the kit code is positive
    }
}

TEST_F(SocketTest, ClosingDuringTheConnectOrTheLookupEndsUnconnectedAndNeverConnects)
{
    kit->queueConnect(Key, SimConnectPlan::succeedAfter(500));
    BluetoothSocket& connecting = makeSocket();
    connecting.connectToService(Key, EchoChannel);
    connecting.close();
    ASSERT_TRUE(waitUntil([&] { return connecting.state() == BluetoothSocket::UnconnectedState; }));
    // Moves well past the 500 ms at which the connect would have succeeded, so a success that
    // comes after the close would be seen.
    advance(1000);
    EXPECT_EQ(seen->connected, 0);
    EXPECT_EQ(connecting.state(), BluetoothSocket::UnconnectedState);

    // With this record the lookup would find a usable service, so it is only the close that keeps
    // the socket from connecting.
    kit->addServiceRecord(Key, {Chair, EchoChannel, QStringLiteral("Chair link")});
    BluetoothSocket& lookingUp = makeSocket();
    lookingUp.connectToService(Key, Chair);
    lookingUp.close();
    ASSERT_TRUE(waitUntil([&] { return lookingUp.state() == BluetoothSocket::UnconnectedState; }));
    flush();
    EXPECT_EQ(lookingUp.state(), BluetoothSocket::UnconnectedState);
    EXPECT_EQ(seen->connected, 0);
    // The one connect is that of the first socket; the lookup that was closed never got as far as
    // starting one.
    EXPECT_EQ(kit->stats().connects, 1);
}

TEST_F(SocketTest, WaitsAnswerAtOnceWhenTheyCanAndOtherwiseEndOnTheSignalTheTimeOrTheLinkLoss)
{
    BluetoothSocket& s = connectedSocket(ScriptedChannel);
    ASSERT_TRUE(waitUntil([&] { return peer->isOpen(); }));
    EXPECT_TRUE(s.waitForBytesWritten(0)); // nothing to write

    // Bytes written: the wait ends with the first chunk's bytesWritten.
    s.write(QByteArray(10, 'w'));
    EXPECT_TRUE(s.waitForBytesWritten(-1));

    // No bytes within the time on the clock.
    QTimer::singleShot(0, [&] { clock->advance(100); });
    // The wait blocks this thread but goes on processing events, so the timer queued before it
    // fires inside and moves the clock by exactly the limit.
    EXPECT_FALSE(s.waitForReadyRead(100));

    // Bytes that come: the wait ends; bytes waiting: it answers at once.
    QTimer::singleShot(0, [&] { peer->send("r"); });
    EXPECT_TRUE(s.waitForReadyRead(-1));
    EXPECT_TRUE(s.waitForReadyRead(0));
    s.readAll();

    // The peer leaves while nothing came: an endless wait ends too.
    QTimer::singleShot(0, [&] { peer->leave(); });
    // -1 sets no time limit, so without the check for a lost link this call would never return.
    EXPECT_FALSE(s.waitForReadyRead(-1));
    EXPECT_EQ(s.state(), BluetoothSocket::UnconnectedState);
}

TEST_F(SocketTest, DestroyingAConnectedSocketReleasesTheLinkWithoutADisconnect)
{
    connectedSocket(ScriptedChannel);
    ASSERT_TRUE(waitUntil([&] { return peer->isOpen(); }));
    socket.reset();
    ASSERT_TRUE(waitUntil([&] { return peer->wasClosedByProgram(); }));
    flush();
    // The link is closed from this side, yet no disconnect is signalled, since the socket that
    // would have received it no longer exists.
    EXPECT_TRUE(log->disconnected.isEmpty());
    EXPECT_EQ(keepAwake->requestCount(), 0);
}

TEST(BluetoothSocketDebug, StatesAndErrorsPrintTheirQualifiedNames)
{
    EXPECT_EQ(socketStateToDebug(BluetoothSocket::UnconnectedState), QStringLiteral("BluetoothSocket::UnconnectedState"));
    EXPECT_EQ(socketStateToDebug(BluetoothSocket::ClosingState), QStringLiteral("BluetoothSocket::ClosingState"));
    // A value outside the enum falls back to its number in brackets.
    EXPECT_EQ(socketStateToDebug(BluetoothSocket::SocketState(9)), QStringLiteral("BluetoothSocket::SocketState(9)"));
    EXPECT_EQ(socketErrorToDebug(BluetoothSocket::ServiceNotFoundError),
              QStringLiteral("BluetoothSocket::ServiceNotFoundError"));
    // NoSocketError and OperationError have no printed name of their own and appear as numbers
    // too, here -2 and 19.
    EXPECT_EQ(socketErrorToDebug(BluetoothSocket::NoSocketError), QStringLiteral("BluetoothSocket::SocketError(-2)"));
    EXPECT_EQ(socketErrorToDebug(BluetoothSocket::OperationError), QStringLiteral("BluetoothSocket::SocketError(19)"));
    QString text;
    QDebug(&text) << BluetoothSocket::ConnectedState;
    // QDebug may leave a space after each item, hence the trim.
    EXPECT_EQ(text.trimmed(), QStringLiteral("BluetoothSocket::ConnectedState"));
}

TEST_F(SocketTest, AMegabyteEchoedThroughTheLinkComesBackIntactWhileAWorkerReads)
{
    constexpr int Size = 1 << 20;
    QByteArray data(Size, Qt::Uninitialized);
    quint32 seed = 12345;
    for (char& c : data) {
        // A fixed seed gives the same bytes in every run. The unsigned product wraps modulo 2^32,
        // and the top byte is taken because the low bits of such a generator repeat after short
        // periods.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    BluetoothSocket& s = connectedSocket();

    // The chair link reads on its worker while the socket's thread receives and sends.
    std::atomic<bool> done{false};
    // Only the worker touches this until join(), after which this thread reads it, so it needs no
    // lock. The flag done is used by both threads at once and is therefore atomic.
    QByteArray echoed;
    std::thread worker([&] {
        // 700 does not divide 1024, so reads keep crossing the borders of the chunks in which the
        // data was sent.
        char chunk[700];
        // The second condition lets this thread stop the worker when the echo stays incomplete.
        while (echoed.size() < Size && !done) {
            if (s.bytesAvailable() == 0) {
                std::this_thread::yield();
                continue;
            }
            const qint64 n = s.read(chunk, sizeof chunk);
            if (n > 0)
                echoed.append(chunk, static_cast<int>(n));
        }
        done = true;
    });
    // Written in pieces, as requests are, while the worker reads.
    for (int offset = 0; offset < Size; offset += 64 * 1024)
        s.write(data.mid(offset, 64 * 1024));
    // Sending and receiving need this thread's events, so the wait is also what keeps the data
    // moving. It gives up after 60000 ms.
    const bool finished = waitUntil([&] { return done.load(); }, 60000);
    // Ends the worker's loop after a timeout, or join() would block for good. The ASSERT follows
    // the join because leaving the test with a joinable std::thread would terminate the program.
    done = true;
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(echoed.size(), Size);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two arrays of a megabyte each.
    EXPECT_TRUE(echoed == data);
    EXPECT_EQ(s.bytesToWrite(), 0);
    EXPECT_TRUE(seen->errors.isEmpty());
}

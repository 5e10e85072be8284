// The Bluetooth server over the Bluetooth-stack task and the simulated radio.
#include "StackTestSupport.h"

#include "bluetooth/server/BluetoothServer.h"
#include "bluetooth/sim/SimScriptedPeer.h"
#include "bluetooth/socket/BluetoothSocket.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <optional>

using namespace KivoBluetooth;
using namespace KivoTest;

namespace {
const QBluetoothAddress Key(QStringLiteral("02:4B:56:00:05:01"));
const QBluetoothAddress SecondKey(QStringLiteral("02:4B:56:00:05:02"));

// Qt leaves deleteLater requests queued until control returns to a suitable event loop, so each
// poll delivers them by hand; a null receiver means those of every object on this thread. The
// QPointer turns null once its object is destroyed, and a wait that gives up is returned as false.
bool deletedSoon(const QPointer<QObject>& object)
{
    return waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return object.isNull();
    });
}

// Each test gets one server on the stack's task, and every signal it emits is counted in
// newConnections or errors. Two known devices allow tests with more than one link.
class ServerTest : public StackFixture
{
protected:
    // The radio and the devices are in the kit before the stack starts, and the server comes last
    // because it is built on the running stack's task().
    void SetUp() override
    {
        addRadio();
        kit->addDevice(deviceSpec(Key, QStringLiteral("KSK 0501"), 0x093C, true));
        kit->addDevice(deviceSpec(SecondKey, QStringLiteral("KSK 0502"), 0x093C, true));
        startStack();
        makeServer();
    }

    // Also called in mid-test for a fresh server with fresh counts. The new server is constructed
    // before the assignment destroys an old one, so a caller that must not have both at once
    // resets server first, as the last test does.
    void makeServer()
    {
        server = std::make_unique<BluetoothServer>(BluetoothSocket::RfcommProtocol, nullptr, task());
        newConnections = 0;
        errors.clear();
        QObject::connect(server.get(), &BluetoothServer::newConnection, [this] { ++newConnections; });
        QObject::connect(server.get(), QOverload<BluetoothServer::Error>::of(&BluetoothServer::error),
                         [this](BluetoothServer::Error e) { errors << e; });
    }

    // The server is destroyed here and not with the members, so that flush still comes after its
    // destruction.
    void TearDown() override
    {
        server.reset();
        flush();
    }

    // A peer connects in; waits until the server has taken it and listens again.
    std::shared_ptr<SimScriptedPeer> connectPeer(const QBluetoothAddress& from)
    {
        auto peer = std::make_shared<SimScriptedPeer>();
        // Comparing with the count from before lets the helper run repeatedly: for a second peer
        // before is 1 and the wait ends at 2.
        const int before = newConnections;
        EXPECT_TRUE(kit->connectIn(from, QtBluetoothWCLTask::defaultServiceUuid(), peer));
        // All three conditions are needed: the signal says a socket is pending, isListening that a
        // further peer can connect in, and isOpen that this peer can send. EXPECT is used because
        // ASSERT does not compile in a function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return newConnections == before + 1 && server->isListening() && peer->isOpen(); }));
        return peer;
    }

    std::unique_ptr<BluetoothServer> server;
    int newConnections = 0;
    QVector<BluetoothServer::Error> errors;
};
} // namespace

TEST_F(ServerTest, ListenPublishesTheServiceAndASecondListenIsRefusedWithoutAskingTheTask)
{
    EXPECT_FALSE(server->isListening());
    ASSERT_TRUE(server->listen());
    EXPECT_TRUE(server->isListening());
    const QList<SimListeningService> services = kit->listeningServices();
    ASSERT_EQ(services.size(), 1);
    EXPECT_EQ(services[0].name, QStringLiteral("KivoStudio"));
    EXPECT_EQ(server->serverPort(), services[0].channel);
    EXPECT_TRUE(server->serverAddress().isNull()); // nobody connected yet

    EXPECT_FALSE(server->listen());
    flush();
    // The log still has the single entry of the first listen after the flush, so the second call
    // was answered by the server itself and left no error behind.
    EXPECT_EQ(log->listening.size(), 1);
    EXPECT_TRUE(log->errors.isEmpty());
    EXPECT_EQ(server->error(), BluetoothServer::NoError);
    EXPECT_EQ(server->maxPendingConnections(), 1);
    EXPECT_EQ(server->securityFlags(), QBluetooth::SecurityFlags());
}

TEST_F(ServerTest, ARefusedListenReturnsFalseAndSignalsUnknownError)
{
    // The failure applies to one listen only. Its code has to arrive unchanged in wclErrorCode,
    // while the public error is the general UnknownError.
    kit->failNextListen(0x71);
    EXPECT_FALSE(server->listen());
    EXPECT_EQ(errors, QVector<BluetoothServer::Error>{BluetoothServer::UnknownError});
    EXPECT_EQ(server->error(), BluetoothServer::UnknownError);
    EXPECT_EQ(server->wclErrorCode(), 0x71);
    EXPECT_EQ(server->wclErrorOperation(), QtBluetoothWCLError::Listen);
    EXPECT_TRUE(server->listen()); // the next one is served
}

TEST_F(ServerTest, AListenTheStackNeverAnswersGivesUpAfterItsTimeLimit)
{
    kit->stallNextListen();
    // listen() blocks in a wait of its own, so the clock has to be moved from inside it: the timer
    // is queued first and fires while listen() waits.
    QTimer::singleShot(0, [&] { clock->advance(BluetoothServer::ListenTimeoutMs); });
    EXPECT_FALSE(server->listen());
    EXPECT_EQ(errors, QVector<BluetoothServer::Error>{BluetoothServer::UnknownError});
    // The stalled handle was released; the next listen runs on a fresh one.
    ASSERT_TRUE(server->listen());
    EXPECT_EQ(kit->listeningServices().size(), 1);
}

TEST_F(ServerTest, TwoPeersEndAsTwoPendingSocketsWithTheirOwnLinks)
{
    ASSERT_TRUE(server->listen());
    auto first = connectPeer(Key);
    auto second = connectPeer(SecondKey);
    EXPECT_EQ(newConnections, 2);
    EXPECT_EQ(server->maxPendingConnections(), 1); // not enforced
    ASSERT_TRUE(server->hasPendingConnections());

    // Sockets come out in the order in which the peers connected, and the caller owns what it
    // takes, hence the unique_ptr. Once both are taken the next call gives null.
    std::unique_ptr<BluetoothSocket> one(server->nextPendingConnection());
    std::unique_ptr<BluetoothSocket> two(server->nextPendingConnection());
    ASSERT_TRUE(one && two);
    EXPECT_EQ(server->nextPendingConnection(), nullptr);
    EXPECT_EQ(one->state(), BluetoothSocket::ConnectedState);
    EXPECT_EQ(one->peerAddress(), Key);
    EXPECT_EQ(one->peerName(), QStringLiteral("KSK 0501"));
    EXPECT_EQ(two->peerAddress(), SecondKey);

    // Each link carries data in one direction only, so bytes that strayed to the other link would
    // show up in second or in socket one, both of which must stay empty.
    one->write("one");
    ASSERT_TRUE(second->send("two"));
    EXPECT_TRUE(waitUntil([&] { return first->receivedBytes() == "one" && two->bytesAvailable() == 3; }));
    EXPECT_EQ(two->readAll(), QByteArray("two"));
    EXPECT_TRUE(second->receivedBytes().isEmpty());
    EXPECT_EQ(one->bytesAvailable(), 0);
    EXPECT_EQ(keepAwake->requestCount(), 2);
}

TEST_F(ServerTest, APendingSocketThatDisconnectsIsDeletedAndTheOthersStay)
{
    ASSERT_TRUE(server->listen());
    auto first = connectPeer(Key);
    auto second = connectPeer(SecondKey);
    // The server holds its pending sockets as children until they are taken.
    const QList<BluetoothSocket*> pending = server->findChildren<BluetoothSocket*>();
    ASSERT_EQ(pending.size(), 2);
    // The order of the children is not relied on; the socket is picked by its peer's address.
    QPointer<QObject> firstSocket(pending[0]->peerAddress() == Key ? pending[0] : pending[1]);

    first->leave();
    ASSERT_TRUE(deletedSoon(firstSocket));
    ASSERT_TRUE(server->hasPendingConnections());
    std::unique_ptr<BluetoothSocket> left(server->nextPendingConnection());
    EXPECT_EQ(left->peerAddress(), SecondKey);
    // A socket that is handed out no longer has the server as its parent, so the unique_ptr is its
    // only owner and it is not deleted twice.
    EXPECT_EQ(left->parent(), nullptr);
    EXPECT_FALSE(server->hasPendingConnections());

    // A socket handed out is the caller's: its disconnection deletes nothing.
    QPointer<QObject> taken(left.get());
    second->leave();
    ASSERT_TRUE(waitUntil([&] { return left->state() == BluetoothSocket::UnconnectedState; }));
    // Delivers a deletion that might have been queued. Without this the next check would pass
    // merely because the deletion had not run yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(taken.isNull());
    EXPECT_EQ(keepAwake->requestCount(), 0);
}

TEST_F(ServerTest, CloseStopsListeningAtOnceAndANewListenIsServed)
{
    ASSERT_TRUE(server->listen());
    server->close();
    // Checked before the flush: close() changes the state at once, while the published service is
    // only checked after the task had its turn.
    EXPECT_FALSE(server->isListening());
    flush();
    EXPECT_TRUE(kit->listeningServices().isEmpty());
    EXPECT_FALSE(kit->connectIn(Key, QtBluetoothWCLTask::defaultServiceUuid(), std::make_shared<SimScriptedPeer>()));
    ASSERT_TRUE(server->listen());
    EXPECT_EQ(kit->listeningServices().size(), 1);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ServerTest, DestroyingTheServerDeletesItsSocketsAndReleasesItsLinks)
{
    ASSERT_TRUE(server->listen());
    auto peer = connectPeer(Key);
    ASSERT_EQ(keepAwake->requestCount(), 1);
    server.reset();
    // The pending socket was never taken, so it goes with the server. The peer must see its link
    // closed from this side, though nobody called close().
    EXPECT_TRUE(waitUntil([&] { return peer->wasClosedByProgram(); }));
    flush();
    EXPECT_TRUE(kit->listeningServices().isEmpty());
    EXPECT_EQ(keepAwake->requestCount(), 0);
}

TEST_F(ServerTest, ListenByUuidIsNotSupported)
{
    // The call returns an invalid description and records NoSuchHandle as the operation, and no
    // service is published.
    const QBluetoothServiceInfo info = server->listen(QBluetoothUuid(QBluetoothUuid::SerialPort), QStringLiteral("x"));
    EXPECT_FALSE(info.isValid());
    EXPECT_EQ(server->wclErrorOperation(), QtBluetoothWCLError::NoSuchHandle);
    flush();
    EXPECT_TRUE(kit->listeningServices().isEmpty());
}

TEST_F(ServerTest, AListenWhileTheServerListensAgainAfterAConnectionAwaitsThatOutcome)
{
    // The task may signal the outcome of listening again before the listen
    // made in newConnection begins to wait, or after: both end that wait.
    struct Case
    {
        const char* name;
        bool answeredBeforeTheWait;
        bool refused;
    };
    const Case cases[] = {
        {"listening, signalled meanwhile", false, false},
        {"listening, signalled before the wait", true, false},
        {"refused, signalled meanwhile", false, true},
        {"refused, signalled before the wait", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old server is gone and its release processed before the next one is made; the logs
        // are cleared after that, so they hold only what this case causes.
        server.reset();
        flush();
        makeServer();
        log->listening.clear();
        log->errors.clear();
        ASSERT_TRUE(server->listen());
        // Set after the first listen has succeeded, so that the failure hits the listening that
        // follows the connection.
        if (c.refused)
            kit->failNextListen(0x72);
        // Stays empty if the handler never runs, which then differs from both true and false in
        // the check below.
        std::optional<bool> relisten;
        QObject::connect(server.get(), &BluetoothServer::newConnection, [&] {
            if (c.answeredBeforeTheWait)
                serveTask(); // the outcome is queued for this thread, not yet delivered
            relisten = server->listen();
        });
        auto peer = std::make_shared<SimScriptedPeer>();
        ASSERT_TRUE(kit->connectIn(Key, QtBluetoothWCLTask::defaultServiceUuid(), peer));
        // The handler runs inside this wait, and its listen() blocks there until it has an
        // outcome, so relisten is set by the time the wait returns.
        ASSERT_TRUE(waitUntil([&] { return newConnections == 1; }));
        EXPECT_EQ(relisten, std::optional<bool>(!c.refused));
        EXPECT_EQ(server->isListening(), !c.refused);
        flush();
        EXPECT_EQ(log->errors.size(), c.refused ? 1 : 0);
        // Two entries are the first listen and the one after the connection. The handler's listen
        // adds none of its own: it only awaits the outcome already under way, or there would be a
        // third.
        EXPECT_EQ(log->listening.size(), c.refused ? 1 : 2);
        EXPECT_EQ(errors, c.refused ? QVector<BluetoothServer::Error>{BluetoothServer::UnknownError}
                                    : QVector<BluetoothServer::Error>{});
    }
}

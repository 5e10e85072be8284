// The Bluetooth-stack task's lifecycle, radio selection and link registry.
#include "StackTestSupport.h"

#include "bluetooth/stack/TaskCall.h"

#include "bluetooth/power/SleepInhibitor.h"
#include "bluetooth/sim/SimScriptedPeer.h"

#include <QSet>
#include <QThread>

#include <atomic>
#include <thread>

using namespace KivoBluetooth;
using namespace KivoTest;

namespace {
// The error logged when a lookup finds no radio: code -1 with kind NoRadio. It comes with handle
// 0, since no link is concerned.
const QtBluetoothWCLError NoRadioError{-1, QtBluetoothWCLError::NoRadio};
}

using BluetoothStackTask = StackFixture;

TEST_F(BluetoothStackTask, WithoutARadioTheQueriesSayNoAndEachReportsNoRadio)
{
    kit->addRadio({RadioAddress, QStringLiteral("switched off"), BtStackKind::Microsoft, false});
    startStack();
    log->errors.clear(); // run may have looked already

    EXPECT_FALSE(task()->gotRadio());
    EXPECT_EQ(task()->getBluetoothDriverName(), QStringLiteral("Unknown"));
    // Both outputs start with recognisable values, so the checks below prove that a failed lookup
    // leaves the caller's variables alone.
    QBluetoothAddress address(QStringLiteral("02:02:03:04:05:06"));
    QString name = QStringLiteral("untouched");
    EXPECT_FALSE(task()->getLocalRadio(address, name));
    EXPECT_EQ(address, QBluetoothAddress(QStringLiteral("02:02:03:04:05:06")));
    EXPECT_EQ(name, QStringLiteral("untouched"));

    // The direct calls report on the caller's thread, so the log has them at once.
    ASSERT_EQ(log->errors.size(), 3);
    for (const auto& e : log->errors) {
        EXPECT_EQ(e.handle, 0u);
        EXPECT_EQ(e.error, NoRadioError);
    }
}

TEST_F(BluetoothStackTask, DriverNameFollowsTheSelectedRadiosStack)
{
    struct Case
    {
        BtStackKind stack;
        const char* name;
    };
    // A radio of kind Other also gives Unknown, the same text as having no radio, so the loop
    // checks getLocalRadio and the empty error list as well.
    const Case cases[] = {{BtStackKind::BlueSoleil, "BlueSoleil"},
                          {BtStackKind::Microsoft, "Microsoft"},
                          {BtStackKind::Toshiba, "Toshiba"},
                          {BtStackKind::Other, "Unknown"},
                          {BtStackKind::Simulated, "Simulated"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The running stack was built with the old kit, so it is taken down before the member is
        // replaced. Adding a second radio to the old kit would not do: the first available one
        // would be selected again.
        stopStack();
        kit = std::make_shared<SimBtKit>(clock);
        addRadio(c.stack);
        startStack();
        EXPECT_EQ(task()->getBluetoothDriverName(), QString::fromLatin1(c.name));
        QBluetoothAddress address;
        QString name;
        EXPECT_TRUE(task()->getLocalRadio(address, name));
        EXPECT_EQ(address, RadioAddress);
        EXPECT_EQ(name, QStringLiteral("Test radio"));
        EXPECT_TRUE(log->errors.isEmpty());
    }
}

TEST_F(BluetoothStackTask, FirstAvailableRadioIsSelectedAndKeptWhenItGoesAway)
{
    // Selection follows the order in which the radios were added: the first is off, the second is
    // available and wins, and the third loses although it is available too.
    kit->addRadio({QBluetoothAddress(QStringLiteral("02:00:00:00:00:01")), QStringLiteral("off"),
                   BtStackKind::Microsoft, false});
    const int toshiba = kit->addRadio({QBluetoothAddress(QStringLiteral("02:00:00:00:00:02")),
                                       QStringLiteral("second"), BtStackKind::Toshiba, true});
    kit->addRadio({QBluetoothAddress(QStringLiteral("02:00:00:00:00:03")), QStringLiteral("third"),
                   BtStackKind::BlueSoleil, true});
    startStack();

    EXPECT_EQ(task()->getBluetoothDriverName(), QStringLiteral("Toshiba"));
    // Had the task selected again here, the name would become BlueSoleil, the one radio still
    // available. Toshiba shows that the first choice is held.
    kit->setRadioAvailable(toshiba, false);
    EXPECT_EQ(task()->getBluetoothDriverName(), QStringLiteral("Toshiba"));
    EXPECT_TRUE(task()->gotRadio());
}

TEST_F(BluetoothStackTask, AFailedManagerOpenIsReportedAndTheTaskIsStillReady)
{
    addRadio();
    // Set before startStack, because the manager is opened while the stack starts. The code 0x2A
    // comes back unchanged in the error, with kind Inquiry.
    kit->setManagerOpenFailure(0x2A);
    startStack(); // returns: readiness is reported on every path

    ASSERT_FALSE(log->errors.isEmpty());
    EXPECT_EQ(log->errors.first().handle, 0u);
    EXPECT_EQ(log->errors.first().error, (QtBluetoothWCLError{0x2A, QtBluetoothWCLError::Inquiry}));
    log->errors.clear();
    // Every later radio lookup finds nothing.
    EXPECT_FALSE(task()->gotRadio());
    ASSERT_EQ(log->errors.size(), 1);
    EXPECT_EQ(log->errors.first().error, NoRadioError);
}

TEST_F(BluetoothStackTask, ASecondManagerCannotOpenWhileOneIsOpen)
{
    addRadio();
    startStack();
    std::unique_ptr<BtManager> second;
    int opened = -1;
    onTaskThread([&] {
        second = kit->createManager();
        opened = second->open();
        second.reset();
    });
    EXPECT_EQ(opened, BtAlreadyOpen);
    // Neither the refused open nor the destruction of the second manager disturbs the one the task
    // uses.
    EXPECT_TRUE(task()->gotRadio());
}

TEST_F(BluetoothStackTask, RegistrationIssuesDistinctHandlesAndIgnoresNullAndUnknown)
{
    addRadio();
    startStack();
    QSet<uint> handles;
    onTaskThread([&] {
        // With a null pointer there is nowhere to return a handle, so no link may be made: nobody
        // could unregister it.
        task()->registerClient(nullptr);
        task()->registerServer(nullptr);
        EXPECT_TRUE(task()->links().clientHandles().isEmpty());
        EXPECT_TRUE(task()->links().serverHandles().isEmpty());

        // Many links come and go; a live handle is never issued twice.
        QList<uint> live;
        // Each round registers one client and one server, and even rounds release their client.
        // After 200 rounds 100 clients and 200 servers are live, from 400 handles issued.
        for (int round = 0; round < 200; ++round) {
            uint client = 0;
            uint server = 0;
            task()->registerClient(&client);
            task()->registerServer(&server);
            EXPECT_NE(client, 0u);
            EXPECT_NE(server, 0u);
            EXPECT_FALSE(live.contains(client));
            EXPECT_FALSE(live.contains(server));
            live << client << server;
            handles << client << server;
            if (round % 2 == 0) {
                task()->unregisterClient(client);
                live.removeOne(client);
            }
        }
        // A caller handle must differ from the link handles issued so far, those of released
        // clients included.
        const uint caller = task()->reserveCallerHandle();
        EXPECT_FALSE(handles.contains(caller));
        task()->unregisterClient(0xDEADBEEF);
        task()->unregisterServer(0xDEADBEEF);
        EXPECT_EQ(task()->links().serverHandles().size(), 200);
    });
    // A set drops duplicates, so 400 entries mean that even the handles of released clients were
    // not issued again.
    EXPECT_EQ(handles.size(), 400);
    EXPECT_TRUE(log->errors.isEmpty());
}

TEST_F(BluetoothStackTask, RegistrationWorksThroughBlockingInvocationByName)
{
    addRadio();
    startStack();
    uint handle = 0;
    // The slot writes through a pointer to this thread's local, which is valid because the
    // blocking call returns after the slot has run. Called from the task's own thread it would
    // deadlock.
    ASSERT_TRUE(callTask(task(), "registerClient", Qt::BlockingQueuedConnection,
                                          Q_ARG(uint*, &handle)));
    EXPECT_NE(handle, 0u);
    // Here the handle is copied into the event and the call returns at once; flush lets the slot
    // run before the lookup.
    ASSERT_TRUE(QMetaObject::invokeMethod(task(), "unregisterClient", Qt::QueuedConnection, Q_ARG(uint, handle)));
    flush();
    onTaskThread([&] { EXPECT_EQ(task()->links().client(handle), nullptr); });
}

TEST_F(BluetoothStackTask, StopReleasesEveryLinkAndTheKeepAwakeTheyHeld)
{
    addRadio();
    startStack();
    onTaskThread([&] {
        uint client = 0;
        uint server = 0;
        task()->registerClient(&client);
        task()->registerServer(&server);
        // Both links are up and asked to keep the machine awake.
        task()->links().client(client)->keepAwakeHeld = true;
        task()->links().server(server)->keepAwakeHeld = true;
        // The flags are set by hand, so the matching requests are too, one for each link. stop
        // must give back both to bring the count from 2 to 0.
        keepAwake->request();
        keepAwake->request();
        task()->stop();
        EXPECT_TRUE(task()->links().clientHandles().isEmpty());
        EXPECT_TRUE(task()->links().serverHandles().isEmpty());
    });
    EXPECT_EQ(keepAwake->requestCount(), 0);
    // The manager stays open: a new lookup finds the radio again.
    EXPECT_TRUE(task()->gotRadio());
}

TEST_F(BluetoothStackTask, UnregisteringAConnectedClientClosesItWithoutAnyEvent)
{
    const QBluetoothAddress key(QStringLiteral("02:4B:56:00:05:01"));
    addRadio();
    kit->addDevice(deviceSpec(key, QStringLiteral("KSK"), 0x093C));
    auto peer = std::make_shared<SimScriptedPeer>();
    // The factory hands out the peer the test also holds, so the test can look at the far end of
    // the link.
    kit->setPeer(key, 4, [peer] { return peer; });
    startStack();

    uint handle = 0;
    onTaskThread([&] { task()->registerClient(&handle); });
    invoke("connect", Q_ARG(uint, handle), Q_ARG(QBluetoothAddress, key), Q_ARG(ushort, 4));
    ASSERT_TRUE(waitUntil([&] { return peer->isOpen() && log->connected.size() == 1; }));
    EXPECT_EQ(keepAwake->requestCount(), 1);

    invoke("unregisterClient", Q_ARG(uint, handle));
    EXPECT_TRUE(waitUntil([&] { return peer->wasClosedByProgram(); }));
    // A disconnected signal still on its way would arrive in this flush, so the empty list below
    // means that none was sent.
    flush();
    EXPECT_TRUE(log->disconnected.isEmpty());
    EXPECT_EQ(keepAwake->requestCount(), 0);
}

// The instance is shared by the whole process, so this test uses no fixture and gives the setup
// before the first instance call.
TEST(BluetoothStackInstance, ConcurrentFirstCallsGetOneReadyObject)
{
    auto kit = SimBtKit::withDefaultRadio();
    ASSERT_TRUE(QtWCLThread::setProcessSetup(BtStackSetup{kit, nullptr, std::make_shared<KeepAwake>(nullptr)}));

    std::atomic<QtWCLThread*> seen[4] = {};
    std::atomic<bool> ready[4] = {};
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([&, i] {
            QtWCLThread* instance = QtWCLThread::instance();
            seen[i] = instance;
            // The manager is made by run: a radio is found only once it has run.
            ready[i] = instance->task()->gotRadio();
        });
    for (auto& caller : callers)
        caller.join();

    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].load(), seen[0].load());
        EXPECT_TRUE(ready[i]);
    }
    EXPECT_EQ(seen[0].load()->thread()->objectName(), QStringLiteral("thread_QtWCL"));
    EXPECT_EQ(seen[0].load()->task()->thread(), seen[0].load()->thread());
    // Once the instance exists, a further setup is refused.
    EXPECT_FALSE(QtWCLThread::setProcessSetup(BtStackSetup{}));
}

// Service and device discovery agents, the local device and the name-change
// watcher over the Bluetooth-stack task and the simulated radio.
#include "StackTestSupport.h"

#include "bluetooth/discovery/BluetoothDeviceDiscoveryAgent.h"
#include "bluetooth/discovery/BluetoothDeviceNameChangeWatcher.h"
#include "bluetooth/discovery/BluetoothLocalDevice.h"
#include "bluetooth/discovery/BluetoothServiceDiscoveryAgent.h"

using namespace KivoBluetooth;
using namespace KivoTest;

namespace {
// Key and SecondKey are the access keys the device agent should list. Phone is within reach as
// well, but must be left out.
const QBluetoothAddress Key(QStringLiteral("02:4B:56:00:04:01"));
const QBluetoothAddress SecondKey(QStringLiteral("02:4B:56:00:04:02"));
const QBluetoothAddress Phone(QStringLiteral("02:4B:56:00:04:03"));
const QBluetoothUuid Chair(QStringLiteral("{abb03ddb-b693-4844-bc79-0e5a54058248}"));
const QBluetoothUuid Serial(QBluetoothUuid::SerialPort);

// Fills the simulated kit with a radio, three devices and their service records, then starts the
// stack on top of it.
class DiscoveryTest : public StackFixture
{
protected:
    void SetUp() override
    {
        addRadio();
        // The tests read this key as Paired without ever asking for a pairing; SecondKey is the
        // one that gets paired and unpaired.
        kit->addDevice(deviceSpec(Key, QStringLiteral("KSK 0401"), 0x093C, true));
        kit->addDevice(deviceSpec(SecondKey, QStringLiteral("KSK 0402"), 0x093C));
        kit->addDevice(deviceSpec(Phone, QStringLiteral("Phone"), 0x5A020C));
        // The counts in the tests rest on these records: two services on Key, of which one carries
        // the Chair UUID, and one on SecondKey.
        kit->addServiceRecord(Key, {Chair, 4, QStringLiteral("Chair link")});
        kit->addServiceRecord(Key, {Serial, 7, QStringLiteral("Serial")});
        kit->addServiceRecord(SecondKey, {Chair, 5, QStringLiteral("Second chair")});
        // Last, so that the stack comes up with the radio and its devices already in place.
        startStack();
    }
};

// What a service discovery agent signals.
struct AgentLog
{
    explicit AgentLog(BluetoothServiceDiscoveryAgent& agent)
    {
        // With context as receiver the lambdas run on the thread that owns the log, even when the
        // signal is emitted on another one, and the connections end when the log is destroyed.
        QObject::connect(&agent, &BluetoothServiceDiscoveryAgent::serviceDiscovered, &context,
                         [this](QBluetoothServiceInfo info) { services << info.serviceName(); });
        QObject::connect(&agent, &BluetoothServiceDiscoveryAgent::finished, &context, [this] { ++finished; });
        // error names both a getter and a signal, so QOverload has to pick the one that takes an
        // Error.
        QObject::connect(&agent, QOverload<BluetoothServiceDiscoveryAgent::Error>::of(&BluetoothServiceDiscoveryAgent::error),
                         &context, [this](BluetoothServiceDiscoveryAgent::Error) { ++errors; });
    }
    QObject context;
    QStringList services;
    int finished = 0;
    int errors = 0;
};
} // namespace

TEST_F(DiscoveryTest, AServiceAgentCollectsItsDevicesServicesAndFinishesOnce)
{
    BluetoothServiceDiscoveryAgent agent(nullptr, task());
    AgentLog seen(agent);
    ASSERT_TRUE(agent.setRemoteAddress(Key));
    agent.start();
    EXPECT_TRUE(agent.isActive());
    agent.start(); // ignored while active
    // The address is fixed while a discovery runs; otherwise services of two devices could mix in
    // one result.
    EXPECT_FALSE(agent.setRemoteAddress(SecondKey));
    // Signals reach the log through the event loop, so the test waits for the count instead of
    // checking it right after start().
    ASSERT_TRUE(waitUntil([&] { return seen.finished == 1; }));
    EXPECT_FALSE(agent.isActive());
    EXPECT_EQ(seen.services, (QStringList{"Chair link", "Serial"}));
    // One enumeration for two calls of start() shows that the second call did nothing.
    EXPECT_EQ(kit->stats().serviceEnumerations, 1);
    EXPECT_EQ(agent.error(), BluetoothServiceDiscoveryAgent::NoError);

    // A second run adds to the first one's services until they are cleared.
    agent.setUuidFilter(Chair);
    agent.start();
    ASSERT_TRUE(waitUntil([&] { return seen.finished == 2; }));
    // Two services from the first run plus the one on Key that passes the Chair filter.
    EXPECT_EQ(agent.discoveredServices().size(), 3);
    agent.clear();
    EXPECT_TRUE(agent.discoveredServices().isEmpty());
}

// All three agents share one task, so an answer sent to the wrong agent would show up as a foreign
// service name, an extra finish or a signal on the idle agent.
TEST_F(DiscoveryTest, ConcurrentServiceAgentsEachKeepTheirOwnDeviceAndEndOnTheirOwnRequest)
{
    BluetoothServiceDiscoveryAgent first(nullptr, task());
    BluetoothServiceDiscoveryAgent second(nullptr, task());
    BluetoothServiceDiscoveryAgent idle(nullptr, task()); // never started
    AgentLog firstSeen(first);
    AgentLog secondSeen(second);
    AgentLog idleSeen(idle);
    first.setRemoteAddress(Key);
    second.setRemoteAddress(SecondKey);
    // Started in the reverse order of declaration, so a result handed out by creation order would
    // land on the wrong agent.
    second.start();
    first.start();
    ASSERT_TRUE(waitUntil([&] { return firstSeen.finished == 1 && secondSeen.finished == 1; }));
    // Lets signals that are still under way arrive, so that a second finish would be seen by the
    // counts below.
    flush();
    EXPECT_EQ(firstSeen.services, (QStringList{"Chair link", "Serial"}));
    EXPECT_EQ(secondSeen.services, QStringList{"Second chair"});
    EXPECT_EQ(firstSeen.finished, 1);
    EXPECT_EQ(secondSeen.finished, 1);
    EXPECT_TRUE(idleSeen.services.isEmpty());
    EXPECT_EQ(idleSeen.finished, 0);
}

// A failure gives both signals, error and finished. Code that waits for finished alone is
// therefore not left hanging, but must look at error() to tell the two outcomes apart.
TEST_F(DiscoveryTest, AFailedServiceDiscoveryIsSignalledAndStillFinishes)
{
    kit->setServiceEnumerationFailure(Key, 0x3F);
    BluetoothServiceDiscoveryAgent agent(nullptr, task());
    AgentLog seen(agent);
    agent.setRemoteAddress(Key);
    agent.start();
    ASSERT_TRUE(waitUntil([&] { return seen.finished == 1; }));
    // The wait was for finished, so the error must have been signalled by that time.
    EXPECT_EQ(seen.errors, 1);
    EXPECT_EQ(agent.error(), BluetoothServiceDiscoveryAgent::UnknownError);
    // The radio's code is passed on as it is, while error() reduces it to UnknownError.
    EXPECT_EQ(agent.wclErrorCode(), 0x3F);
    EXPECT_EQ(agent.wclErrorOperation(), QtBluetoothWCLError::ServiceDiscovery);
}

TEST_F(DiscoveryTest, ServicesArriveWhileTheAgentsThreadWaitsForTheTask)
{
    // The task reports services while this thread is blocked in a pairing
    // query; the services must not wait for this thread.
    BluetoothServiceDiscoveryAgent agent(nullptr, task());
    AgentLog seen(agent);
    BluetoothLocalDevice local(nullptr, task());
    agent.setRemoteAddress(Key);
    agent.start();
    // Blocks this thread until the task has answered. The same query gives Unpaired in the local
    // device test, where no discovery for this key came before it.
    EXPECT_EQ(local.pairingStatus(Key), BluetoothLocalDevice::Paired);
    ASSERT_TRUE(waitUntil([&] { return seen.finished == 1; }));
    // Both services must still arrive once this thread runs its event loop again.
    EXPECT_EQ(seen.services.size(), 2);
}

TEST_F(DiscoveryTest, ADeviceAgentCollectsTheAccessKeysOfEachInquiry)
{
    BluetoothDeviceDiscoveryAgent agent(nullptr, task());
    int finished = 0;
    QObject::connect(&agent, &BluetoothDeviceDiscoveryAgent::finished, [&] { ++finished; });
    EXPECT_EQ(agent.inquiryLength(), 15);
    agent.start();
    EXPECT_TRUE(agent.isActive());
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
    EXPECT_FALSE(agent.isActive());
    // Asserted because the lines below index the list. The kit holds three devices, so a size of
    // two means the phone was filtered out.
    ASSERT_EQ(agent.discoveredDevices().size(), 2);
    EXPECT_EQ(agent.discoveredDevices()[0].address(), Key);
    EXPECT_EQ(agent.discoveredDevices()[0].name(), QStringLiteral("KSK 0401"));
    EXPECT_EQ(agent.discoveredDevices()[1].address(), SecondKey);
    EXPECT_EQ(agent.error(), BluetoothDeviceDiscoveryAgent::NoError);

    // The next inquiry starts from an empty list; one that finds nothing still finishes.
    kit->queueInquiry(SimInquiryPlan{});
    // The empty plan queued above serves this inquiry. The two keys of the first one must be gone,
    // unlike in the service agent, which keeps its results until clear().
    agent.start();
    ASSERT_TRUE(waitUntil([&] { return finished == 2; }));
    EXPECT_TRUE(agent.discoveredDevices().isEmpty());
}

// The inquiry fails at its start and not while it runs. The error must leave the agent inactive,
// so that a caller is not stuck with one that never ends.
TEST_F(DiscoveryTest, ARefusedInquiryEndsTheDeviceAgentWithAnError)
{
    BluetoothDeviceDiscoveryAgent agent(nullptr, task());
    int errors = 0;
    QObject::connect(&agent, QOverload<BluetoothDeviceDiscoveryAgent::Error>::of(&BluetoothDeviceDiscoveryAgent::error),
                     [&](BluetoothDeviceDiscoveryAgent::Error) { ++errors; });
    kit->failNextDiscover(0x44);
    agent.start();
    ASSERT_TRUE(waitUntil([&] { return errors == 1; }));
    EXPECT_FALSE(agent.isActive());
    EXPECT_EQ(agent.error(), BluetoothDeviceDiscoveryAgent::UnknownError);
    // error() says only UnknownError; the operation is what ties the failure to the inquiry.
    EXPECT_EQ(agent.wclErrorOperation(), QtBluetoothWCLError::Inquiry);
}

TEST_F(DiscoveryTest, TheLocalDeviceDescribesTheRadioAndPairs)
{
    BluetoothLocalDevice local(nullptr, task());
    EXPECT_TRUE(local.isValid());
    EXPECT_EQ(local.address(), RadioAddress);
    EXPECT_EQ(local.name(), QStringLiteral("Test radio"));
    // The driver name comes from a static method that asks the task directly, so no local device
    // object is needed for it.
    EXPECT_EQ(BluetoothLocalDevice::bluetoothDriverName(task()), QStringLiteral("Microsoft"));
    // A device the task has not met since the last inquiry reads as unpaired.
    EXPECT_EQ(local.pairingStatus(Key), BluetoothLocalDevice::Unpaired);

    QVector<BluetoothLocalDevice::Pairing> finished;
    QObject::connect(&local, &BluetoothLocalDevice::pairingFinished,
                     [&](QBluetoothAddress address, BluetoothLocalDevice::Pairing pairing) {
                         // Checked inside the handler, so it covers the signal of the pairing and
                         // that of the unpairing.
                         EXPECT_EQ(address, SecondKey);
                         finished << pairing;
                     });
    local.requestPairing(SecondKey, BluetoothLocalDevice::Paired);
    // requestPairing() returns before the work is done, so the state may be read only after the
    // signal.
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    EXPECT_EQ(local.pairingStatus(SecondKey), BluetoothLocalDevice::Paired);
    // pairingFinished carries no outcome: it says Paired after an unpair too.
    local.requestPairing(SecondKey, BluetoothLocalDevice::Unpaired);
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }));
    EXPECT_EQ(finished, (QVector<BluetoothLocalDevice::Pairing>{BluetoothLocalDevice::Paired,
                                                                 BluetoothLocalDevice::Paired}));
    // The signal looked the same both times, so this query is what proves that the unpairing took
    // effect.
    EXPECT_EQ(local.pairingStatus(SecondKey), BluetoothLocalDevice::Unpaired);
}

// The signal and the getter differ on purpose here: the signal carries PairingError, while error()
// afterwards reads UnknownError. Code that polls the getter needs wclErrorOperation() to learn
// that pairing failed.
TEST_F(DiscoveryTest, AFailedPairingIsAPairingError)
{
    kit->setPairFailure(Key, 0x33);
    BluetoothLocalDevice local(nullptr, task());
    QVector<BluetoothLocalDevice::Error> errors;
    QObject::connect(&local, QOverload<BluetoothLocalDevice::Error>::of(&BluetoothLocalDevice::error),
                     [&](BluetoothLocalDevice::Error e) { errors << e; });
    local.requestPairing(Key, BluetoothLocalDevice::Paired);
    ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(errors, QVector<BluetoothLocalDevice::Error>{BluetoothLocalDevice::PairingError});
    EXPECT_EQ(local.error(), BluetoothLocalDevice::UnknownError);
    EXPECT_EQ(local.wclErrorOperation(), QtBluetoothWCLError::Pair);
}

TEST_F(DiscoveryTest, TheWatcherPassesOnAKeysNewName)
{
    BluetoothDeviceNameChangeWatcher watcher(task());
    QStringList names;
    QObject::connect(&watcher, &BluetoothDeviceNameChangeWatcher::remoteKSKNameChanged,
                     [&](QBluetoothAddress address, QString name) {
                         // The name must be reported for the renamed device and for no other.
                         EXPECT_EQ(address, Key);
                         names << name;
                     });
    // The inquiry comes first, so that the task knows the key and its old name before the name
    // changes.
    invoke("doInquiry", Q_ARG(uint, 1u), Q_ARG(int, 2));
    kit->setDeviceName(Key, QStringLiteral("Renamed chair"));
    // A rename alone triggers nothing: the task looks at the names at this interval, so the clock
    // has to be moved by one interval for the change to be noticed.
    advance(QtBluetoothWCLTask::NamePollIntervalMs);
    ASSERT_TRUE(waitUntil([&] { return !names.isEmpty(); }));
    EXPECT_EQ(names, QStringList{"Renamed chair"});
}

using DiscoveryWithoutRadio = StackFixture;

// addRadio() is never called here. Every getter must return an empty or fallback value, and each
// agent must still end by itself.
TEST_F(DiscoveryWithoutRadio, EveryObjectAnswersWithoutARadioAndNothingWaitsForever)
{
    startStack();
    BluetoothLocalDevice local(nullptr, task());
    EXPECT_FALSE(local.isValid());
    EXPECT_TRUE(local.address().isNull());
    EXPECT_TRUE(local.name().isEmpty());
    EXPECT_EQ(BluetoothLocalDevice::bluetoothDriverName(task()), QStringLiteral("Unknown"));

    BluetoothServiceDiscoveryAgent services(nullptr, task());
    AgentLog seen(services);
    services.setRemoteAddress(Key);
    services.start();
    ASSERT_TRUE(waitUntil([&] { return seen.finished == 1; }));
    EXPECT_EQ(seen.errors, 1);
    // NoRadio as the operation is how a caller sees the cause, since error() stays at NoError for
    // this agent.
    EXPECT_EQ(services.wclErrorOperation(), QtBluetoothWCLError::NoRadio);
    EXPECT_EQ(services.error(), BluetoothServiceDiscoveryAgent::NoError); // code -1, not an inquiry

    BluetoothDeviceDiscoveryAgent devices(nullptr, task());
    devices.start();
    // Watches isActive() instead of a signal, so the test ends however the agent reports its end.
    ASSERT_TRUE(waitUntil([&] { return !devices.isActive(); }));
    // The same missing radio reads as UnknownError here, unlike in the service agent above,
    // because this operation is an inquiry.
    EXPECT_EQ(devices.error(), BluetoothDeviceDiscoveryAgent::UnknownError);
}

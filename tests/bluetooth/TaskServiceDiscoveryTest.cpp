// Service discovery on the Bluetooth-stack task.
#include "StackTestSupport.h"

using namespace KivoBluetooth;
using namespace KivoTest;

namespace {
const QBluetoothAddress Key(QStringLiteral("02:4B:56:00:01:01"));
const QBluetoothUuid Chair(QStringLiteral("{abb03ddb-b693-4844-bc79-0e5a54058248}"));
const QBluetoothUuid Serial(QBluetoothUuid::SerialPort);
// No test here registers this handle. It is just the number passed in, which the error and ended
// signals must hand back.
constexpr uint Handle = 0x77;

class TaskServiceDiscovery : public StackFixture
{
protected:
    // The radio, the device and its records go into the kit before startStack(), so the task finds
    // them from its first request on. The order matters to the full discovery test, which expects
    // Chair on channel 4 first and Serial on channel 7 second.
    void SetUp() override
    {
        addRadio();
        kit->addDevice(deviceSpec(Key, QStringLiteral("KSK-1"), 0x093C));
        kit->addServiceRecord(Key, {Chair, 4, QStringLiteral("Chair link")});
        kit->addServiceRecord(Key, {Serial, 7, QStringLiteral("Serial")});
        startStack();
    }

    // An empty uuids list asks for a full discovery, a filled one for one enumeration per entry.
    // The method is called by name, so the Q_ARG types must match its signature exactly.
    void discover(const QString& local, const QList<QBluetoothUuid>& uuids)
    {
        invoke("doServiceDiscovery", Q_ARG(uint, Handle), Q_ARG(QString, local), Q_ARG(QString, Key.toString()),
               Q_ARG(QList<QBluetoothUuid>, uuids));
    }
};
} // namespace

TEST_F(TaskServiceDiscovery, FullDiscoveryReportsEveryRecordWithItsChannelAndDevice)
{
    // An empty local radio address means the selected radio.
    discover(QString(), {});
    // Fatal on purpose: the lines below index services[0] and services[1].
    ASSERT_EQ(log->services.size(), 2);
    const QBluetoothServiceInfo& first = log->services[0];
    EXPECT_EQ(first.serviceUuid(), Chair);
    EXPECT_EQ(first.serviceName(), QStringLiteral("Chair link"));
    EXPECT_EQ(first.serverChannel(), 4);
    EXPECT_EQ(first.device().address(), Key);
    EXPECT_EQ(first.device().name(), QStringLiteral("KSK-1"));
    EXPECT_EQ(log->services[1].serverChannel(), 7);
    EXPECT_EQ(log->order, (QStringList{"serviceDiscovered", "serviceDiscovered", "serviceDiscoveryFinished"}));
    EXPECT_TRUE(log->errors.isEmpty());
}

TEST_F(TaskServiceDiscovery, AUuidListRunsOneFilteredEnumerationPerUuidAndNoFullOne)
{
    // The list runs against the order in which the records were added, so getting Serial before
    // Chair shows that the list decides the order of the results.
    discover(radioText(), {Serial, Chair});
    EXPECT_EQ(kit->stats().serviceEnumerations, 2);
    ASSERT_EQ(log->services.size(), 2);
    EXPECT_EQ(log->services[0].serviceUuid(), Serial);
    EXPECT_EQ(log->services[1].serviceUuid(), Chair);
    EXPECT_EQ(log->serviceDiscoveryFinished, 1);
}

TEST_F(TaskServiceDiscovery, AFailingFirstUuidReportsOnceSkipsTheRestAndStillFinishes)
{
    // The failure is bound to Chair, and Serial has none of its own. One enumeration and no
    // service therefore mean that the second UUID was not tried.
    kit->setServiceEnumerationFailure(Key, 0x3E, Chair);
    discover(radioText(), {Chair, Serial});
    ASSERT_EQ(log->errors.size(), 1);
    EXPECT_EQ(log->errors[0].handle, Handle);
    EXPECT_EQ(log->errors[0].error, (QtBluetoothWCLError{0x3E, QtBluetoothWCLError::ServiceDiscovery}));
    EXPECT_EQ(kit->stats().serviceEnumerations, 1);
    EXPECT_TRUE(log->services.isEmpty());
    EXPECT_EQ(log->order, (QStringList{"error", "serviceDiscoveryFinished"}));
}

TEST_F(TaskServiceDiscovery, AFailingFullDiscoveryReportsAndFinishes)
{
    // With no UUID given, the failure hits the unfiltered enumeration that an empty list leads to.
    kit->setServiceEnumerationFailure(Key, 0x3F);
    discover(QString(), {});
    EXPECT_EQ(log->order, (QStringList{"error", "serviceDiscoveryFinished"}));
    EXPECT_EQ(log->errors[0].error, (QtBluetoothWCLError{0x3F, QtBluetoothWCLError::ServiceDiscovery}));
}

TEST_F(TaskServiceDiscovery, AnotherLocalRadioOrNoRadioEndsWithoutFinishing)
{
    // Any address other than radioText() will do. The mismatch is found before the kit is asked,
    // hence zero enumerations.
    discover(QStringLiteral("02:22:33:44:55:66"), {});
    ASSERT_EQ(log->errors.size(), 1);
    EXPECT_EQ(log->errors[0].error, (QtBluetoothWCLError{-1, QtBluetoothWCLError::LocalRadioMismatch}));
    EXPECT_EQ(log->serviceDiscoveryFinished, 0);
    EXPECT_EQ(kit->stats().serviceEnumerations, 0);
    // The caller still hears that its request is over.
    EXPECT_EQ(log->serviceDiscoveryEnded, QVector<uint>{Handle});
}

TEST_F(TaskServiceDiscovery, EveryDiscoveryEndsOnceForItsCallersHandle)
{
    kit->setServiceEnumerationFailure(Key, 0x3F);
    discover(QString(), {});
    // The second request has its own handle, 0x78 after 0x77, so the list shows that each end went
    // to its own caller and that neither came twice.
    invoke("doServiceDiscovery", Q_ARG(uint, Handle + 1), Q_ARG(QString, QString()), Q_ARG(QString, Key.toString()),
           Q_ARG(QList<QBluetoothUuid>, {Serial}));
    EXPECT_EQ(log->serviceDiscoveryEnded, (QVector<uint>{Handle, Handle + 1}));
}

using TaskServiceDiscoveryWithoutRadio = StackFixture;

TEST_F(TaskServiceDiscoveryWithoutRadio, ReportsNoRadioAndNeverFinishes)
{
    startStack();
    // Starting without a radio may already log errors. They are dropped so that the count below
    // covers the request alone.
    log->errors.clear();
    // Unlike in discover(), the UUID list is left out, so this call relies on the method also
    // being callable with three arguments.
    invoke("doServiceDiscovery", Q_ARG(uint, Handle), Q_ARG(QString, QString()), Q_ARG(QString, Key.toString()));
    ASSERT_EQ(log->errors.size(), 1);
    EXPECT_EQ(log->errors[0].error, (QtBluetoothWCLError{-1, QtBluetoothWCLError::NoRadio}));
    EXPECT_EQ(log->serviceDiscoveryFinished, 0);
    EXPECT_EQ(log->serviceDiscoveryEnded, QVector<uint>{Handle});
}

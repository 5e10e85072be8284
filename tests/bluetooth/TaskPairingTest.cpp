// Pairing status, pairing and unpairing, and the answers to pairing requests.
#include "StackTestSupport.h"

#include "bluetooth/stack/TaskCall.h"

#include "bluetooth/stack/PairingPin.h"

#include <QSettings>

using namespace KivoBluetooth;
using namespace KivoTest;

namespace {
// Checks pairing as requested by the program and as requested by a device, together with the
// pairing status query. The task answers a device's request if an inquiry found it or the user
// picked it, and refuses others. pairingFinished also comes after a refusal, so the tests read the
// outcome from the kit's isDevicePaired. SetUp starts the stack with one device for simple
// pairing, one with a PIN, a stranger and a device of another class.
const QBluetoothAddress SspKey(QStringLiteral("02:4B:56:00:02:01"));
const QBluetoothAddress PinKey(QStringLiteral("02:4B:56:00:02:02"));
const QBluetoothAddress Stranger(QStringLiteral("02:4B:56:00:02:03"));
const QBluetoothAddress Scale(QStringLiteral("02:4B:56:00:02:04"));
constexpr uint Handle = 0x90;

class TaskPairing : public StackFixture
{
protected:
    void SetUp() override
    {
        // QSettings outlives a test, so the PIN is removed before and after each one; a leftover
        // would replace the default PIN.
        QSettings().remove(QLatin1String(PairingPin::SettingKey));
        addRadio();
        kit->addDevice(deviceSpec(SspKey, QStringLiteral("KSK-SSP"), 0x093C));
        SimDeviceSpec pinKey = deviceSpec(PinKey, QStringLiteral("KSK-PIN"), 0x093C);
        pinKey.pairing = SimPairingMethod::LegacyPin;
        // Must differ from the default PIN, since the first attempt of the legacy test relies on a
        // refusal.
        pinKey.pin = QStringLiteral("4321");
        kit->addDevice(pinKey);
        kit->addDevice(deviceSpec(Stranger, QStringLiteral("stranger"), 0x093C));
        // The class 0x0904 is not that of an access key, so an inquiry drops this device.
        kit->addDevice(deviceSpec(Scale, QStringLiteral("scale"), 0x0904));
        startStack();
    }

    void TearDown() override { QSettings().remove(QLatin1String(PairingPin::SettingKey)); }

    void request(const char* slot, const QString& local, const QBluetoothAddress& remote)
    {
        invoke(slot, Q_ARG(uint, Handle), Q_ARG(QString, local), Q_ARG(QString, remote.toString()));
    }

    bool paired(const QString& local, const QBluetoothAddress& remote)
    {
        // Starts as true so that a false answer must come from the slot, not from the start value.
        bool flag = true;
        EXPECT_TRUE(callTask(task(), "getPaired", Qt::BlockingQueuedConnection, Q_ARG(uint, Handle),
                                              Q_ARG(QString, local), Q_ARG(QString, remote.toString()),
                                              Q_ARG(bool*, &flag)));
        // The blocking call does not deliver signals; without this, errors of the query would
        // still be queued when the caller checks the log.
        flush();
        return flag;
    }
};
} // namespace

TEST_F(TaskPairing, AMissingOrWrongLocalRadioAddressIsRefusedForEveryPairingRequest)
{
    // One address is missing, the other is well formed but not the radio's; both must give the
    // same error.
    for (const QString& local : {QString(), QStringLiteral("02:22:33:44:55:66")}) {
        for (const char* slot : {"pair", "unpair"}) {
            SCOPED_TRACE(std::string(slot) + " " + local.toStdString());
            log->errors.clear();
            log->pairingFinished.clear();
            request(slot, local, SspKey);
            ASSERT_EQ(log->errors.size(), 1);
            EXPECT_EQ(log->errors[0].handle, Handle);
            EXPECT_EQ(log->errors[0].error, (QtBluetoothWCLError{-1, QtBluetoothWCLError::LocalRadioMismatch}));
            EXPECT_TRUE(log->pairingFinished.isEmpty());
        }
        log->errors.clear();
        // Asked outside the slot loop because getPaired returns its answer through a pointer and
        // takes one argument more.
        EXPECT_FALSE(paired(local, SspKey));
        ASSERT_EQ(log->errors.size(), 1);
        EXPECT_EQ(log->errors[0].error, (QtBluetoothWCLError{-1, QtBluetoothWCLError::LocalRadioMismatch}));
    }
    // Zero calls in the kit show that the address is checked before the stack is touched.
    EXPECT_EQ(kit->stats().pairs, 0);
    EXPECT_EQ(kit->stats().unpairs, 0);
}

TEST_F(TaskPairing, SecureSimplePairingIsConfirmedForTheDeviceTheUserPicked)
{
    request("pair", radioText(), SspKey);
    ASSERT_TRUE(waitUntil([&] { return log->pairingFinished.size() == 1; }));
    EXPECT_EQ(log->pairingFinished[0], SspKey);
    EXPECT_TRUE(kit->isDevicePaired(SspKey));
    // The kit asked for one numeric comparison, and the pairing succeeded because the task
    // confirmed it.
    EXPECT_EQ(kit->stats().numericComparisons, 1);
    // pair made the device known, so the stack is asked.
    EXPECT_TRUE(paired(radioText(), SspKey));
    EXPECT_TRUE(log->errors.isEmpty());
}

TEST_F(TaskPairing, LegacyPairingAnswersThePinFromTheSettingAndNeverLogsIt)
{
    LogCapture capture;
    // With the default PIN the key (expecting 4321) refuses; pairingFinished comes all the same.
    request("pair", radioText(), PinKey);
    ASSERT_TRUE(waitUntil([&] { return log->pairingFinished.size() == 1; }));
    EXPECT_FALSE(kit->isDevicePaired(PinKey));

    // Set while the stack is running: the second attempt succeeds because the PIN is looked up for
    // the request, not kept from the start.
    QSettings().setValue(QLatin1String(PairingPin::SettingKey), QStringLiteral("4321"));
    request("pair", radioText(), PinKey);
    ASSERT_TRUE(waitUntil([&] { return log->pairingFinished.size() == 2; }));
    EXPECT_TRUE(kit->isDevicePaired(PinKey));
    EXPECT_EQ(kit->stats().pinRequests, 2);
    EXPECT_TRUE(capture.contains(QStringLiteral("pairing using legacy pin")));
    // The first attempt used the default PIN and the second 4321, so neither may appear in a
    // message.
    for (const QString& message : capture.messages()) {
        EXPECT_FALSE(message.contains(QStringLiteral("4321"))) << message.toStdString();
        EXPECT_FALSE(message.contains(PairingPin::defaultPin())) << message.toStdString();
    }
}

TEST_F(TaskPairing, PairingRequestsFromDevicesNobodyChoseAreRefused)
{
    // The stranger is an access key, but no inquiry found it and nobody picked it.
    ASSERT_TRUE(kit->remotePairingRequest(Stranger));
    // The finish arrives although the request was refused, so it serves as the sign that the
    // answer has been given.
    ASSERT_TRUE(waitUntil([&] { return log->pairingFinished.size() == 1; }));
    EXPECT_FALSE(kit->isDevicePaired(Stranger));

    // Found by an inquiry: its request is answered. A device the filter dropped is not.
    kit->queueInquiry({{Stranger, Scale}, 0, 0});
    invoke("doInquiry", Q_ARG(uint, Handle), Q_ARG(int, 2));
    ASSERT_TRUE(waitUntil([&] { return log->inquiryFinished == 1; }));
    ASSERT_TRUE(kit->remotePairingRequest(Stranger));
    ASSERT_TRUE(kit->remotePairingRequest(Scale));
    // One finish from the refusal above plus one for each of the two new requests.
    ASSERT_TRUE(waitUntil([&] { return log->pairingFinished.size() == 3; }));
    EXPECT_TRUE(kit->isDevicePaired(Stranger));
    EXPECT_FALSE(kit->isDevicePaired(Scale));
}

TEST_F(TaskPairing, AnUnsolicitedPinRequestGetsNoPin)
{
    SimDeviceSpec spoof = deviceSpec(Stranger, QStringLiteral("stranger"), 0x093C);
    spoof.pairing = SimPairingMethod::LegacyPin;
    // The device expects the very PIN the task would give by default. Had the task answered at
    // all, the pairing would have succeeded, so an unpaired device proves that no PIN was sent.
    spoof.pin = PairingPin::defaultPin();
    kit->addDevice(spoof);
    ASSERT_TRUE(kit->remotePairingRequest(Stranger));
    ASSERT_TRUE(waitUntil([&] { return log->pairingFinished.size() == 1; }));
    EXPECT_FALSE(kit->isDevicePaired(Stranger));
}

TEST_F(TaskPairing, APairCallTheStackRefusesIsReportedWithItsCode)
{
    // The failure comes from the pair call itself, so it is reported with the kit's code and no
    // pairing starts.
    kit->setPairFailure(SspKey, 0x1F);
    request("pair", radioText(), SspKey);
    ASSERT_EQ(log->errors.size(), 1);
    EXPECT_EQ(log->errors[0].error, (QtBluetoothWCLError{0x1F, QtBluetoothWCLError::Pair}));
    // The refused device's later requests are not answered as picked.
    ASSERT_TRUE(kit->remotePairingRequest(SspKey));
    // The one finish belongs to the device's own request; the failed pair call must not have left
    // the device marked as picked.
    ASSERT_TRUE(waitUntil([&] { return log->pairingFinished.size() == 1; }));
    EXPECT_FALSE(kit->isDevicePaired(SspKey));
}

TEST_F(TaskPairing, UnpairAlwaysEndsWithPairingFinished)
{
    kit->setDevicePaired(SspKey, true);
    request("unpair", radioText(), SspKey);
    EXPECT_FALSE(kit->isDevicePaired(SspKey));
    // Again, now that the stack's unpair fails: still finished.
    request("unpair", radioText(), SspKey);
    // One finish per call, the failed one included, and the failure is not reported as an error.
    EXPECT_EQ(log->pairingFinished, (QVector<QBluetoothAddress>{SspKey, SspKey}));
    EXPECT_TRUE(log->errors.isEmpty());
}

TEST_F(TaskPairing, GetPairedAnswersFalseForAnUnknownDeviceAndReportsAFailedQuery)
{
    EXPECT_FALSE(paired(radioText(), SspKey));
    // The device is not known yet, so false is answered without asking the stack.
    EXPECT_EQ(kit->stats().pairedQueries, 0);

    // Known through unpair, but gone from reach: the stack's query fails.
    request("unpair", radioText(), SspKey);
    // The task still knows the device but the kit no longer does, so this time the query is made
    // and fails.
    kit->removeDevice(SspKey);
    log->errors.clear();
    EXPECT_FALSE(paired(radioText(), SspKey));
    ASSERT_EQ(log->errors.size(), 1);
    EXPECT_EQ(log->errors[0].error, (QtBluetoothWCLError{BtDeviceUnknown, QtBluetoothWCLError::PairedQuery}));
}

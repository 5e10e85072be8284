// Inquiry and the known-device list of the Bluetooth-stack task.
#include "StackTestSupport.h"

#include "bluetooth/stack/TaskCall.h"

using namespace KivoBluetooth;
using namespace KivoTest;

namespace {
// Scripts inquiries in the simulated kit and checks which devices, errors and finish signals the
// task sends to the log. A plan holds the devices to meet, the kit's end result and a duration in
// milliseconds on the manual clock. SetUp leaves the stack stopped, so a test can queue plans or
// failures before startStack. The doInquiry slot is then invoked and its end awaited through the
// log, because finds and the finish arrive as queued signals.
const QBluetoothAddress KeyA(QStringLiteral("02:4B:56:00:00:0A"));
const QBluetoothAddress KeyB(QStringLiteral("02:4B:56:00:00:0B"));
const QBluetoothAddress OtherHealth(QStringLiteral("02:4B:56:00:00:0C"));
const QBluetoothAddress Classless(QStringLiteral("02:4B:56:00:00:0D"));
const QBluetoothAddress Phone(QStringLiteral("02:4B:56:00:00:0E"));
const QBluetoothAddress OutOfReach(QStringLiteral("02:4B:56:00:00:0F"));
constexpr uint Handle = 0x51;

class TaskInquiry : public StackFixture
{
protected:
    void SetUp() override
    {
        addRadio();
        // Service-class bits on top of the access keys' class must not matter.
        kit->addDevice(deviceSpec(KeyA, QStringLiteral("KSK-A"), 0x093C | 0x240000, true));
        kit->addDevice(deviceSpec(KeyB, QStringLiteral("KSK-B"), 0x093C, false));
        // Same major class as the access keys (0x09), but minor bits 0x04 instead of 0x3C, so a
        // filter on the major class alone would let it through.
        kit->addDevice(deviceSpec(OtherHealth, QStringLiteral("scale"), 0x0904, false));
        kit->addDevice(deviceSpec(Classless, QStringLiteral("nothing"), 0, false));
        kit->addDevice(deviceSpec(Phone, QStringLiteral("phone"), 0x5A020C, false));
    }
};
} // namespace

TEST_F(TaskInquiry, KeepsOnlyAccessKeyClassesAndReportsDuplicatesTwice)
{
    // Seven entries, three reports: KeyA, KeyB and KeyA again. OutOfReach was not added to the kit
    // and gives nothing, while OtherHealth, Classless and Phone fail the class filter.
    kit->queueInquiry({{KeyA, OtherHealth, KeyB, Classless, Phone, OutOfReach, KeyA}, 0, 0});
    startStack();
    LogCapture capture;
    invoke("doInquiry", Q_ARG(uint, Handle), Q_ARG(int, 15));
    ASSERT_TRUE(waitUntil([&] { return log->inquiryFinished == 1; }));

    ASSERT_EQ(log->found.size(), 3);
    EXPECT_EQ(log->found[0].address, KeyA);
    EXPECT_EQ(log->found[0].name, QStringLiteral("KSK-A"));
    EXPECT_EQ(log->found[0].classOfDevice, 0x093Cu | 0x240000u);
    EXPECT_EQ(log->found[1].address, KeyB);
    EXPECT_EQ(log->found[2].address, KeyA);
    EXPECT_EQ(log->order.last(), QStringLiteral("inquiryFinished"));
    EXPECT_TRUE(log->errors.isEmpty());
    EXPECT_TRUE(capture.contains(QStringLiteral("inquiry finished, found 3 devices")));
}

TEST_F(TaskInquiry, ASecondInquiryWhileOneRunsIsRefusedAndTheFirstStillEnds)
{
    // Time stands still on the manual clock, so this plan is still running when the second request
    // arrives.
    kit->queueInquiry({{KeyA}, 0, 5000});
    startStack();
    invoke("doInquiry", Q_ARG(uint, Handle), Q_ARG(int, 15));
    invoke("doInquiry", Q_ARG(uint, Handle + 1), Q_ARG(int, 15));

    ASSERT_EQ(log->errors.size(), 1);
    EXPECT_EQ(log->errors[0].handle, Handle + 1);
    EXPECT_EQ(log->errors[0].error, (QtBluetoothWCLError{BtDiscoveryRunning, QtBluetoothWCLError::Inquiry}));
    EXPECT_EQ(log->inquiryFinished, 0);
    advance(5000);
    ASSERT_TRUE(waitUntil([&] { return log->inquiryFinished == 1; }));
    // Gives a stray second finish the chance to arrive before the count is checked again.
    flush();
    EXPECT_EQ(log->inquiryFinished, 1);
}

TEST_F(TaskInquiry, ARefusedInquiryReportsTheKitCodeAndNeverFinishes)
{
    kit->failNextDiscover(0x4711);
    startStack();
    invoke("doInquiry", Q_ARG(uint, Handle), Q_ARG(int, 2));
    ASSERT_EQ(log->errors.size(), 1);
    EXPECT_EQ(log->errors[0].handle, Handle);
    EXPECT_EQ(log->errors[0].error, (QtBluetoothWCLError{0x4711, QtBluetoothWCLError::Inquiry}));
    flush();
    EXPECT_EQ(log->inquiryFinished, 0);
}

TEST_F(TaskInquiry, AnInquiryEndingWithAKitResultStillFinishesWithoutAnError)
{
    // 0x99 is 153, the number expected in the log message; the result is logged, not signalled as
    // an error.
    kit->queueInquiry({{KeyB}, 0x99, 0});
    startStack();
    LogCapture capture;
    invoke("doInquiry", Q_ARG(uint, Handle), Q_ARG(int, 15));
    ASSERT_TRUE(waitUntil([&] { return log->inquiryFinished == 1; }));
    EXPECT_EQ(log->found.size(), 1);
    EXPECT_TRUE(log->errors.isEmpty());
    EXPECT_TRUE(capture.contains(QStringLiteral("WCL error: 153")));
}

TEST_F(TaskInquiry, WithoutARadioAnInquiryReportsNoRadioAndNeverFinishes)
{
    kit->setRadioAvailable(0, false);
    startStack();
    // Starting without a usable radio may itself report errors; dropping them leaves the inquiry's
    // own.
    log->errors.clear();
    invoke("doInquiry", Q_ARG(uint, Handle), Q_ARG(int, 15));
    ASSERT_EQ(log->errors.size(), 1);
    EXPECT_EQ(log->errors[0].error, (QtBluetoothWCLError{-1, QtBluetoothWCLError::NoRadio}));
    EXPECT_EQ(log->errors[0].handle, Handle);
    flush();
    EXPECT_EQ(log->inquiryFinished, 0);
}

TEST_F(TaskInquiry, StartingAnInquiryForgetsTheKnownDevicesSoGetPairedAsksNothing)
{
    kit->queueInquiry({{KeyA}, 0, 0});
    // The second plan leaves KeyA out, otherwise this inquiry would make it known again.
    kit->queueInquiry({{KeyB}, 0, 0});
    startStack();
    const QString radio = radioText();
    invoke("doInquiry", Q_ARG(uint, Handle), Q_ARG(int, 15));
    ASSERT_TRUE(waitUntil([&] { return log->inquiryFinished == 1; }));

    bool paired = false;
    // The blocking call returns after the slot has run, so the pointer to the local flag stays
    // valid and the answer can be read at once.
    ASSERT_TRUE(callTask(task(), "getPaired", Qt::BlockingQueuedConnection, Q_ARG(uint, Handle),
                                          Q_ARG(QString, radio), Q_ARG(QString, KeyA.toString()),
                                          Q_ARG(bool*, &paired)));
    EXPECT_TRUE(paired);
    const int queries = kit->stats().pairedQueries;

    invoke("doInquiry", Q_ARG(uint, Handle), Q_ARG(int, 15));
    ASSERT_TRUE(waitUntil([&] { return log->inquiryFinished == 2; }));
    // Preset to true so that the false expected below must have been written by the slot.
    paired = true;
    ASSERT_TRUE(callTask(task(), "getPaired", Qt::BlockingQueuedConnection, Q_ARG(uint, Handle),
                                          Q_ARG(QString, radio), Q_ARG(QString, KeyA.toString()),
                                          Q_ARG(bool*, &paired)));
    EXPECT_FALSE(paired);
    // An unchanged count shows that the answer came without a query to the kit.
    EXPECT_EQ(kit->stats().pairedQueries, queries);
    EXPECT_TRUE(log->errors.isEmpty());
}

TEST_F(TaskInquiry, AnInquiryLengthAboveAByteIsClampedNotWrapped)
{
    // 256 wrapped to a byte would be 0; the length-based duration shows what the kit got.
    kit->queueInquiry({{}, 0, SimInquiryPlan::LengthBasedDuration});
    startStack();
    invoke("doInquiry", Q_ARG(uint, Handle), Q_ARG(int, 256));
    // The length is cut to 255 units of 1280 ms, 326400 ms in all: at 326399 ms the inquiry still
    // runs, and one more millisecond ends it.
    advance(255 * 1280 - 1);
    EXPECT_EQ(log->inquiryFinished, 0);
    advance(1);
    EXPECT_TRUE(waitUntil([&] { return log->inquiryFinished == 1; }));
}

// The name poll of the Bluetooth-stack task.
#include "StackTestSupport.h"

#include <QLoggingCategory>

using namespace KivoBluetooth;
using namespace KivoTest;

namespace {
// Checks that the task polls the names of devices found by an inquiry and signals a name when it
// differs from the last one seen. SetUp starts the stack, findKey makes Key known, and each
// advance by Poll lets one poll fall due. The signals cross from the task's thread, so an expected
// change is awaited through the log.
const QBluetoothAddress Key(QStringLiteral("02:4B:56:00:03:01"));
const QBluetoothAddress UsedKey(QStringLiteral("02:4B:56:00:03:02"));
constexpr int Poll = QtBluetoothWCLTask::NamePollIntervalMs;

class TaskNameWatch : public StackFixture
{
protected:
    void SetUp() override
    {
        addRadio();
        kit->addDevice(deviceSpec(Key, QStringLiteral("KSK-1"), 0x093C));
        kit->addDevice(deviceSpec(UsedKey, QStringLiteral("KSK-2"), 0x093C));
        // With debug output on, run looks the radio up to name the stack.
        QLoggingCategory::setFilterRules(QStringLiteral("log.wcl.debug=false"));
        startStack();
    }
    // Qt keeps the filter rules for the whole process, so they are reset here and do not reach
    // later tests.
    void TearDown() override { QLoggingCategory::setFilterRules(QString()); }

    void findKey()
    {
        kit->queueInquiry({{Key}, 0, 0});
        invoke("doInquiry", Q_ARG(uint, 1u), Q_ARG(int, 2));
        ASSERT_TRUE(waitUntil([&] { return log->inquiryFinished == 1; }));
    }
};
} // namespace

TEST_F(TaskNameWatch, DoesNothingBeforeARadioIsSelected)
{
    // A lookup without an available radio would report NoRadio on every poll.
    kit->setRadioAvailable(0, false);
    for (int poll = 0; poll < 5; ++poll)
        advance(Poll);
    EXPECT_TRUE(log->errors.isEmpty());
    EXPECT_TRUE(log->nameChanges.isEmpty());
}

TEST_F(TaskNameWatch, ReportsANameThatWentEmptyAndCameBackAndEachChangeOnce)
{
    findKey();
    // The first poll meets the name the inquiry already gave, so there is nothing to report.
    advance(Poll);
    EXPECT_TRUE(log->nameChanges.isEmpty());

    kit->setDeviceNameHidden(Key, true);
    advance(Poll);
    ASSERT_TRUE(waitUntil([&] { return log->nameChanges.size() == 1; }));
    EXPECT_EQ(log->nameChanges[0].address, Key);
    // A hidden name is reported as an empty one, not skipped as a failed lookup.
    EXPECT_EQ(log->nameChanges[0].name, QString());
    // The name is still empty, and an unchanged state must not be signalled again.
    advance(Poll);
    EXPECT_EQ(log->nameChanges.size(), 1);

    kit->setDeviceNameHidden(Key, false);
    advance(Poll);
    ASSERT_TRUE(waitUntil([&] { return log->nameChanges.size() == 2; }));
    EXPECT_EQ(log->nameChanges[1].name, QStringLiteral("KSK-1"));

    kit->setDeviceName(Key, QStringLiteral("Chair of Ann"));
    advance(Poll);
    ASSERT_TRUE(waitUntil([&] { return log->nameChanges.size() == 3; }));
    EXPECT_EQ(log->nameChanges[2].name, QStringLiteral("Chair of Ann"));
}

TEST_F(TaskNameWatch, DevicesKnownOnlyFromUseAreNotWatched)
{
    findKey();
    // Unpairing makes UsedKey known without an inquiry, so the rename below would show up if such
    // devices were polled too.
    invoke("unpair", Q_ARG(uint, 1u), Q_ARG(QString, radioText()), Q_ARG(QString, UsedKey.toString()));
    kit->setDeviceName(UsedKey, QStringLiteral("renamed"));
    advance(Poll);
    EXPECT_TRUE(log->nameChanges.isEmpty());
}

// Pairing, listening for a key that connects in, and reboots, driven as the
// engine's own tasks against the simulated chair over the simulated radio.
#include "tests/engine/EngineRig.h"

#include "tests/support/LogCapture.h"

#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoTransportManager.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/HandshakeMessages.h"
#include "simulator/ChairProfile.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using KivoChairSim::ChairProfile;
using KivoChairSim::ChairRadioDevice;
using KivoChairSim::SimulatedChair;
using KivoComms::KivoWheelchair;

namespace {

// A second chair in reach, as a dealer's workshop has them.
KivoChairSim::ChairRadioSpec otherChairSpec()
{
    KivoChairSim::ChairRadioSpec spec;
    spec.address = QBluetoothAddress(QStringLiteral("02:4B:56:20:00:77"));
    spec.name = QStringLiteral("Chair B");
    spec.paired = true;
    return spec;
}

class EnginePairing : public ::testing::Test
{
protected:
    EnginePairing()
        : rig(false)
    {
        device = rig.plugInChair();
        rig.start();
    }

    // The slot as a queued task; true once it finished with that outcome.
    template <typename... Args>
    bool run(const QString& slot, const QString& outcome, const Args&... args)
    {
        rig.engine().enqueue(QueueItem::make(slot, 0, QueueNotify::NOTIFY, args...));
        return rig.waitFor(QStringLiteral("finished %1 %2").arg(slot, outcome));
    }
    bool paired() const { return rig.radio().kit->isDevicePaired(device->address()); }
    KivoBluetooth::SimKitStats stats() const { return rig.radio().kit->stats(); }

    mutable EngineRig rig;
    std::shared_ptr<ChairRadioDevice> device;
};

} // namespace

TEST_F(EnginePairing, PairAndUnpairChangeTheKeyAndMakeItsLinkTheEnginesOwn)
{
    const KivoWheelchair chair = rig.chairRecord();
    ASSERT_FALSE(paired());
    ASSERT_TRUE(run(QStringLiteral("pair"), QStringLiteral("ok 0"), chair));
    EXPECT_TRUE(paired());
    ASSERT_TRUE(rig.engine().connection());
    EXPECT_TRUE(rig.engine().connection()->chair().isSameChair(chair));
    // Paired already: the radio is not asked again.
    const int pairs = stats().pairs;
    ASSERT_TRUE(run(QStringLiteral("pair"), QStringLiteral("ok 0"), chair));
    EXPECT_EQ(stats().pairs, pairs);

    ASSERT_TRUE(run(QStringLiteral("unpair"), QStringLiteral("ok 0"), chair));
    EXPECT_FALSE(paired());
    // Not paired any more: nothing to ask the radio.
    const int unpairs = stats().unpairs;
    ASSERT_TRUE(run(QStringLiteral("unpair"), QStringLiteral("ok 0"), chair));
    EXPECT_EQ(stats().unpairs, unpairs);
}

TEST_F(EnginePairing, PairingAnotherChairLeavesTheEarlierLinkUpAndPaired)
{
    ASSERT_TRUE(rig.connectChair());
    const auto first = rig.engine().connection();
    ASSERT_TRUE(first && first->isConnected());
    const KivoWheelchair other{"Chair B", "02:4B:56:20:00:55", KivoWheelchair::Bluetooth, 0};
    rig.radio().addKey(QBluetoothAddress(QString::fromStdString(other.address)), QStringLiteral("Chair B"), false);

    ASSERT_TRUE(run(QStringLiteral("pair"), QStringLiteral("ok 0"), other));
    ASSERT_TRUE(rig.engine().connection());
    EXPECT_TRUE(rig.engine().connection()->chair().isSameChair(other));
    EXPECT_TRUE(first->isConnected());
    EXPECT_TRUE(paired());
}

TEST_F(EnginePairing, PairingFailuresGiveTheirOwnCodes)
{
    const KivoWheelchair chair = rig.chairRecord();
    const KivoWheelchair wired{"Chair C", "02:4B:56:20:00:66", 1, 0};
    const struct
    {
        const char* what;
        QString slot;
        KivoWheelchair chair;
        bool refuseAtRadio;
        int code;
    } cases[] = {
        {"the key refuses to pair", QStringLiteral("pair"), chair, true, EngineError::FailedToPair},
        {"no Bluetooth link to pair over", QStringLiteral("pair"), wired, false, EngineError::FailedToPair},
        {"no Bluetooth link to unpair over", QStringLiteral("unpair"), wired, false, EngineError::FailedToUnPair},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rig.radio().kit->setPairFailure(device->address(), c.refuseAtRadio ? 5 : 0);
        EXPECT_TRUE(run(c.slot, QStringLiteral("failed %1").arg(c.code), c.chair));
        EXPECT_FALSE(paired());
    }
}

TEST_F(EnginePairing, RepairingNeedsARecentDeviceAndReportsARadioFailureAsAnOperationError)
{
    // Not in the list: no Bluetooth action at all.
    const KivoBluetooth::SimKitStats before = stats();
    EXPECT_TRUE(run(QStringLiteral("repairDevice"), QStringLiteral("failed 0"), QStringLiteral("02:4B:56:20:00:99")));
    EXPECT_EQ(stats().pairs, before.pairs);
    EXPECT_EQ(stats().unpairs, before.unpairs);

    // The start-up inquiry made the chair a recent device; any letter case.
    rig.radio().kit->setDevicePaired(device->address(), true);
    const QString address = device->address().toString().toLower();
    ASSERT_TRUE(run(QStringLiteral("repairDevice"), QStringLiteral("ok 0"), address));
    EXPECT_GT(stats().unpairs, before.unpairs);
    EXPECT_EQ(stats().pairs, before.pairs + 1);
    EXPECT_TRUE(paired());

    rig.radio().kit->setPairFailure(device->address(), 5);
    EXPECT_TRUE(run(QStringLiteral("repairDevice"), QStringLiteral("failed %1").arg(EngineError::GenericOperationError),
                    address));
}

// A listen for one key: another chair's key calls in first and is left
// alone; the expected one (its address typed in lower case) becomes the
// engine's link, over which the chair then answers the handshake.
TEST_F(EnginePairing, AListenTakesOnlyTheExpectedKeyEvenWhenAnotherCallsInFirst)
{
    LogCapture log(QStringList{QStringLiteral("log.engine")});
    rig.radio().kit->setDevicePaired(device->address(), true);
    auto otherChair = std::make_shared<SimulatedChair>();
    const auto other = ChairRadioDevice::plugIn(rig.radio().kit, otherChair, otherChairSpec());
    const KivoWheelchair otherRecord{"Chair B", other->address().toString().toStdString(), KivoWheelchair::Bluetooth, 0};
    // A link of that chair exists (as after an earlier session), so the
    // radio lets its key call in and only the engine can turn it away.
    std::shared_ptr<KivoComms::KivoWheelchairConnection> otherLink;
    rig.runTask([&](KivoEngine* e) { otherLink = e->transportManager()->getConnection(otherRecord); });
    ASSERT_TRUE(otherLink);

    ASSERT_TRUE(run(QStringLiteral("listen"), QStringLiteral("ok 0"), device->address().toString().toLower()));
    ASSERT_TRUE(rig.radio().waitForListeningService());

    other->callInNow();
    ASSERT_TRUE(RadioRig::waitUntil([&] { return other->callsIn() == 1; }, 10000));
    ASSERT_TRUE(RadioRig::waitUntil(
        [&] { return !log.messages().filter(QStringLiteral("ignoring connection from")).isEmpty(); }, 10000));
    rig.runTask([](KivoEngine*) {});
    EXPECT_FALSE(rig.engine().connection());
    EXPECT_EQ(rig.count(QStringLiteral("kskConnectedFromListen")), 0);

    device->callInNow();
    ASSERT_TRUE(rig.waitFor(QStringLiteral("kskConnectedFromListen")));
    const auto link = rig.engine().connection();
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->chair().isSameChair(rig.chairRecord()));
    bool handshake = false;
    rig.runTask([&](KivoEngine* e) { handshake = e->performHandshake(); });
    EXPECT_TRUE(handshake);
    EXPECT_EQ(device->chair().requestCount(KivoComms::ToolVersion::Type), 1u);
    EXPECT_EQ(otherChair->requestCount(KivoComms::ToolVersion::Type), 0u);
    EXPECT_EQ(rig.count(QStringLiteral("kskConnectedFromListen")), 1);

    ASSERT_TRUE(run(QStringLiteral("listenStop"), QStringLiteral("ok 0")));
    EXPECT_FALSE(rig.engine().transportManager()->isListening(KivoWheelchair::Bluetooth));
}

TEST_F(EnginePairing, ListeningIsRefusedWithoutAnAddressToCheckInCommandLineModeAndForNonsense)
{
    const KivoWheelchair anyChair{"", "", KivoWheelchair::Bluetooth, 0};
    const struct
    {
        const char* what;
        QString address; // null: the chair form with an empty address
    } cases[] = {
        {"an empty address", QStringLiteral("")},
        {"a chair without an address", QString()},
        {"not an address", QStringLiteral("02:4B:56:20:00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.address.isNull())
            EXPECT_TRUE(run(QStringLiteral("listen"), QStringLiteral("failed 0"), anyChair));
        else
            EXPECT_TRUE(run(QStringLiteral("listen"), QStringLiteral("failed 0"), c.address));
        EXPECT_FALSE(rig.engine().transportManager()->isListening(KivoWheelchair::Bluetooth));
    }
    // Nothing listening: stopping is refused; listening twice is too.
    EXPECT_TRUE(run(QStringLiteral("listenStop"), QStringLiteral("failed 0")));
    const QString address = device->address().toString();
    ASSERT_TRUE(run(QStringLiteral("listen"), QStringLiteral("ok 0"), address));
    rig.engine().enqueue(QueueItem::make(QStringLiteral("listen"), 0, QueueNotify::NOTIFY, address));
    EXPECT_TRUE(rig.waitForCount(QStringLiteral("finished listen failed 0"), 4));
}

// With a user to ask, a listen without an address shows the key's address
// and takes it only after a yes.
TEST_F(EnginePairing, AListenWithoutAnAddressTakesTheKeyTheUserAccepted)
{
    rig.radio().kit->setDevicePaired(device->address(), true);
    // The chair was connected before: its link lets the radio take its call.
    std::shared_ptr<KivoComms::KivoWheelchairConnection> known;
    rig.runTask([&](KivoEngine* e) { known = e->transportManager()->getConnection(rig.chairRecord()); });
    rig.engine().setCliMode(false);
    std::vector<QString> messages;
    QObject::connect(&rig.engine(), &KivoEngine::question, &rig.engine(),
                     [&messages](QString, QString message, QStringList, uint, std::function<void(int)>,
                                 CommonDefs::DialogType) { messages.push_back(message); },
                     Qt::DirectConnection);
    rig.answerDialogs({{0}});
    ASSERT_TRUE(run(QStringLiteral("listen"), QStringLiteral("ok 0"), KivoWheelchair{"", "", KivoWheelchair::Bluetooth, 0}));
    ASSERT_TRUE(rig.radio().waitForListeningService());
    device->callInNow();
    ASSERT_TRUE(rig.waitFor(QStringLiteral("kskConnectedFromListen")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(device->address().toString())) << messages[0].toStdString();
    ASSERT_TRUE(rig.engine().connection());
    EXPECT_TRUE(rig.engine().connection()->chair().isSameChair(rig.chairRecord()));
}

TEST_F(EnginePairing, AReportedRebootWithoutAChairSendsNothing)
{
    EXPECT_TRUE(run(QStringLiteral("reboot"), QStringLiteral("failed %1").arg(EngineError::GenericOperationError)));
    EXPECT_EQ(device->chair().requestCount(KivoComms::RequestModeSwitch::Type), 0u);
    EXPECT_EQ(device->chair().requestCount(KivoComms::ToolVersion::Type), 0u);
}

namespace {

struct RebootCase
{
    const char* what;
    int mode;
    int rebootMs;
    bool lowerCaseAddress; // the link made from an address typed in lower case
    bool ok;
    int code;
};

class EngineReboot : public ::testing::TestWithParam<RebootCase>
{
};

} // namespace

// The whole task: connect, reboot, and the chair back in the mode it was
// in; one that never comes back ends the task within the wait's bound.
TEST_P(EngineReboot, TheChairComesBackInItsModeOrTheTaskFailsInBoundedTime)
{
    const RebootCase& c = GetParam();
    ChairProfile profile = ChairProfile::sample();
    profile.mode = c.mode;
    profile.rebootMs = c.rebootMs;
    EngineRig rig(false);
    auto chair = std::make_shared<SimulatedChair>(profile);
    const auto device = rig.plugInChair(chair);
    rig.start();
    rig.engine().setRebootWaitMs(5000);
    KivoWheelchair record = rig.chairRecord();
    if (c.lowerCaseAddress)
        record.address = QString::fromStdString(record.address).toLower().toStdString();
    bool connected = false;
    rig.runTask([&](KivoEngine* e) { connected = e->connectWithoutOpening(record); });
    ASSERT_TRUE(connected);

    // The task's end on the radio's time, taken as it ends: afterwards the
    // link's heartbeat waits move that time on as fast as the machine runs.
    // They do so during the task too, whenever the engine thread is kept
    // waiting, so the time-out shows in the engine's log, not in an upper
    // bound on that time.
    LogCapture log(QStringList{QStringLiteral("log.engine")});
    const auto radio = rig.radio().clock;
    // Shared: the engine may end a task after this test has returned.
    const auto endMs = std::make_shared<std::atomic<qint64>>(-1);
    QObject::connect(
        &rig.engine(), &KivoEngine::taskFinished, &rig.engine(),
        [endMs, radio](bool, QVariant, int, QString, QVariant, QString name) {
            // The connect task's own end may come after its wait returned.
            qint64 unset = -1;
            if (name == QLatin1String("reboot"))
                endMs->compare_exchange_strong(unset, radio->nowMs());
        },
        Qt::DirectConnection);
    const qint64 startMs = radio->nowMs();
    rig.engine().enqueue(QueueItem::make(QStringLiteral("reboot"), 0, QueueNotify::NOTIFY));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished reboot %1 %2").arg(c.ok ? "ok" : "failed").arg(c.code), 60000));
    // The rig's own receiver of the signal may have run first.
    ASSERT_TRUE(RadioRig::waitUntil([&endMs] { return endMs->load() >= 0; }));
    const qint64 tookMs = endMs->load() - startMs;
    EXPECT_EQ(chair->requestCount(KivoComms::RequestModeSwitch::Type), 1u);
    EXPECT_EQ(chair->mode(), c.mode);
    EXPECT_EQ(log.count(QStringLiteral("waiting for reboot timed out")), c.ok ? 0 : 1);
    if (c.ok) {
        EXPECT_TRUE(rig.engine().isConnected());
        EXPECT_EQ(device->callsIn(), 1);
    } else {
        EXPECT_GE(tookMs, 5000);
        EXPECT_FALSE(rig.engine().isConnected());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineReboot,
    ::testing::Values(RebootCase{"normal mode stays normal", 1, 500, false, true, 0},
                      RebootCase{"firmware-upgrade mode stays so", 0, 500, false, true, 0},
                      RebootCase{"a link made from a lower-case address", 1, 500, true, true, 0},
                      RebootCase{"never back", 1, 600000, false, false, EngineError::ConnectionLost}));

// Reboots in a row, the later one with the chair back and calling in before
// the engine has handled the switch's reply (a busy engine thread) and before
// the radio has seen the old link end. The old link came from the earlier
// reboot's call-in: its service is still up and takes the call, which ends
// with that link, unless a newer service of the engine's own takes it.
TEST(EngineRebootRace, AChairBackBeforeTheSwitchReplyIsHandledIsStillTaken)
{
    EngineRig rig(false);
    const auto chair = std::make_shared<SimulatedChair>(ChairProfile::sample());
    const auto device = rig.plugInChair(chair);
    rig.start();
    rig.engine().setRebootWaitMs(5000);
    ASSERT_TRUE(rig.connectChair());
    const auto reboot = [&rig](int n) {
        rig.engine().enqueue(QueueItem::make(QStringLiteral("reboot"), 0, QueueNotify::NOTIFY));
        return rig.waitForCount(QStringLiteral("finished reboot ok 0"), n, 60000);
    };
    ASSERT_TRUE(reboot(1));
    ASSERT_EQ(device->callsIn(), 1);

    chair->addFault(KivoChairSim::ChairFault::lateLinkLoss(KivoComms::RequestModeSwitch::Type, 2000));
    const std::size_t switches = chair->requestCount(KivoComms::RequestModeSwitch::Type);
    const auto clock = rig.radio().clock;
    std::atomic<bool> held{false};
    std::atomic<bool> calledInWhileHeld{false};
    KivoEngine* engine = &rig.engine();
    // Once the switch is on its way the engine thread is kept busy, time
    // moving, until the chair has rebooted and called in.
    rig.setStepAction([&] {
        if (chair->requestCount(KivoComms::RequestModeSwitch::Type) == switches || held.exchange(true))
            return;
        QMetaObject::invokeMethod(
            engine,
            [&] {
                QElapsedTimer bound;
                bound.start();
                while (device->callsIn() < 2 && bound.elapsed() < 5000) {
                    clock->advance(10);
                    QThread::msleep(1);
                }
                calledInWhileHeld = device->callsIn() == 2;
            },
            Qt::QueuedConnection);
    });
    const bool back = reboot(2);
    rig.setStepAction({});
    ASSERT_TRUE(calledInWhileHeld);
    EXPECT_TRUE(back) << "the chair that came back early was not taken";
    EXPECT_TRUE(rig.engine().isConnected());
    EXPECT_EQ(device->callsIn(), 2);
    EXPECT_EQ(chair->requestCount(KivoComms::RequestModeSwitch::Type), switches + 1);
}

// The rebooted chair calls back in time, but the radio notices its old
// link's end only after the wait's bound (a long supervision time-out): the
// call proves that link over, so it is closed and the call taken.
TEST(EngineRebootRace, AChairBackWhileTheRadioStillHoldsItsOldLinkIsTaken)
{
    EngineRig rig(false);
    const auto chair = std::make_shared<SimulatedChair>(ChairProfile::sample());
    const auto device = rig.plugInChair(chair);
    rig.start();
    rig.engine().setRebootWaitMs(5000);
    ASSERT_TRUE(rig.connectChair());
    chair->addFault(KivoChairSim::ChairFault::lateLinkLoss(KivoComms::RequestModeSwitch::Type, 8000));
    LogCapture log(QStringList{QStringLiteral("log.engine")});
    rig.engine().enqueue(QueueItem::make(QStringLiteral("reboot"), 0, QueueNotify::NOTIFY));
    ASSERT_TRUE(RadioRig::waitUntil([&rig] {
        const auto lines = rig.log();
        return std::any_of(lines.begin(), lines.end(),
                           [](const QString& line) { return line.startsWith(QStringLiteral("finished reboot ")); });
    }));
    EXPECT_EQ(log.count(QStringLiteral("waiting for reboot timed out")), 0);
    EXPECT_EQ(rig.count(QStringLiteral("finished reboot ok 0")), 1);
    EXPECT_TRUE(rig.engine().isConnected());
    EXPECT_EQ(device->callsIn(), 1);
    EXPECT_EQ(chair->requestCount(KivoComms::RequestModeSwitch::Type), 1u);
}

TEST_F(EnginePairing, RebootingIntoFirmwareUpgradeModeReadsTheNodesThere)
{
    ASSERT_TRUE(rig.connectChair());
    ASSERT_TRUE(run(QStringLiteral("rebootInFirmwareUpgradeMode"), QStringLiteral("ok 0")));
    EXPECT_EQ(device->chair().mode(), 0);
    EXPECT_EQ(device->chair().requestCount(KivoComms::RequestModeSwitch::Type), 1u);
    const auto record = rig.engine().connectionRecord();
    ASSERT_TRUE(record && record->interfaceReply);
    EXPECT_TRUE(record->interfaceReply->firmwareUpgradeMode);
    EXPECT_FALSE(rig.engine().remoteSystem()->nodeSnapshot().empty());
}

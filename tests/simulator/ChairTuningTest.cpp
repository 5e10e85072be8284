// The simulated chair's tuning procedures on a hand-moved clock.
#include "ChairExchange.h"

#include "simulator/SimulatedChair.h"

#include "comms/messages/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace KivoChairSim;
using namespace KivoComms;
using namespace KivoComms::ChairTuning;
using ChairExchange::exchange;
using ChairExchange::frame;

namespace {

// A chair whose key offers the tuning interface, on a clock the test moves.
struct TuningChair
{
    TuningChair()
    {
        ChairProfile profile = ChairProfile::sample();
        profile.interface.chairTuning = 1;
        chair = std::make_unique<SimulatedChair>(profile);
        chair->setTuningClock([this] { return now.load(); });
    }

    void advance(int64_t ms) { now += ms; }

    std::atomic<int64_t> now{1000};
    std::unique_ptr<SimulatedChair> chair;
};

} // namespace

TEST(ChairTuning, CapabilityAndStartFollowTheKeyAndTheBehaviour)
{
    struct Case {
        const char* name;
        int chairTuning;
        std::optional<int32_t> capability;
        bool refuseStart;
        int32_t announced;
        int32_t started;
    };
    const Case cases[] = {
        {"offered", 1, std::nullopt, false, SupportedEnabled, Started},
        {"key without the interface", 0xFF, std::nullopt, false, Disabled, CannotStart},
        {"switched off on the chair", 1, SupportedDisabled, false, SupportedDisabled, CannotStart},
        {"start refused", 1, std::nullopt, true, SupportedEnabled, CannotStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChairProfile profile = ChairProfile::sample();
        profile.interface.chairTuning = static_cast<uint8_t>(c.chairTuning);
        SimulatedChair chair(profile);
        TuningBehaviour behaviour;
        behaviour.capability[SipAndPuff] = c.capability;
        if (c.refuseStart)
            behaviour.refuseStart.insert(SipAndPuff);
        chair.setTuningBehaviour(behaviour);
        EXPECT_EQ(exchange(chair, CommandRequest<SipAndPuff, AnnounceCapability>())->capability, c.announced);
        EXPECT_EQ(exchange(chair, CommandRequest<SipAndPuff, Start>())->result, c.started);
        EXPECT_EQ(chair.tuning().startedMs.count(SipAndPuff), c.started == Started ? 1u : 0u);
    }
}

TEST(ChairTuning, GyroCalibrationStepsThroughItsStatesThenFlagsTheHeartbeat)
{
    TuningChair t;
    EXPECT_EQ(exchange(*t.chair, DataRequest<GyroTuning, Status>())->data.state, NotInCalibrationMode);
    ASSERT_EQ(exchange(*t.chair, CommandRequest<GyroTuning, Start>())->result, Started);
    EXPECT_EQ(exchange(*t.chair, Heartbeat())->gyroState, 0);

    std::vector<int32_t> states;
    std::vector<uint32_t> remaining;
    for (int step = 0; step < 5; ++step) {
        const auto status = exchange(*t.chair, DataRequest<GyroTuning, Status>());
        ASSERT_TRUE(isReplyOk(status));
        states.push_back(status->data.state);
        remaining.push_back(status->data.timeRemaining);
        if (step < 4) {
            EXPECT_EQ(exchange(*t.chair, Heartbeat())->gyroState, 0);
        }
        t.advance(1000);
    }
    EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(remaining, (std::vector<uint32_t>{4000, 3000, 2000, 1000, 0}));

    const auto finished = exchange(*t.chair, DataRequest<GyroTuning, Status>());
    EXPECT_EQ(finished->data.state, CalibrationFinished);
    EXPECT_EQ(finished->data.turnDemandPerDps, 0x00018000u);
    EXPECT_EQ(finished->data.rotationalOffsetY, 0xFFFFC000u);
    EXPECT_EQ(exchange(*t.chair, Heartbeat())->gyroState, 1);
    EXPECT_TRUE(t.chair->tuning().startedMs.empty());
}

TEST(ChairTuning, StoppedGyroCalibrationLeavesNoResults)
{
    TuningChair t;
    ASSERT_EQ(exchange(*t.chair, CommandRequest<GyroTuning, Start>())->result, Started);
    t.advance(2500);
    EXPECT_EQ(exchange(*t.chair, DataRequest<GyroTuning, Status>())->data.state, CollectingData);
    EXPECT_TRUE(isReplyOk(exchange(*t.chair, CommandRequest<GyroTuning, Stop>())));
    t.advance(10000);
    const auto status = exchange(*t.chair, DataRequest<GyroTuning, Status>());
    EXPECT_EQ(status->data.state, NotInCalibrationMode);
    EXPECT_EQ(status->data.turnDemandPerDps, 0u);
    EXPECT_EQ(exchange(*t.chair, Heartbeat())->gyroState, 0);
}

TEST(ChairTuning, AlcAndSipAndPuffMoveWithTime)
{
    TuningChair t;
    ASSERT_EQ(exchange(*t.chair, CommandRequest<LoadCompensation, Start>())->result, Started);
    ASSERT_EQ(exchange(*t.chair, CommandRequest<SipAndPuff, Start>())->result, Started);
    t.advance(500);
    const auto alc = exchange(*t.chair, DataRequest<LoadCompensation, Status>());
    ASSERT_TRUE(isReplyOk(alc));
    EXPECT_EQ(alc->data.m1Status, InProgress);
    EXPECT_EQ(alc->data.m1Progress, 25);
    const auto sip = exchange(*t.chair, DataRequest<SipAndPuff, Status>());
    ASSERT_TRUE(isReplyOk(sip));
    EXPECT_EQ(sip->data.pressurePercentage, 50);
    EXPECT_EQ(sip->data.state, 1);
    // ALC has no Stop: the chair refuses one with a general status.
    const ChairOutputs refused = t.chair->receive(frame(0x39, {0, 2}));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(RawPacket(refused[0].bytes).type(), 0x17);
}

TEST(ChairTuning, JoystickStatusEchoesThePrefixItWasAskedFor)
{
    struct Case {
        const char* name;
        ByteVector statusPayload;
        bool foreign;
        uint8_t echoed;
        bool deviationLogged;
    };
    const Case cases[] = {
        {"prefix asked", {3, 0, 7}, false, 7, false},
        {"two bytes: the current joystick", {3, 0}, false, 5, true},
        {"another joystick answers", {3, 0, 7}, true, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TuningChair t;
        TuningBehaviour behaviour;
        behaviour.joystickForeignPrefix = c.foreign;
        t.chair->setTuningBehaviour(behaviour);
        ASSERT_EQ(exchange(*t.chair, CommandRequest<JoystickShaping, Start>(shapingPrefixBytes(5)))->result, Started);
        t.advance(500); // a quarter of the round: X 0, Y full forward
        const ChairOutputs outputs = t.chair->receive(frame(0x3B, c.statusPayload));
        ASSERT_EQ(outputs.size(), 1u);
        const RawPacket reply(outputs[0].bytes);
        DataRequest<JoystickShaping, Status> request;
        Packet packet;
        PacketFunctions::fromRaw<DataRequest<JoystickShaping, Status>>(&packet, reply.type(), reply.payload(), &request);
        const auto status = packet.takeReply<DataResponse<JoystickShaping, Status>>();
        ASSERT_TRUE(isReplyOk(status));
        EXPECT_EQ(status->data.prefix, c.echoed);
        EXPECT_NEAR(status->data.joystickX, 0.0, 1e-9);
        EXPECT_NEAR(status->data.joystickY, 100.0, 1e-9);
        EXPECT_EQ(!t.chair->refusals().empty(), c.deviationLogged);
    }
}

/*
 * Checks when a parameter may be changed live, given the heartbeat state, the user function status
 * and the two calibration switches. Each test builds a Live fixture, passes states to decide and
 * compares the LiveUpdatable role that the parameter then holds. The tests go through the rules
 * one by one: the definition's own flag, running calibrations, the primary input page, the active
 * channel and the relations to other metaparameters. They also pin what happens when the set is
 * gone and when a change is published.
 */
#include "KivoCommon/kivoparams/values/LiveUpdateEligibility.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Kivo::HeartbeatState;
using Kivo::ParameterPropertyRole;

// A set whose NAPI feature flag the test chooses.
class LiveSet : public KivoTest::TestParameterSet
{
public:
    bool cachedNapiFeatureFlag() const override { return napiFeatureFlag; }
    bool napiFeatureFlag = false;
};

// Holds one parameter under test together with the set it belongs to. The shared_ptr here is the
// set's only lasting owner, so a test can reset it to see how the decision works without a set.
struct Live
{
    std::shared_ptr<LiveSet> set = std::make_shared<LiveSet>();
    std::shared_ptr<KivoTest::TestParameter> parameter;

    Live(Kivo::ParameterDefinition definition, uint8_t prefix, const std::vector<uint32_t>& related = {})
    {
        auto meta = set->addMetaParameter(std::move(definition));
        for (uint32_t id : related) {
            // A related metaparameter needs just its id here; the other fields keep their
            // defaults.
            Kivo::ParameterDefinition other;
            other.id = id;
            meta->related.push_back(set->addMetaParameter(other));
        }
        parameter = KivoTest::makeTestParameter(meta, prefix);
        parameter->setParameterSet(set);
        set->add(parameter);
    }
    Live(uint32_t id, uint8_t prefix, const std::vector<uint32_t>& related = {})
        : Live(KivoTest::sampleDefinition(id), prefix, related)
    {
    }

    // Runs the update and reads the role back from the parameter. When the update leaves the role
    // alone, the result is the value of an earlier call, which the test with the missing set
    // relies on.
    QVariant decide(const HeartbeatState& state, int32_t userFunctionStatus = 0, bool sipAndPuff = false,
                    bool joystickShape = false)
    {
        Kivo::updateLiveUpdatableFlags(*parameter, state, userFunctionStatus, sipAndPuff, joystickShape);
        return parameter->property(ParameterPropertyRole::LiveUpdatable);
    }
};

HeartbeatState noFunction()
{
    return {};
}

// Other sets none of the three activity flags, although the function details are still valid.
enum class Purpose { Drive, Actuators, MouseMover, Other };

// Valid function details of an active function of that purpose at prefix.
HeartbeatState active(Purpose purpose, int32_t prefix, bool driveFlag = false)
{
    HeartbeatState state;
    state.activeFunctionValid = true;
    state.functionIndex = prefix;
    state.driveActive = purpose == Purpose::Drive;
    state.actuatorsActive = purpose == Purpose::Actuators;
    state.mouseMoverActive = purpose == Purpose::MouseMover;
    // All three prefixes get the same value whatever the purpose, so only the activity flags tell
    // which function is running.
    state.drivePrefix = state.actuatorsPrefix = state.mouseMoverPrefix = prefix;
    state.driveFlag = driveFlag;
    return state;
}

HeartbeatState drive(int32_t prefix, bool driveFlag = false)
{
    return active(Purpose::Drive, prefix, driveFlag);
}

HeartbeatState actuators(int32_t prefix)
{
    return active(Purpose::Actuators, prefix);
}

HeartbeatState mouseMover(int32_t prefix)
{
    return active(Purpose::MouseMover, prefix);
}

// A function whose purpose is none of the three.
HeartbeatState otherFunction(int32_t prefix)
{
    return active(Purpose::Other, prefix);
}

} // namespace

TEST(LiveUpdateEligibility, ParameterThatIsNotLiveUpdatableIsNeverLive)
{
    Kivo::ParameterDefinition sip = KivoTest::sampleDefinition(225);
    sip.liveUpdatable = false;
    // 9 and 30 are relations that make a live-updatable parameter live even against a block. With
    // them and both calibrations switched on, only the definition's flag can explain the false.
    Live calibration(sip, 1, {9});
    Live plain(20, 1, {30});
    for (const HeartbeatState& state : {noFunction(), drive(1), drive(1, true), actuators(1), mouseMover(1)}) {
        for (bool on : {false, true}) {
            EXPECT_EQ(calibration.decide(state, 0, on, on), QVariant(false));
            EXPECT_EQ(plain.decide(state, 0, on, on), QVariant(false));
        }
    }
    // Not even without a set.
    Live orphan(20, 1);
    orphan.set.reset();
    EXPECT_EQ(orphan.decide(noFunction()), QVariant(false));
}

TEST(LiveUpdateEligibility, WithTheSetGoneTheFlagKeepsItsValue)
{
    Live live(30, 1);
    ASSERT_EQ(live.decide(noFunction()), QVariant(true));
    // The weak pointer proves that the set is really destroyed. If something else still owned it,
    // the rest of the test would not cover the missing set.
    std::weak_ptr<LiveSet> watch = live.set;
    live.set.reset();
    ASSERT_TRUE(watch.expired());
    KivoTest::ChangeSpy spy(*live.parameter);
    HeartbeatState blocked = drive(1);
    // The true comes from the first decision: without the set the role is neither recalculated nor
    // published, so the spy counts nothing.
    EXPECT_EQ(live.decide(blocked, 3), QVariant(true));
    EXPECT_EQ(spy.count(), 0);
}

TEST(LiveUpdateEligibility, CalibrationParametersAreLiveWhileTheirCalibrationRuns)
{
    // 225 is a sip-and-puff value, 229 a joystick-shape value; both relate to
    // the actuator block 14 here, so outside their calibration a drive
    // function blocks them.
    Live sip(225, 1, {14});
    Live shape(229, 1, {14});
    // The same drive state gives false on the next line, where only the other calibration runs, so
    // this true is due to the sip-and-puff switch.
    EXPECT_EQ(sip.decide(drive(1), 0, true, false), QVariant(true));
    EXPECT_EQ(sip.decide(drive(1), 0, false, true), QVariant(false)); // the other calibration: steps 4 to 6
    // With no calibration running the relation to 14 decides, and it lets the parameter through
    // while actuators move.
    EXPECT_EQ(sip.decide(actuators(1), 0, false, false), QVariant(true));
    EXPECT_EQ(shape.decide(drive(1), 0, false, true), QVariant(true));
    EXPECT_EQ(shape.decide(drive(1), 0, true, false), QVariant(false));
}

TEST(LiveUpdateEligibility, PrimaryInputPageFollowsTheValidPrimaryInput)
{
    Live input(1020, 3);
    // The page rule hangs on this profile id, so a changed sample stops the test here instead of
    // giving puzzling results below.
    ASSERT_EQ(input.parameter->metaData().profileId, 868257u);
    // The drive channel equals the parameter's prefix 3 throughout, so only the primary input
    // fields can change the answer.
    HeartbeatState state = drive(3);
    state.primaryInputValid = true;
    state.primaryInputId = 3;
    EXPECT_EQ(input.decide(state), QVariant(true));
    state.primaryInputId = 2;
    EXPECT_EQ(input.decide(state), QVariant(false));
    state.primaryInputId = 3;
    // A matching id does not count while the valid flag is off.
    state.primaryInputValid = false;
    EXPECT_EQ(input.decide(state), QVariant(false));
    // Without function details the page rule still decides.
    HeartbeatState idle;
    idle.primaryInputValid = true;
    idle.primaryInputId = 3;
    EXPECT_EQ(input.decide(idle), QVariant(true));
}

TEST(LiveUpdateEligibility, ProfiledParameterWithoutFunctionDetails)
{
    for (uint8_t prefix : {1, 2, 7}) {
        SCOPED_TRACE(int(prefix));
        // The relation to 14 does not block this profiled parameter, although without function
        // details it blocks the non-profiled parameter 30 in the next test.
        Live live(10, prefix, {14});
        EXPECT_EQ(live.decide(noFunction()), QVariant(true)); // no NAPI feature flag: every channel
        // From here the function index must equal the prefix: index 2 lets prefix 2 through and
        // stops 1 and 7, and index 0 stops all three.
        live.set->napiFeatureFlag = true;
        HeartbeatState state;
        state.functionIndex = 2;
        EXPECT_EQ(live.decide(state), QVariant(prefix == 2));
        state.functionIndex = 0;
        EXPECT_EQ(live.decide(state), QVariant(false));
    }
}

TEST(LiveUpdateEligibility, RelationsDecideWithValidFunctionDetails)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> related;
        HeartbeatState state;
        bool expected;
    };
    // Each blocking relation must be lifted by the state: 14 by actuators, 8 by driving, 10 by
    // driving with the drive flag, 21 by the mouse mover. One that is not lifted is enough to
    // block, so 14 and 8 together fail while actuators move, as 8 needs driving. A relation to 7,
    // 9 or 30 outweighs the blocks in the cases here.
    const Case cases[] = {
        {"unrelated while driving", {}, drive(1), true},
        {"14 while driving", {14}, drive(1), false},
        {"14 while moving actuators", {14}, actuators(1), true},
        {"14 and 8 while moving actuators", {14, 8}, actuators(1), false},
        {"14 and always-live 9 while driving", {14, 9}, drive(1), true},
        {"always-live 30 with every block", {8, 10, 14, 21, 30}, otherFunction(1), true},
        {"8 while driving", {8}, drive(1), true},
        {"10 while driving", {10}, drive(1), false},
        {"10 while driving with the drive flag", {10}, drive(1, true), true},
        {"8 and 10 while driving with the drive flag", {8, 10}, drive(1, true), true},
        {"21 while moving the mouse", {21}, mouseMover(1), true},
        {"21 while driving", {21}, drive(1), false},
        {"8 under another function", {8}, otherFunction(1), false},
        {"unrelated under another function", {}, otherFunction(1), true},
        {"14 without function details", {14}, noFunction(), false},
        {"7 without function details", {7, 14}, noFunction(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Live live(30, 1, c.related); // not profiled
        EXPECT_EQ(live.decide(c.state), QVariant(c.expected));
    }
}

TEST(LiveUpdateEligibility, ProfiledParameterStaysInTheActiveChannelWhileNoUserFunctionReports)
{
    struct Case
    {
        const char* name;
        uint8_t prefix;
        HeartbeatState state;
        int32_t userFunctionStatus;
        bool expected;
    };
    // With one of the three purposes active, the prefix must equal the active channel and the user
    // function status must be 0. With no such purpose neither matters: prefix 3 against channel 2
    // with status 7 is still live.
    const Case cases[] = {
        {"drive channel", 2, drive(2), 0, true},
        {"another channel", 3, drive(2), 0, false},
        {"drive channel, user function reporting", 2, drive(2), 1, false},
        {"actuator channel", 4, actuators(4), 0, true},
        {"not the actuator channel", 1, actuators(4), 0, false},
        {"mouse-mover channel, user function reporting", 5, mouseMover(5), 2, false},
        {"mouse-mover channel", 5, mouseMover(5), 0, true},
        {"no active purpose", 3, otherFunction(2), 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Live live(10, c.prefix);
        EXPECT_EQ(live.decide(c.state, c.userFunctionStatus), QVariant(c.expected));
    }
}

TEST(LiveUpdateEligibility, DriveRestrictedParameterIsNotLiveWhileDrivingWithTheDriveFlag)
{
    // The drive flag works the other way round than for a relation to 10: there it lifts the
    // block, here it causes one, even in the parameter's own channel.
    Live restricted(101, 1);
    EXPECT_EQ(restricted.decide(drive(1, true)), QVariant(false));
    EXPECT_EQ(restricted.decide(drive(1, false)), QVariant(true));
    EXPECT_EQ(restricted.decide(actuators(1)), QVariant(true)); // the drive flag only matters while driving
    EXPECT_EQ(restricted.decide(drive(2, false)), QVariant(false)); // profiled: another channel
}

TEST(LiveUpdateEligibility, RoleIsPublishedOnlyWhenItChanges)
{
    Live live(30, 1, {14});
    KivoTest::ChangeSpy spy(*live.parameter);
    live.decide(actuators(1));
    // Another actuator channel gives true again for this non-profiled parameter, so the second
    // call must not publish.
    live.decide(actuators(2));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.last().at(ParameterPropertyRole::LiveUpdatable), QVariant(true));
    // The change carries this one role, so observers are not told about roles that stayed the
    // same.
    EXPECT_EQ(spy.last().size(), 1u);
    // Driving blocks through the relation to 14, which turns true into false and causes the second
    // notification.
    live.decide(drive(1));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.last().at(ParameterPropertyRole::LiveUpdatable), QVariant(false));
}

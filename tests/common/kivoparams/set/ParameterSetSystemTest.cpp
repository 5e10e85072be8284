/*
 * Checks how a parameter set answers for the system that owns it and how it takes heartbeats. The
 * owner is handed over with setSystem; module queries then read the nodes of that system, and an
 * empty optional means that nothing is known, which differs from a plain false. A heartbeat
 * changes the live flag of the parameters, at once on the set's own thread and through a posted
 * event from another one. The last test passes a second owner to a validity check and expects the
 * set to stay with its own.
 */
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/kivoparams/set/FakeParameterSetOwner.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/common/system/SystemTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

using Kivo::ParameterSet;
using Kivo::PId;
using KivoTest::parameterOf;
using KivoTest::vosk2Set;

TEST(ParameterSet, ModulesComeFromTheSystem)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->hasModule(60, 1), std::nullopt); // no owner
    std::shared_ptr<Kivo::System> system = Kivo::System::create();
    set->setSystem(system->setOwner());
    EXPECT_EQ(set->hasModule(60, 1), std::nullopt); // no nodes
    auto versions = std::make_shared<Kivo::AppVersions>();
    versions->hardwareVariant = 60;
    versions->moduleKey = 1;
    versions->hardwareVersionMajor = 3;
    versions->hardwareVersionMinor = 1;
    // From here on the answers are known ones: the node matches variant 60 with module key 1, so
    // (60, 1) is true and (60, 2) is a definite false instead of an empty optional.
    system->addNode(std::make_shared<Kivo::Node>(KivoTest::identity(1, 100), versions));
    EXPECT_EQ(set->hasModule(60, 1), std::optional<bool>(true));
    EXPECT_EQ(set->hasModule(60, 2), std::optional<bool>(false));
    EXPECT_EQ(set->hasModuleWithHardwareMajor(60, 1, VersionList{3, 9}), std::optional<bool>(true));
    // Neither 4 nor 1 equals the node's major version 3; the 1 must not match its minor version or
    // its module key.
    EXPECT_EQ(set->hasModuleWithHardwareMajor(60, 1, VersionList{4, 1}), std::optional<bool>(false));
    EXPECT_EQ(set->hasModuleWithHardwareMajor(60, 1, VersionList{}), std::optional<bool>(false)); // major 0
    // The set must not keep the system alive: dropping this pointer ends it, and the answer falls
    // back to unknown instead of repeating the last result.
    system.reset();
    EXPECT_EQ(set->hasModule(60, 1), std::nullopt); // the system is gone
}

// Only a stand-in owner can lack a node container; a System always has one.
TEST(ParameterSet, AnOwnerWithoutNodeContainerKnowsNoModules)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    auto owner = std::make_shared<KivoTest::FakeParameterSetOwner>();
    set->setSystem(owner);
    EXPECT_EQ(set->hasModule(60, 1), std::nullopt);
}

TEST(ParameterSet, AHeartbeatUpdatesTheLiveFlagsOnlyWhenItChanges)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    // A sip-and-puff calibration setting: live while that calibration runs.
    Kivo::ParameterDefinition definition = KivoTest::sampleDefinition(10);
    definition.id = 224;
    definition.liveUpdatable = true;
    definition.profiled = false;
    definition.profileId = 0;
    auto meta = std::make_shared<Kivo::Store::MetaParameter>(&set->store(), definition);
    // The record has to be in the store before add runs, because add refuses a parameter whose id
    // the store does not describe.
    set->store().appendMetaParameter(meta);
    const auto parameter = KivoTest::makeTestParameter(meta, 1);
    ASSERT_TRUE(set->add(parameter));
    // Kept so that the last check asks for a return to the value from before the first beat.
    const QVariant before = parameter->property(Kivo::ParameterPropertyRole::LiveUpdatable);

    const Kivo::HeartbeatState state;
    set->newHeartbeatData(state, true, false);
    EXPECT_EQ(parameter->property(Kivo::ParameterPropertyRole::LiveUpdatable), QVariant(true));
    // Installed after the first beat, so the change made by that beat is not counted.
    KivoTest::ChangeSpy spy(*parameter);
    set->newHeartbeatData(state, true, false, 1); // the same state and status
    EXPECT_EQ(spy.count(), 0);
    // The status flag goes from true to false while the state stays equal, and that alone has to
    // count as a change.
    set->newHeartbeatData(state, false, false);
    EXPECT_EQ(parameter->property(Kivo::ParameterPropertyRole::LiveUpdatable), before);
}

// The link's beats come on the engine's thread: a set of another thread
// takes them when its own thread runs, and not at all once it is gone.
TEST(ParameterSet, ABeatFromAnotherThreadIsTakenOnTheSetsThread)
{
    // Not const, because the test drops the set while a beat is still queued.
    std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    // A primary input's setting: live while its input is the primary one.
    Kivo::ParameterDefinition definition = KivoTest::sampleDefinition(10);
    definition.id = 4242;
    definition.liveUpdatable = true;
    definition.profileId = CommonDefs::MetaProfileId_Primary_Input;
    auto meta = std::make_shared<Kivo::Store::MetaParameter>(&set->store(), definition);
    set->store().appendMetaParameter(meta);
    const auto parameter = KivoTest::makeTestParameter(meta, 1);
    ASSERT_TRUE(set->add(parameter));
    const auto primaryInput = [](int32_t input) {
        Kivo::HeartbeatState state;
        state.primaryInputValid = true;
        state.primaryInputId = input;
        return state;
    };
    const auto live = [&parameter] {
        return parameter->property(Kivo::ParameterPropertyRole::LiveUpdatable).toBool();
    };
    // The join makes sure the call has returned before the caller looks. A flag that is still
    // unchanged then means a queued beat, not a slow thread.
    const auto beatFromAnotherThread = [&set](const Kivo::HeartbeatState& state) {
        std::thread link([&set, &state] { set->newHeartbeatData(state, false, false); });
        link.join();
    };

    // The parameter has prefix 1, so a beat with input 2 leaves it off and one with input 1 turns
    // it on. Starting from off makes the later change visible.
    set->newHeartbeatData(primaryInput(2), false, false);
    ASSERT_FALSE(live());
    beatFromAnotherThread(primaryInput(1));
    EXPECT_FALSE(live());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(live());

    // Input 2 would turn the flag off if this beat were delivered. The test holds the parameter
    // itself, so the flag can still be read after the set is gone.
    beatFromAnotherThread(primaryInput(2));
    set.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(live());
}

TEST(ParameterSet, ValidityForAnotherSystemLeavesTheOwnersBehind)
{
    const std::shared_ptr<ParameterSet> set = vosk2Set();
    ASSERT_TRUE(set);
    const auto parameter = parameterOf(*set, 10, 1);
    ASSERT_TRUE(set->add(parameter));
    set->finalise();
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    const std::shared_ptr<Kivo::System> otherSystem = Kivo::System::create();
    const auto owner = system->setOwner();
    const auto other = otherSystem->setOwner();
    set->setSystem(owner);
    EXPECT_EQ(set->validationSystem(), owner);
    EXPECT_TRUE(set->isValidForSystem(other));
    EXPECT_EQ(set->validationSystem(), owner);
    // This field decides what the next validation yields. The parameter's own validity follows
    // only when the set validates it.
    parameter->validation = Kivo::Validity::NotFound;
    EXPECT_FALSE(set->allParametersValid());
    EXPECT_FALSE(set->isValidForSystem(other));
    EXPECT_EQ(parameter->validity(), Kivo::Validity::NotFound);

    // A parameter that left the set is not judged by it.
    set->removeParameter(parameter);
    // A new validation would now give Valid. The parameter keeps its old NotFound, which shows
    // that the set no longer validates it.
    parameter->validation = Kivo::Validity::Valid;
    EXPECT_FALSE(set->allParametersValid());
    EXPECT_EQ(parameter->validity(), Kivo::Validity::NotFound);
}

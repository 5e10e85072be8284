/*
 * Checks the rules that decide a parameter's limits, visibility and write access, and the
 * operations that write or compare values. Most tests put into a MeasuredSet just the parameters
 * that a rule looks at, change a value or the access level, and then call finalise or
 * refreshForAccessLevel so that the flags follow. The access level sits in one shared object, so
 * tests that set it have to clear it again. The last two tests address tree nodes by uid, from the
 * set's thread and from another one.
 */
#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/common/kivoparams/set/SetValuesTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/sqlext/RulesFixtures.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

using Kivo::PId;
using Kivo::ScalarValue;

namespace {

PId stored(uint32_t id, uint8_t prefix = 1)
{
    return PId(id, prefix, false);
}

// The virtual flag is part of the identity: a stored parameter with the same number and prefix is
// a different one.
PId derived(uint32_t id, uint8_t prefix)
{
    return PId(id, prefix, true);
}

bool readOnly(const Kivo::Parameter& p)
{
    return p.property(Kivo::ParameterPropertyRole::ReadOnly).toBool();
}

bool hidden(const Kivo::Parameter& p)
{
    return p.property(Kivo::ParameterPropertyRole::Hidden).toBool();
}

// Fixture for tests that change the key access level. The level outlives the test in a shared
// object, so the destructor clears it, also after a failed assertion; without that, later tests
// would run with the level left behind.
class AccessRules : public ::testing::Test
{
protected:
    ~AccessRules() override { AccessLevels::instance()->clearKeyAccessLevel(); }
    static void userLevel(int level) { AccessLevels::instance()->setKeyAccessLevel(level); }

    KivoTest::MeasuredSet m;
};

} // namespace

TEST(ParameterSetValueRules, ModeParameter163IsZeroOnAnEventInputPrefix)
{
    using namespace RulesFixtures;
    // 1028 is an event input of the control-I/O channel at prefix 1; 122 another.
    const QByteArray rules = blobOf(model({andRule(4240, {plain(1028), plain(1024)})}));
    // Both runs use the same set-up and differ only in the content of the rules blob, so a
    // different limit must come from the rule.
    for (const bool withRules : {false, true}) {
        KivoTest::MeasuredSet m;
        m.define(stored(163, 1), 0.0, 5000.0);
        const auto eventPrefix = m.put(stored(163, 1), 100.0);
        const auto otherPrefix = m.put(stored(163, 2), 100.0);
        ASSERT_TRUE(m.putBlob(stored(0x800008), withRules ? rules : QByteArray()));
        m.set->finalise();
        ScalarValue out;
        // The limit comes back through the second argument; the returned 2 is the same with and
        // without the rule.
        EXPECT_EQ(m.set->maximumFor(*eventPrefix, out), 2);
        // With the rule on input 1028 the maximum at prefix 1 drops from the defined 5000 to 0.
        // Prefix 2 keeps 5000 in both runs, because the rule uses no event input that belongs to
        // it.
        EXPECT_EQ(out, ScalarValue::fromDouble(withRules ? 0.0 : 5000.0)) << withRules;
        EXPECT_EQ(m.set->maximumFor(*otherPrefix, out), 2);
        EXPECT_EQ(out, ScalarValue::fromDouble(5000.0));
    }
}

TEST_F(AccessRules, DealerData1003HidesAndLocksAtDealerLevelOnly)
{
    const uint8_t b = 4;
    const auto p1003 = m.put(stored(1003, b), 0.0);
    // These two are locked depending on the value of 1003, the next two whatever that value is.
    std::vector<std::shared_ptr<KivoTest::TestParameter>> byValue{m.put(stored(1000, b), 0.0), m.put(stored(1002, b), 0.0)};
    std::vector<std::shared_ptr<KivoTest::TestParameter>> always{m.put(stored(1001, b), 0.0), m.put(stored(1004, b), 0.0)};
    std::vector<std::shared_ptr<KivoTest::TestParameter>> shown{
        p1003, m.put(stored(0x800035, b), 0.0), m.put(derived(100076, b), 0.0), m.put(derived(100077, b), 0.0)};
    for (const auto& p : shown)
        ASSERT_TRUE(p);
    struct Case
    {
        int level;
        uint32_t value;
        bool byValueLocked;
        bool alwaysLocked;
        bool hidden;
    };
    // At level 16, value 3 locks and hides, 2 still locks all four, and 1 frees the two that
    // depend on the value. Level 8 acts like 16 for value 3, while level 32 lifts everything. The
    // cases run on one set, so each also has to take back the flags of the case before.
    for (const Case c : {Case{16, 3, true, true, true}, Case{16, 2, true, true, false}, Case{16, 1, false, true, false},
                         Case{32, 3, false, false, false}, Case{8, 3, true, true, true}}) {
        userLevel(c.level);
        p1003->setWordValue(ScalarValue::fromRaw(int32_t(c.value)));
        // The flags are worked out here, so this call must follow both the new level and the new
        // value.
        m.set->finalise();
        for (const auto& p : byValue)
            EXPECT_EQ(readOnly(*p), c.byValueLocked) << c.level << " " << c.value << " " << p->pid().baseId();
        for (const auto& p : always)
            EXPECT_EQ(readOnly(*p), c.alwaysLocked) << c.level << " " << c.value << " " << p->pid().baseId();
        for (const auto& p : shown)
            EXPECT_EQ(hidden(*p), c.hidden) << c.level << " " << c.value << " " << p->pid().baseId();
    }
}

TEST_F(AccessRules, DealerData1003LeavesVisibilityAloneWhenOneOfTheFourIsMissing)
{
    userLevel(16);
    const auto p1003 = m.put(stored(1003, 2), 3.0);
    // Raw 3 at level 16 is the case that hides the group when it is complete.
    p1003->setWordValue(ScalarValue::fromRaw(3));
    const auto blob = m.put(stored(0x800035, 2), 0.0);
    // With three of the four present the rule does not apply in part: those that are there stay
    // visible.
    m.put(derived(100076, 2), 0.0); // 100077 missing
    m.set->finalise();
    EXPECT_FALSE(hidden(*p1003));
    EXPECT_FALSE(hidden(*blob));
}

TEST_F(AccessRules, Lock1103CoversTheStoredWordsAndTheirDerivedTargets)
{
    const uint8_t b = 3;
    const auto p1103 = m.put(stored(1103, b), 0.0);
    std::vector<std::shared_ptr<KivoTest::TestParameter>> locked{
        m.put(stored(1102, b), 0.0),     m.put(stored(1111, b), 0.0),     m.put(stored(1140, b), 0.0),
        m.put(derived(100111, b), 0.0),  m.put(derived(100133, b), 0.0),  m.put(derived(100163, b), 0.0),
        m.put(derived(100183, b), 0.0)};
    // The same id as a locked parameter but one prefix further, so the lock has to compare
    // prefixes too.
    const auto elsewhere = m.put(stored(1111, b + 1), 0.0);
    // One past 100183, the highest derived id in the locked list.
    const auto outside = m.put(derived(100184, b), 0.0);
    for (const auto& p : locked)
        ASSERT_TRUE(p);
    struct Case
    {
        int level;
        int32_t value;
        bool locked;
    };
    // The last case repeats the first, to show that the lock comes back after a level that lifted
    // it.
    for (const Case c : {Case{16, 0, true}, Case{16, 1, false}, Case{32, 0, false}, Case{16, 0, true}}) {
        userLevel(c.level);
        p1103->setWordValue(ScalarValue::fromRaw(c.value));
        // No finalise is needed here: this call alone has to pick up both the new level and the
        // new value.
        m.set->refreshForAccessLevel();
        for (const auto& p : locked)
            EXPECT_EQ(readOnly(*p), c.locked) << c.level << " " << c.value << " " << p->pid().baseId();
        EXPECT_FALSE(readOnly(*elsewhere));
        EXPECT_FALSE(readOnly(*outside));
    }
}

TEST(ParameterSetValueRules, ApplyValuesChecksEveryMappingBeforeApplying)
{
    KivoTest::MeasuredSet m;
    const auto first = m.put(stored(500), 1.0);
    const auto second = m.put(stored(501), 2.0);
    m.set->finalise();
    // The first two numbers find a value only as a pair: 7 occurs with 20 and 21, and 20 occurs
    // with 7 and 8.
    const std::vector<Kivo::LiveValueEntry> values{{7, 20, 30.0}, {7, 21, 40.0}, {8, 20, 50.0}};
    // The second mapping has no value, the third names no parameter: nothing changes.
    for (const std::vector<Kivo::PositionUpdateEntry>& bad :
         {std::vector<Kivo::PositionUpdateEntry>{{7, 20, stored(500)}, {9, 20, stored(501)}},
          std::vector<Kivo::PositionUpdateEntry>{{7, 20, stored(500)}, {8, 20, stored(502)}}}) {
        // The first mapping is good in both lists. If values were applied while checking,
        // parameter 500 would already hold 30 instead of 1.
        EXPECT_FALSE(m.set->applyValues(values, bad));
        EXPECT_EQ(first->wordValue(), ScalarValue::fromDouble(1.0));
        EXPECT_EQ(second->wordValue(), ScalarValue::fromDouble(2.0));
    }
    EXPECT_TRUE(m.set->applyValues(values, {{7, 21, stored(500)}, {8, 20, stored(501)}}));
    // The pair (7, 21) leads to 40 for parameter 500 and (8, 20) to 50 for 501; the test parameter
    // records each value it is offered.
    EXPECT_EQ(first->offered.back(), QVariant(40.0));
    EXPECT_EQ(second->offered.back(), QVariant(50.0));
    // Without mappings there is nothing that could fail, so the answer is true.
    EXPECT_TRUE(m.set->applyValues(values, {}));
}

TEST(ParameterSetValueRules, EqualValuesComparesIdsAndTheChosenValuesPositionByPosition)
{
    const auto makeSet = [](double scalar, const QByteArray& blob) {
        auto m = std::make_unique<KivoTest::MeasuredSet>();
        m->put(stored(500), scalar);
        EXPECT_EQ(m->putBlob(stored(0x800001), blob)->blobValue(), blob);
        m->set->finalise();
        // Makes the written values equal to the current ones, so that each set starts with both in
        // agreement.
        m->set->markAllSaved();
        return m;
    };
    const auto a = makeSet(1.0, "ab");
    const auto same = makeSet(1.0, "ab");
    const auto otherScalar = makeSet(2.0, "ab");
    const auto otherBlob = makeSet(1.0, "ac");
    // The first number chooses the value on this set's side, the last one that of the list: 0 is
    // the current value, 1 the written one.
    EXPECT_TRUE(a->set->equalValues(0, same->set->parameters(), 0));
    EXPECT_FALSE(a->set->equalValues(0, otherScalar->set->parameters(), 0));
    EXPECT_FALSE(a->set->equalValues(0, otherBlob->set->parameters(), 1));
    Kivo::ParameterSet::Parameters shorter = same->set->parameters();
    shorter.pop_back();
    // Lists of different length are unequal even if all shared positions agree.
    EXPECT_FALSE(a->set->equalValues(0, shorter, 0));
    EXPECT_TRUE(Kivo::ParameterSet::createEmpty()->equalValues(0, {}, 1));
    // An edit: the current values differ, the written ones still agree.
    same->set->findParameter(stored(500))->setWordValue(ScalarValue::fromDouble(3.0));
    EXPECT_FALSE(a->set->equalValues(0, same->set->parameters(), 0));
    EXPECT_TRUE(a->set->equalValues(1, same->set->parameters(), 1));
    // A mixed choice: the written 1.0 of this set against the edited 3.0 of the other.
    EXPECT_FALSE(a->set->equalValues(1, same->set->parameters(), 0));
}

TEST(ParameterSetValueRules, Parameter54State)
{
    KivoTest::MeasuredSet m;
    // Without parameter 54 the answer is 2, the same as for values other than 0 and 1.
    EXPECT_EQ(m.set->parameter54State(), 2);
    const auto p54 = m.put(stored(54), 0.0);
    // 0 and 1 stand for themselves; -1 has to end up as 2 and must not wrap round in the unsigned
    // result.
    for (const auto& [raw, state] : std::vector<std::pair<int32_t, uint8_t>>{{0, 0}, {1, 1}, {2, 2}, {-1, 2}}) {
        p54->setWordValue(ScalarValue::fromRaw(raw));
        EXPECT_EQ(m.set->parameter54State(), state) << raw;
    }
}

TEST(ParameterSetValueRules, EditsByTreeUidRunOnTheSetsThread)
{
    // A user who may edit the parameter (the views' edits are checked).
    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_HVREngineering);
    // Clears the level on every way out of the test, failed assertions included. The pointer is
    // null on purpose: a shared_ptr made with a deleter calls it even then.
    const std::shared_ptr<void> levelBack(nullptr, [](void*) { AccessLevels::instance()->clearKeyAccessLevel(); });
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::vosk2Set();
    ASSERT_TRUE(set);
    const std::shared_ptr<KivoTest::TestParameter> parameter = KivoTest::parameterOf(*set, 10, 1);
    ASSERT_TRUE(parameter && set->add(parameter));
    KivoSql::UserNavigationFunction drive;
    drive.id = 7;
    drive.prefix = 1;
    set->userNavManager().userProfileTable().insertProfile(0, {1, 0, {drive}});
    ASSERT_TRUE(set->buildTree(true));
    set->finalise();
    Kivo::TreeNodeSource* node = Kivo::TreeNodeSource::find(set->treeSource()->root(), 10, false);
    ASSERT_TRUE(node);
    const uint uid = node->uid();
    EXPECT_EQ(set->treeParameterForUid(uid), parameter);
    // The root has a uid but carries no parameter, so the answer is null, not an error.
    EXPECT_EQ(set->treeParameterForUid(set->treeSource()->root()->uid()), nullptr);

    set->setParameterValue(uid, QVariant(20));
    EXPECT_EQ(parameter->wordValue(), ScalarValue::fromRaw(20));
    // The count tells whether a call got as far as the parameter, which the value alone would not
    // show when it stays the same.
    const std::size_t offered = parameter->offered.size();
    set->setToMax(uid); // reaches the parameter's own operation
    EXPECT_EQ(parameter->offered.size(), offered + 1);
    set->setToMin(0xFFFFFF); // no such node: nothing
    set->setParameterValue(stored(10, 9), QVariant(5)); // no such parameter: nothing
    EXPECT_EQ(parameter->offered.size(), offered + 1);
    // Brings the value to a known 20 and raises the count to offered + 2 before the other thread
    // starts.
    set->setParameterValue(uid, QVariant(20));

    std::thread gui([&] {
        set->setToMin(uid);
        set->setParameterValue(stored(10), QVariant(30));
    });
    gui.join();
    EXPECT_EQ(parameter->wordValue(), ScalarValue::fromRaw(20)); // not before the event loop runs
    QCoreApplication::processEvents();
    // Two entries from this thread and two from the other make 4. The final 30 shows the order:
    // had setToMin run last, the value would be the one it sets.
    EXPECT_EQ(parameter->offered.size(), offered + 4); // both ran, in order
    EXPECT_EQ(parameter->wordValue(), ScalarValue::fromRaw(30));
}

TEST(ParameterSetValueRules, ForceToFunctionAnswersForTheFunctionNodeOnTheCallersThread)
{
    using namespace RulesFixtures;
    // A chair as read: profile 1 holds the drive function 1.
    bool populated = false;
    const std::shared_ptr<Kivo::ParameterSet> set =
        KivoTest::populatedSet(Kivo::Napis::vosk2NapiTable(), {}, nullptr, &populated);
    ASSERT_TRUE(set && populated);
    const std::shared_ptr<Kivo::Parameter> rules = set->findParameter(stored(0x800008));
    ASSERT_TRUE(rules);
    const Kivo::TreeNodeSource* root = set->treeSource()->root();
    // The flag picks the kind of entity: both lookups use id 1, true gives the function and false
    // the profile.
    const Kivo::TreeNodeSource* forced = Kivo::TreeNodeSource::findNavEntity(root, 1, true);
    const Kivo::TreeNodeSource* profile = Kivo::TreeNodeSource::findNavEntity(root, 1, false);
    ASSERT_TRUE(forced && profile);

    // 29954 forces user function 2, 29953 function 1.
    rules->setBlobValue(blobOf(model({andRule(29954, {plain(1028)})})));
    // The rule forces function 2 and the node is function 1, so having a rule is not enough; its
    // target must match.
    EXPECT_FALSE(set->hasForceToFunctionRuleForThisFunction(forced->uid()));
    // Setting the blob is all that is needed: neither finalise nor a new tree comes in between, so
    // the answer follows the rules as they stand.
    rules->setBlobValue(blobOf(model({andRule(29953, {plain(1028)})})));
    EXPECT_TRUE(set->hasForceToFunctionRuleForThisFunction(forced->uid()));
    // Profile 1 shares its id with the forced function, but is no function.
    EXPECT_FALSE(set->hasForceToFunctionRuleForThisFunction(profile->uid()));
    EXPECT_FALSE(set->hasForceToFunctionRuleForThisFunction(root->uid()));
    EXPECT_FALSE(set->hasForceToFunctionRuleForThisFunction(0xFFFFFF));

    // From the views' thread the answer comes at once, without the event loop.
    bool fromOtherThread = false;
    // Unlike the edits above, which wait for the set's thread, the result has to be there when the
    // call returns.
    std::thread gui([&] { fromOtherThread = set->hasForceToFunctionRuleForThisFunction(forced->uid()); });
    gui.join();
    EXPECT_TRUE(fromOtherThread);

    // Without rules nothing is forced.
    rules->setBlobValue(blobOf(model({})));
    // The same uid gave true a moment ago, so an answer kept from before would show up here.
    EXPECT_FALSE(set->hasForceToFunctionRuleForThisFunction(forced->uid()));
}

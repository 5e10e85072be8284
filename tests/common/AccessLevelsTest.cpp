/*
 * Checks how a key level and a view-as level combine into the highest and the current level of the
 * AccessLevels singleton, and when a change is signalled. Most cases are short step sequences from
 * a table, replayed on the singleton and compared with the expected end levels and signals. Two
 * more tests cover delivery: a direct slot that changes the levels again, and a receiver on
 * another thread. The singleton keeps its state between tests, so the fixture resets it before and
 * after them.
 */
#include "KivoCommon/AccessLevels.h"

#include <QThread>
#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace {

// The levels are process-wide; every test starts from "no key, no view-as level".
class AccessLevelsTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        // The key has to go first: without one the highest level is 0, so the 0 set next equals it
        // and clears the view-as level.
        AccessLevels::instance()->clearKeyAccessLevel();
        AccessLevels::instance()->setTemporaryAccessLevel(0); // equal to highest: clears it
    }
};

// One call to replay. ClearKey ignores the level, and accepted is compared for Temporary alone.
struct Step
{
    enum Kind { Key, ClearKey, Temporary } kind;
    int level = 0;
    bool accepted = true; // setTemporaryAccessLevel's answer
};

Step key(int level) { return {Step::Key, level, true}; }
Step clearKey() { return {Step::ClearKey, 0, true}; }
Step temporary(int level, bool accepted = true) { return {Step::Temporary, level, accepted}; }

// The levels are those after the last step, while the signals cover the whole sequence in order.
struct Case
{
    const char* name;
    std::vector<Step> steps;
    int highest;
    int current;
    std::vector<int> signalled; // the level carried by each currentAccessLevelChanged
};

} // namespace

TEST_F(AccessLevelsTest, FollowsKeyAndViewAsLevelsAndSignalsEachChange)
{
    // In "only the highest level moves", key 64 and view-as 16 signal 64 and 16; key 32 then
    // lowers the highest to 32, and the unchanged current level 16 is signalled once more. In the
    // last case 16 lies above the new highest level 8, so the current level is 8.
    const Case cases[] = {
        {"no key", {}, 0, 0, {}},
        {"key 64", {key(64)}, 64, 64, {64}},
        {"the same key twice signals once", {key(64), key(64)}, 64, 64, {64}},
        {"view as 16", {key(64), temporary(16)}, 64, 16, {64, 16}},
        {"view as the highest clears view-as", {key(64), temporary(16), temporary(64)}, 64, 64, {64, 16, 64}},
        {"view as above the highest is refused", {key(64), temporary(32768, false)}, 64, 64, {64}},
        {"view as above a low key is refused", {key(8), temporary(16, false)}, 8, 8, {8}},
        {"key 33 counts as none", {key(64), key(33)}, 0, 0, {64, 0}},
        {"a key cannot grant the developer level", {key(32768)}, 0, 0, {}},
        {"a key cannot grant undefined", {key(65536)}, 0, 0, {}},
        {"losing the key falls back to 0", {key(64), temporary(16), clearKey()}, 0, 0, {64, 16, 0}},
        // Menus follow the highest level, so its change alone is announced too.
        {"only the highest level moves", {key(64), temporary(16), key(32)}, 32, 16, {64, 16, 16}},
        {"view as 0 without a key changes nothing", {temporary(0)}, 0, 0, {}},
        // Kept as it was: the view-as level applies again under the next key.
        {"view-as level survives the key", {key(64), temporary(16), clearKey(), key(64)}, 64, 16, {64, 16, 0, 16}},
        {"view-as level above a lower next key is dormant", {key(64), temporary(16), key(8)}, 8, 8, {64, 16, 8}},
    };
    AccessLevels* levels = AccessLevels::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done before connecting, so that signals from the clean-up do not land in this case's
        // list.
        reset();
        std::vector<int> signalled;
        // Declared after the vector and so destroyed before it: the connection ends with the case,
        // and no later signal writes to a vector that is gone.
        QObject receiver;
        QObject::connect(levels, &AccessLevels::currentAccessLevelChanged, &receiver,
                         [&](AccessLevels::UserAccessLevel level) { signalled.push_back(level); });
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::Key:
                levels->setKeyAccessLevel(step.level);
                break;
            case Step::ClearKey:
                levels->clearKeyAccessLevel();
                break;
            case Step::Temporary:
                EXPECT_EQ(levels->setTemporaryAccessLevel(step.level), step.accepted) << step.level;
                break;
            }
        }
        EXPECT_EQ(levels->highestAccessLevel(), c.highest);
        EXPECT_EQ(levels->currentAccessLevel(), c.current);
        EXPECT_EQ(signalled, c.signalled);
    }
}

TEST_F(AccessLevelsTest, DirectSlotMayReadAndChangeTheLevels)
{
    // The signal comes after the lock is released; a slot that reads the
    // levels, or changes them again, must not deadlock.
    AccessLevels* levels = AccessLevels::instance();
    std::vector<std::pair<int, int>> seen; // (signalled, read back)
    QObject receiver;
    QObject::connect(levels, &AccessLevels::currentAccessLevelChanged, &receiver,
                     [&](AccessLevels::UserAccessLevel level) {
                         // Recorded before the nested change, which puts the outer pair {64, 64}
                         // ahead of {32, 32}.
                         seen.emplace_back(level, levels->currentAccessLevel());
                         // The nested signal carries 32, fails this test and so ends the
                         // recursion.
                         if (level == 64)
                             levels->setTemporaryAccessLevel(32);
                     },
                     Qt::DirectConnection);
    levels->setKeyAccessLevel(64);
    EXPECT_EQ(levels->currentAccessLevel(), 32);
    // The inner change is announced from inside the outer slot.
    const std::vector<std::pair<int, int>> expected = {{64, 64}, {32, 32}};
    EXPECT_EQ(seen, expected);
}

TEST_F(AccessLevelsTest, ReceiverOnAnotherThreadGetsTheLevelQueued)
{
    QThread thread;
    thread.start();
    QObject receiver;
    // The default connection type looks at the receiver's thread when the signal is emitted, so
    // the lambda is queued to that thread's event loop.
    receiver.moveToThread(&thread);
    std::promise<std::pair<int, bool>> delivered;
    QObject::connect(AccessLevels::instance(), &AccessLevels::currentAccessLevelChanged, &receiver,
                     [&](AccessLevels::UserAccessLevel level) {
                         // A promise takes one value, so a second signal while the receiver is
                         // connected would throw.
                         delivered.set_value({level, QThread::currentThread() == &thread});
                     });
    std::future<std::pair<int, bool>> result = delivered.get_future();
    AccessLevels::instance()->setKeyAccessLevel(16);
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(result.get(), std::make_pair(16, true));
    // The thread must have finished before its QThread object is destroyed at the end of the
    // scope.
    thread.quit();
    thread.wait();

    // Connections made by the signal's text find the type by that name.
    EXPECT_EQ(QMetaType::type("AccessLevels::UserAccessLevel"), qMetaTypeId<Enums::Parameter_AccessLevel>());
}

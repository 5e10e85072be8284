/*
 * Tests the requests that block the engine: a question, a notification and a file name. A second
 * thread emits the request and stays inside the emit, while the test thread waits for the bridge's
 * announcement and then answers, dismisses or reports a connection loss. The answer reaches the
 * callback on the asking thread, and a loss leaves the emit as an EngineException. Answers have to
 * come after announced(), when the request is armed. Futures are declared after Wired because a
 * future from std::async joins its thread on destruction, and that thread still uses the engine.
 */
#include "tests/gui/FakeKivoEngine.h"

#include "gui/bridge/EngineWiring.h"
#include "gui/bridge/GuiIO.h"

#include "engine/core/EngineException.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The bridge wired to the fake engine the way main wires the real one; the
// requests are emitted on a thread of their own, as the engine thread does.
struct Wired
{
    FakeKivoEngine engine;
    GuiIO io{&engine, nullptr, nullptr, nullptr};
    Wired() { EngineWiring::connectAll(&engine, &io); }
};

// Waits (bounded) until the bridge has armed the request it announced.
template <typename Spy>
bool announced(Spy& spy, int count = 1)
{
    // Up to 500 waits of 2 ms, so about one second before giving up. The count includes earlier
    // announcements: a second request on the same spy has to wait for 2.
    for (int i = 0; i < 500 && spy.count() < count; ++i)
        std::this_thread::sleep_for(2ms);
    return spy.count() >= count;
}

// The start values mean that nothing happened: -100 is no option index, so it shows that the
// callback did not run, and a failure of 0 means that no exception came.
struct QuestionOutcome
{
    int answer = -100;
    int failure = 0;
};

// Emits a question on a new thread and returns at once. The default option is captured by value
// because this call is over before the thread ends; the engine is captured by reference and must
// outlive the future.
std::future<QuestionOutcome> askOnEngineThread(FakeKivoEngine& engine, uint defaultOption = 0)
{
    return std::async(std::launch::async, [&engine, defaultOption] {
        QuestionOutcome outcome;
        // The exception can be caught here only because the bridge's slot runs directly inside the
        // emit. A queued connection would neither block this thread nor carry the exception back.
        try {
            emit engine.question("t", "m", {"a", "b", "c"}, defaultOption,
                                 [&outcome](int answer) { outcome.answer = answer; }, CommonDefs::DialogType_Query);
        } catch (const EngineException& e) {
            outcome.failure = e.code();
        }
        return outcome;
    });
}

} // namespace

TEST(GuiIORequests, AnsweredQuestionReachesSetResultOnTheAskingThreadAfterOneAnnouncement)
{
    Wired w;
    QSignalSpy shown(&w.io, &GuiIO::showQuestion);
    auto outcome = askOnEngineThread(w.engine);
    ASSERT_TRUE(announced(shown));
    // A timeout is the wanted result here: nobody has answered yet, so the emit must not have
    // returned.
    EXPECT_EQ(outcome.wait_for(20ms), std::future_status::timeout) << "the engine thread must wait for the user";
    w.io.ansQuestion(2);
    ASSERT_EQ(outcome.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(outcome.get().answer, 2);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(2).toStringList(), (QStringList{"a", "b", "c"}));
}

TEST(GuiIORequests, ConnectionLossFailsAPendingQuestionWithItsCodeAndNoAnswer)
{
    struct Case
    {
        int state;
        int code;
    };
    for (const Case c : {Case{CommonDefs::ConnectionState_NotConnected, 49}, Case{CommonDefs::ConnectionState_PoweredOff, 50}}) {
        SCOPED_TRACE(c.state);
        Wired w;
        QSignalSpy shown(&w.io, &GuiIO::showQuestion);
        auto outcome = askOnEngineThread(w.engine);
        ASSERT_TRUE(announced(shown));
        w.io.abortOnConnectionLoss(c.state);
        ASSERT_EQ(outcome.wait_for(5s), std::future_status::ready);
        // Kept in a variable because get() may be called only once on a future and two fields are
        // checked.
        const QuestionOutcome result = outcome.get();
        EXPECT_EQ(result.failure, c.code);
        EXPECT_EQ(result.answer, -100) << "setResult must not run";
    }
}

TEST(GuiIORequests, OtherStatesLeaveTheQuestionWaitingAndALaterRequestStartsClean)
{
    Wired w;
    QSignalSpy shown(&w.io, &GuiIO::showQuestion);
    // A failure while nothing waits is forgotten by the next request.
    w.io.abortOnConnectionLoss(CommonDefs::ConnectionState_NotConnected);
    auto outcome = askOnEngineThread(w.engine);
    ASSERT_TRUE(announced(shown));
    // Neither of these two states is a connection loss, so the question has to stay open and still
    // accept its answer below.
    w.io.abortOnConnectionLoss(CommonDefs::ConnectionState_LiveUpdate);
    w.io.abortOnConnectionLoss(CommonDefs::ConnectionState_BulkEdit);
    EXPECT_EQ(outcome.wait_for(30ms), std::future_status::timeout);
    w.io.ansQuestion(0);
    ASSERT_EQ(outcome.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(outcome.get().answer, 0);
}

TEST(GuiIORequests, ANotificationKeepsWaitingThroughAConnectionLossUntilAcknowledged)
{
    Wired w;
    QSignalSpy shown(&w.io, &GuiIO::showMessage);
    // Atomic because the callback sets it on the other thread while this one reads it.
    std::atomic<bool> acknowledged{false};
    auto done = std::async(std::launch::async, [&] {
        emit w.engine.notification(CommonDefs::DialogType_Info, "t", "m", [&] { acknowledged = true; });
    });
    ASSERT_TRUE(announced(shown));
    w.io.abortOnConnectionLoss(CommonDefs::ConnectionState_NotConnected);
    // Unlike a question, a notification is not failed by the loss. Only the acknowledgement lets
    // the emit return, and the callback must not have run before that.
    EXPECT_EQ(done.wait_for(30ms), std::future_status::timeout);
    EXPECT_FALSE(acknowledged);
    w.io.ackMessage();
    ASSERT_EQ(done.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(acknowledged);
}

TEST(GuiIORequests, EveryFileNameAnswerEndsTheWaitWithTheNameItGives)
{
    struct Case
    {
        const char* name;
        std::function<void(GuiIO&)> answer;
        QString expected;
    };
    // Cancelling, dismissing and confirming an empty name all end in an empty string, so the
    // callback cannot tell them apart. A chosen name arrives just as it was given, here still as a
    // file URL.
    const std::vector<Case> cases = {
        {"cancelled", [](GuiIO& io) { io.ansInput(QString(), false); }, QString()},
        {"chosen", [](GuiIO& io) { io.ansInput("file:///tmp/a.kci", true); }, "file:///tmp/a.kci"},
        {"empty but valid", [](GuiIO& io) { io.ansInput(QString(), true); }, QString()},
        {"dismissed", [](GuiIO& io) { io.dismissInput(); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wired w;
        QSignalSpy shown(&w.io, &GuiIO::showInput);
        auto name = std::async(std::launch::async, [&] {
            // Differs from every expected name, so a callback that never ran is not mistaken for
            // an empty answer.
            QString got = QStringLiteral("(not called)");
            emit w.engine.saveFileNameRequest([&got](QString n) { got = n; });
            return got;
        });
        ASSERT_TRUE(announced(shown));
        c.answer(w.io);
        ASSERT_EQ(name.wait_for(5s), std::future_status::ready);
        EXPECT_EQ(name.get(), c.expected);
    }
}

TEST(GuiIORequests, ConnectionLossFailsAPendingFileNameRequest)
{
    Wired w;
    QSignalSpy shown(&w.io, &GuiIO::showInput);
    auto failure = std::async(std::launch::async, [&] {
        try {
            // Failing the request must skip the callback altogether, not call it with an empty
            // name.
            emit w.engine.saveFileNameRequest([](QString) { ADD_FAILURE() << "setFilename must not run"; });
        } catch (const EngineException& e) {
            return e.code();
        }
        return 0;
    });
    ASSERT_TRUE(announced(shown));
    w.io.abortOnConnectionLoss(CommonDefs::ConnectionState_PoweredOff);
    ASSERT_EQ(failure.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(failure.get(), 50);
}

TEST(GuiIORequests, DismissedQuestionGetsItsDefaultOptionAndAnswerAllPendingFreesEveryWait)
{
    Wired w;
    QSignalSpy shown(&w.io, &GuiIO::showQuestion);
    auto outcome = askOnEngineThread(w.engine, 1);
    ASSERT_TRUE(announced(shown));
    // Dismissing picks the default option given with the question, here 1, and not a fixed index.
    w.io.dismissQuestion();
    ASSERT_EQ(outcome.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(outcome.get().answer, 1);

    // At exit: a question and then a notification, both still open.
    QSignalSpy messages(&w.io, &GuiIO::showMessage);
    auto question = askOnEngineThread(w.engine, 2);
    // Waits for the second announcement, since the spy already holds the one from the dismissed
    // question.
    ASSERT_TRUE(announced(shown, 2));
    w.io.answerAllPending();
    ASSERT_EQ(question.wait_for(5s), std::future_status::ready);
    // The open question is answered with its own default, 2, as if it had been dismissed.
    EXPECT_EQ(question.get().answer, 2);
    // Raised only after the first answerAllPending() call, so it blocks like any new request and
    // needs the second call to be released.
    auto notice = std::async(std::launch::async, [&] {
        emit w.engine.notification(CommonDefs::DialogType_Info, "t", "m", [] {});
    });
    ASSERT_TRUE(announced(messages));
    w.io.answerAllPending();
    EXPECT_EQ(notice.wait_for(5s), std::future_status::ready);
}

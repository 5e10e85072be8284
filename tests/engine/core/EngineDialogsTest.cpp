// Progress, the blocking requests to the user interface and the close requests.
#include "tests/engine/EngineRig.h"

#include "engine/core/EngineError.h"

#include "KivoCommon/ExitLauncher.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Builds a system whose parameter set carries state flag 1. The tests below rely on this counting
// as modified: handleConnectionModified asks about such a system, but not about one straight from
// System::create().
std::shared_ptr<Kivo::System> modifiedDocument()
{
    auto system = Kivo::System::create();
    auto set = Kivo::ParameterSet::createEmpty();
    set->setStateFlag(1);
    system->setParameterSet(set);
    return system;
}

} // namespace

// The same title and type starts once: the second Progress call for "reading" adds no log line,
// while Spinner with that title does. The task never finishes its progress itself, so the engine
// has to, and the exact log order puts that finish after the task body and before the finished
// line.
TEST(EngineProgress, OneStartPerTitleAndTypeAndOneFinishBeforeTheTaskEnds)
{
    EngineRig rig;
    rig.runTask([](KivoEngine* engine) {
        engine->startProgress(QStringLiteral("reading"), Progress);
        engine->startProgress(QStringLiteral("reading"), Progress);
        engine->startProgress(QStringLiteral("reading"), Spinner);
        engine->updateProgress(40, -2, QString());
    });
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished functor ok 0")));
    const std::vector<QString> expected = {"started 0",        "progressStart reading 0", "progressStart reading 1",
                                           "progressUpdate 40", "task done 1",             "progressFinish",
                                           "finished functor ok 0"};
    EXPECT_EQ(rig.log(), expected);
    // With no progress open, finishProgress must emit nothing, so the count stays at the one
    // finish from the first task. Waiting for "task done 2" makes sure the call has been made
    // before counting.
    rig.runTask([](KivoEngine* engine) { engine->finishProgress(); });
    ASSERT_TRUE(rig.waitFor(QStringLiteral("task done 2")));
    EXPECT_EQ(rig.count(QStringLiteral("progressFinish")), 1);
}

// The rig is left in command line mode here; the tests that want dialogs call unsetCliMode first.
// Each request then returns without a receiver: askQuestion gives its default 2, the uint result
// keeps its 9 and the file name is empty.
TEST(EngineDialogs, CommandLineModeAnswersAtOnceWithoutSignals)
{
    EngineRig rig;
    // These replies differ from the expected values on purpose. If a request did reach the
    // receiver, the answer would be 0 instead of 2 and the name chosen.kci instead of empty.
    rig.answerDialogs({{0}, QStringLiteral("chosen.kci")});
    rig.runTask([&rig](KivoEngine* engine) {
        const int answer = engine->askQuestion(QStringLiteral("t"), QStringLiteral("m"), {"a", "b", "c"}, 2,
                                               CommonDefs::DialogType_Query);
        engine->showNotification(CommonDefs::DialogType_Info, QStringLiteral("n"), QStringLiteral("m"));
        uint result = 9;
        engine->onAskQuestionRequested(QStringLiteral("t"), QStringLiteral("m"), {"a"}, 0, result, 3);
        rig.record(QStringLiteral("answers %1 %2 '%3'").arg(answer).arg(result).arg(engine->getSaveFileName()));
    });
    EXPECT_EQ(rig.count(QStringLiteral("answers 2 9 ''")), 1);
    // Compares prefixes because the logged lines go on with the title, so an exact match could
    // miss a request.
    for (const QString& line : rig.log())
        EXPECT_FALSE(line.startsWith(QLatin1String("question")) || line.startsWith(QLatin1String("notification"))
                     || line.startsWith(QLatin1String("saveFileNameRequest")))
            << line.toStdString();
}

// The same requests must return the receiver's replies whether it runs on the emitting thread or
// through its own event queue. The scripted 1 differs from the default 0, so it can only come from
// the reply. The second question must bring the result from 9 to 0, which shows that it was
// written.
TEST(EngineDialogs, BlockingRequestsWorkWithDirectAndQueuedReceivers)
{
    for (auto receiver : {EngineRig::Receiver::Direct, EngineRig::Receiver::Queued}) {
        SCOPED_TRACE(receiver == EngineRig::Receiver::Direct ? "direct" : "queued");
        EngineRig rig;
        rig.engine().unsetCliMode();
        rig.answerDialogs({{1}, QStringLiteral("chosen.kci")}, receiver);
        rig.runTask([&rig](KivoEngine* engine) {
            const int answer = engine->askQuestion(QStringLiteral("t"), QStringLiteral("m"), {"a", "b"}, 0,
                                                   CommonDefs::DialogType_Query);
            engine->showNotification(CommonDefs::DialogType_Info, QStringLiteral("n"), QStringLiteral("m"));
            uint result = 9;
            engine->onAskQuestionRequested(QStringLiteral("t2"), QStringLiteral("m"), {"a", "b"}, 0, result, 3);
            rig.record(QStringLiteral("answers %1 %2 %3").arg(answer).arg(result).arg(engine->getSaveFileName()));
        });
        EXPECT_EQ(rig.count(QStringLiteral("answers 1 0 chosen.kci")), 1);
        EXPECT_EQ(rig.count(QStringLiteral("notification n")), 1);
    }
}

// The first reply counts and later ones are ignored. The default is 0, so the expected 1 can only
// be the first reply(1), not the reply(0) right after it.
TEST(EngineDialogs, RepliesAreHarmlessWhenRepeatedLateOrNeverGiven)
{
    EngineRig rig;
    rig.engine().unsetCliMode();
    std::function<void(int)> kept;
    QObject::connect(&rig.engine(), &KivoEngine::question, &rig.engine(),
                     [&kept](QString, QString, QStringList, uint, std::function<void(int)> reply, CommonDefs::DialogType) {
                         reply(1);
                         reply(0);
                         // Keeps a copy of the reply that outlives the askQuestion call, to be
                         // used once that call has returned.
                         kept = reply;
                     },
                     Qt::DirectConnection);
    rig.runTask([&rig](KivoEngine* engine) {
        rig.record(QStringLiteral("answer %1").arg(engine->askQuestion({}, {}, {"a", "b"}, 0, CommonDefs::DialogType_Query)));
    });
    EXPECT_EQ(rig.count(QStringLiteral("answer 1")), 1);
    // No expectation follows: the point is that a third reply, with nobody waiting for it, returns
    // normally.
    kept(0); // after the asker took its answer
    kept = nullptr;

    // A receiver that drops the request: the default comes back.
    EngineRig dropping;
    dropping.engine().unsetCliMode();
    // The lambda lets its std::function go without calling it. getSaveFileName has to notice that
    // no reply can come any more and return an empty name, or the task would stay blocked.
    QObject::connect(&dropping.engine(), &KivoEngine::saveFileNameRequest, &dropping.engine(),
                     [](std::function<void(QString)>) {}, Qt::DirectConnection);
    dropping.runTask([&dropping](KivoEngine* engine) {
        dropping.record(QStringLiteral("name '%1'").arg(engine->getSaveFileName()));
    });
    EXPECT_EQ(dropping.count(QStringLiteral("name ''")), 1);
}

// A quit must release a task that is blocked in a dialog. The two questions have different
// defaults, 1 and 0, so the log tells which of them returned which value.
TEST(EngineDialogs, AReceiverThatNeverAnswersDoesNotBlockQuit)
{
    EngineRig rig;
    rig.engine().unsetCliMode();
    rig.answerDialogs({{}, {}, false});
    // Enqueued directly, so that the test thread is free to call stop while the task still sits in
    // askQuestion.
    rig.engine().enqueue(QueueItem::function([&rig](KivoEngine* engine) {
        rig.record(QStringLiteral("answer %1").arg(engine->askQuestion({}, {}, {"a", "b"}, 1, CommonDefs::DialogType_Query)));
        // Asked again after the quit: answered at once.
        rig.record(QStringLiteral("again %1").arg(engine->askQuestion({}, {}, {"a", "b"}, 0, CommonDefs::DialogType_Query)));
    }));
    // The question must be out before stop is called; otherwise the quit could come before the
    // first request and the blocked case would not be tested. The title is empty, so the prefix is
    // all there is to wait for.
    ASSERT_TRUE(rig.waitFor(QStringLiteral("question ")));
    EXPECT_TRUE(rig.stop());
    EXPECT_EQ(rig.count(QStringLiteral("answer 1")), 1);
    EXPECT_EQ(rig.count(QStringLiteral("again 0")), 1);
    rig.dropKeptReplies(); // answering now reaches nobody
}

// Answer 0 lets the modified document go and answer 1 cancels. Cancelling makes
// handleConnectionModified return false and leaves 21 as the task's error code.
TEST(EngineDialogs, ModifiedDocumentsAreAskedAboutAndCancelSetsOperationCancelled)
{
    struct Case
    {
        bool modified;
        int answer;
        bool expected;
        int code;
        int questions;
    };
    // In the first case the scripted 1 would cancel, but an unmodified document raises no
    // question, so the result is still true with code 0. The third case gives the same 1 to a
    // modified document: one question, false and 21.
    const Case cases[] = {{false, 1, true, 0, 0}, {true, 0, true, 0, 1}, {true, 1, false, 21, 1}};
    for (const Case& c : cases) {
        EngineRig rig;
        rig.engine().unsetCliMode();
        rig.answerDialogs({{c.answer}});
        auto document = c.modified ? modifiedDocument() : Kivo::System::create();
        rig.runTask([&rig, &document](KivoEngine* engine) {
            const bool ok = engine->handleConnectionModified(document);
            rig.record(QStringLiteral("handled %1 %2").arg(ok).arg(engine->taskErrorCode()));
        });
        EXPECT_EQ(rig.count(QStringLiteral("handled %1 %2").arg(c.expected).arg(c.code)), 1);
        EXPECT_EQ(rig.count(QStringLiteral("question gui.dialog.document.close_unsaved.title")), c.questions);
        // The state change is expected just for a modified document that was let go, so of the
        // three cases the second alone logs it.
        EXPECT_EQ(rig.count(QStringLiteral("connectionStateChanged")), c.expected && c.modified ? 1 : 0);
    }
}

// The title depends on which document is passed. The one set as the remote system gets the
// connection_modified title, while the unrelated documents in the test above get close_unsaved.
TEST(EngineDialogs, TheRemoteDocumentIsAskedAboutAsAModifiedConnection)
{
    EngineRig rig;
    rig.engine().unsetCliMode();
    rig.answerDialogs({{0}});
    rig.engine().setRemoteSystem(modifiedDocument());
    rig.runTask([](KivoEngine* engine) { engine->handleConnectionModified(engine->remoteSystem()); });
    EXPECT_EQ(rig.count(QStringLiteral("question gui.dialog.document.connection_modified.title")), 1);
}

// The request's bool comes back inverted as the number in the ready line: true gives "ready 0" and
// false gives "ready 1".
TEST(EngineCloseRequests, FactoryCloseReportsItsResultWithoutTaskFinished)
{
    for (bool result : {true, false}) {
        EngineRig rig;
        rig.engine().enqueue(QueueItem::make(QStringLiteral("factoryCliWantsToClose"), 0, QueueNotify::DEFAULT, result));
        ASSERT_TRUE(rig.waitFor(QStringLiteral("ready %1").arg(result ? 0 : 1)));
        // Stopping first ends the loop, so a late finished line would already be in the log when
        // it is searched.
        EXPECT_TRUE(rig.stop());
        for (const QString& line : rig.log())
            EXPECT_FALSE(line.startsWith(QLatin1String("finished"))) << line.toStdString();
    }
}

// A language change with restart goes through the same document question as a close. Cancelling
// there fails the whole task with 21, and the engine keeps running with its documents.
TEST(EngineCloseRequests, ARefusedCloseFailsTheApplicationCloseAndTheLanguageRestart)
{
    EngineRig rig;
    rig.engine().unsetCliMode();
    // "yes" to the restart, then "cancel" for the unsaved document.
    rig.answerDialogs({{0, 1}});
    rig.engine().addDocument(modifiedDocument());
    rig.engine().enqueue(QueueItem::make(QStringLiteral("setLanguage"), 0, QueueNotify::DEFAULT, QStringLiteral("de")));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished setLanguage failed 21")));
    QSettings settings;
    // The language is stored even though the restart was refused, but no kExecuteOnExitKey entry
    // may remain, as the application is not closing.
    EXPECT_EQ(settings.value(QStringLiteral("language")).toString(), QStringLiteral("de"));
    EXPECT_FALSE(settings.contains(QLatin1String(kExecuteOnExitKey)));
    EXPECT_EQ(rig.count(QStringLiteral("ready 0")), 0);
    // One document beyond the added one is held, so the size is 2 here and falls to 1, not 0, once
    // the added one closes.
    EXPECT_EQ(rig.engine().documents().size(), 2u);

    // Continue this time: the document closes and the application may close.
    rig.answerDialogs({{0}});
    rig.engine().enqueue(QueueItem::make(QStringLiteral("applicationWantsToClose"), 0, QueueNotify::DEFAULT));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished applicationWantsToClose ok 0")));
    EXPECT_EQ(rig.count(QStringLiteral("ready 0")), 1);
    EXPECT_EQ(rig.engine().documents().size(), 1u);
}

// Answer 1 declines the restart, which is no failure: the task still ends ok with code 0 after a
// single question.
TEST(EngineCloseRequests, LanguageAnsweredNoKeepsRunningAndAnEmptyNameRemovesTheSetting)
{
    // Stored beforehand so that the removal can be seen; without it the contains check would pass
    // even if setLanguage did nothing.
    QSettings().setValue(QStringLiteral("language"), QStringLiteral("fr"));
    EngineRig rig;
    rig.engine().unsetCliMode();
    rig.answerDialogs({{1}});
    rig.engine().enqueue(QueueItem::make(QStringLiteral("setLanguage"), 0, QueueNotify::DEFAULT, QString()));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished setLanguage ok 0")));
    EXPECT_FALSE(QSettings().contains(QStringLiteral("language")));
    EXPECT_EQ(rig.count(QStringLiteral("question gui.dialog.set_language.reboot.title")), 1);
}

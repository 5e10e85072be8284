/*
 * Runs StudioApplication from start to shutdown in four scenarios, on the real engine and, in the
 * longest one, against the simulated chair. The test thread clicks and polls with serveUntil while
 * the engine and the log run in threads of their own. Since results cross threads, a test waits
 * for a condition before it checks what follows from it, and attaches its spies before the action
 * that fires them. The start-up disclaimer must be answered before later engine tasks can be
 * expected. Checks on the lock, the saved settings and the finished threads come after shutdown().
 */
#include "tests/support/QueuedSignalSpy.h"
#include "tests/gui/window/WindowTestSupport.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/StudioRun.h"
#include "tests/support/TestEnvironment.h"

#include "gui/bridge/GuiIO.h"
#include "gui/startup/StudioApplication.h"

#include "engine/core/KivoEngine.h"
#include "engine/core/QueueItem.h"
#include "engine/state/GlobalState.h"
#include "simulator/ChairRadioSetup.h"
#include "simulator/SimulatedChair.h"

#include "KivoCommon/ExitLauncher.h"
#include "KivoCommon/logging/Logging.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLockFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>

namespace {

// Waits for the dialog host to show a warning with that text alone, then
// presses its button and waits for the host to close.
void acknowledgeWarning(QQuickWindow* window, QObject* lightbox, const QString& text)
{
    // Read afresh at each poll, because the item on top changes as dialogs come and go; it is null
    // while there is none, so it is tested before its message is read.
    auto top = [lightbox] { return lightbox->property("currentItem").value<QObject*>(); };
    // A failed ASSERT leaves this helper alone; the calling test carries on after it.
    ASSERT_TRUE(serveUntil([&] {
        return lightbox->property("depth").toInt() == 1 && top() && top()->property("message").toString() == text;
    })) << "shown: " << (top() ? top()->property("message").toString().toStdString() : std::string("nothing"));
    EXPECT_EQ(top()->property("type").toInt(), int(CommonDefs::DialogType_Warning));
    QTest::qWait(200);
    expectNoRawIds(window);
    QQuickItem* ok = itemWithText(window->contentItem(), qtTrId("gui.button.ack"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint());
    ASSERT_TRUE(serveUntil([&] { return !lightbox->property("visible").toBool(); }));
}

// The disclaimer's privacy policy where its words stand: a link to the
// site's privacy page, underlined, and drawn in the links colour (#057AE1)
// on the shot.
void expectPrivacyPolicyLink(QQuickWindow* window, const QImage& shot)
{
    QObject* lightbox = window->findChild<QObject*>(QStringLiteral("lightbox"));
    ASSERT_NE(lightbox, nullptr);
    QObject* dialog = lightbox->property("currentItem").value<QObject*>();
    ASSERT_NE(dialog, nullptr);
    QQuickItem* message = findVisibleItem(window->contentItem(), QStringLiteral("dialogMessage"));
    ASSERT_NE(message, nullptr);
    const QString rich = dialog->property("message").toString();
    const QString words = qtTrId("gui.disclaimer.privacy_policy");
    // Matches the tail of the opening tag, the words and the closing tag as one run, so an
    // underline elsewhere in the message does not satisfy it.
    EXPECT_TRUE(rich.contains(QStringLiteral("text-decoration:underline\">") + words + QStringLiteral("</a>")))
        << rich.toStdString();
    QString plain;
    // Character positions in the text item count shown characters, not markup, so the words are
    // searched for in the plain text and not in the rich message.
    QMetaObject::invokeMethod(message, "getText", Q_RETURN_ARG(QString, plain), Q_ARG(int, 0),
                              Q_ARG(int, message->property("length").toInt()));
    const int at = plain.lastIndexOf(words);
    ASSERT_GE(at, 0) << plain.toStdString();
    QRectF first, last;
    // Cursor positions just inside both ends of the words. With 14 characters found at 100, these
    // are 101 and 113, so both rectangles belong to the link and not to the text beside it.
    QMetaObject::invokeMethod(message, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, at + 1));
    QMetaObject::invokeMethod(message, "positionToRectangle", Q_RETURN_ARG(QRectF, last),
                              Q_ARG(int, at + words.size() - 1));
    // Pointed at, the words are the link.
    QTest::mouseMove(window, message->mapToScene(QPointF((first.x() + last.x()) / 2, first.center().y())).toPoint());
    // The result of the wait is not used: when no link is hovered within two seconds, the string
    // stays empty and the expectation below fails with it.
    serveUntil([&] { return !message->property("hoveredLink").toString().isEmpty(); }, 2000);
    const QString link = message->property("hoveredLink").toString();
    EXPECT_TRUE(link.startsWith(QStringLiteral("https://")) && link.endsWith(QStringLiteral("/privacy")))
        << link.toStdString();
    // The words' line, from their first letter to their last, underline included.
    const qreal scale = window->devicePixelRatio();
    // Item geometry is in logical pixels and the shot in device pixels. At a ratio of 2, a scene
    // point (100, 50) is pixel (200, 100). The extra 3 logical pixels take in the underline, and
    // toAlignedRect rounds outwards so that no partly covered pixel is lost.
    const QRect area = QRectF(message->mapToScene(first.topLeft()) * scale,
                              message->mapToScene(last.bottomRight() + QPointF(0, 3)) * scale)
                           .toAlignedRect();
    const QColor linkColour(0x05, 0x7A, 0xE1);
    int linkPixels = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive comparisons.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Adds 1 when the three channel differences sum to less than 24, which lets slightly
            // blended pixels count. For (13, 130, 220) the sum is 8 + 8 + 5 = 21 and it counts;
            // for white it is 250 + 133 + 30 = 413 and it does not.
            linkPixels += std::abs(c.red() - linkColour.red()) + std::abs(c.green() - linkColour.green())
                              + std::abs(c.blue() - linkColour.blue())
                          < 24;
        }
    // The threshold is one pixel for each column, about what a single unbroken underline gives: an
    // area 90 pixels wide needs 90 matches.
    EXPECT_GE(linkPixels, area.width()) << "the words and their underline in the links colour; area "
                                         << area.width() << "x" << area.height();
}

// Names of finished tasks in the order they ended. The writer runs in the thread that emits
// taskFinished and the reader in the test's thread, so both take the mutex.
struct TaskLog
{
    std::mutex mutex;
    QStringList finished;

    QStringList names()
    {
        // The copy to return is made before the lock is released, so the caller can search it
        // without holding the mutex.
        std::lock_guard<std::mutex> lock(mutex);
        return finished;
    }
};

} // namespace

// One run through a whole session: disclaimer, command line file, connect, power loss, exit. The
// steps build on each other, so a step moved or left out changes what the later ones find in the
// light box, the spies and the settings.
TEST(StudioApplication, StartsOpensTheCommandLineFileAfterTheGateAndExitsInOrder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("given on the command line.kci"));
    {
        // The inner block closes the file, and so writes it out, before the program starts and
        // opens it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("not a configuration image");
    }
    // With no saved geometry, the 1024 x 750 expected further down does not depend on what an
    // earlier run left in the settings.
    QSettings().remove(QStringLiteral("WindowGeometry"));
    QSettings().setValue(QLatin1String(kExecuteOnExitKey), QCoreApplication::applicationFilePath());

    // Filled by the exit hook during shutdown(). The hook holds a reference, so the list is
    // declared before the studio and outlives it.
    QStringList launched;
    StudioApplication::Options options;
    options.fileArgument = file;
    options.instanceLockPath = dir.filePath(QStringLiteral("instance.lock"));
    options.exitLaunch = [&launched](const QString& path) {
        launched << path;
        return true;
    };

    StudioApplication studio;
    ASSERT_TRUE(studio.start(options));
    EXPECT_GE(studio.logHandshakeMs(), 0);
    EXPECT_LT(studio.logHandshakeMs(), 1000);
    EXPECT_LT(studio.engineHandshakeMs(), 1000);

    // A second instance is kept out while this one runs.
    QLockFile second(options.instanceLockPath);
    // A timeout of 0 tries once without waiting. The same object tries again after shutdown(),
    // when it must succeed.
    EXPECT_FALSE(second.tryLock(0));

    TaskLog tasks;
    // The direct connection records the name in the emitting thread at the moment of the signal,
    // so the log keeps the engine's own order and does not wait for this thread's event loop.
    QObject::connect(studio.engine(), &KivoEngine::taskFinished, studio.engine(),
                     [&tasks](bool, QVariant, int, QString, QVariant, QString name) {
                         std::lock_guard<std::mutex> lock(tasks.mutex);
                         tasks.finished << name;
                     },
                     Qt::DirectConnection);
    // The engine's first task asks the disclaimer through the bridge; the
    // user agrees in the window.
    QQuickWindow* window = studio.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QObject* lightbox = window->findChild<QObject*>(QStringLiteral("lightbox"));
    ASSERT_NE(lightbox, nullptr);
    ASSERT_TRUE(serveUntil([&] { return lightbox->property("depth").toInt() > 0; }));
    QTest::qWait(200);
    EXPECT_TRUE(studio.io()->isQuestionPending());
    const QImage question = saveScreenshot(window, QStringLiteral("disclaimer-question"));
    // The shot is in device pixels: a 1024 x 750 window at a ratio of 2 gives 2048 x 1500.
    EXPECT_EQ(question.size(), window->size() * window->devicePixelRatio());
    EXPECT_GE(distinctColours(question), 16);
    expectNoRawIds(window);
    // Has to come before the click on agree, since it reads the dialog that is still on top and
    // the shot taken of it.
    expectPrivacyPolicyLink(window, question);
    QQuickItem* agree = itemWithText(window->contentItem(), qtTrId("gui.button.agree"));
    ASSERT_NE(agree, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      agree->mapToScene(QPointF(agree->width() / 2, agree->height() / 2)).toPoint());

    // The file given in the options is opened as a task named "open", which can finish only once
    // the question has been answered.
    ASSERT_TRUE(serveUntil([&] { return tasks.names().contains(QStringLiteral("open")); }))
        << tasks.names().join(' ').toStdString();
    // What the engine queued for itself before the gate ran first.
    EXPECT_EQ(tasks.names().indexOf(QStringLiteral("showDisclaimer")), 0) << tasks.names().join(' ').toStdString();
    EXPECT_FALSE(studio.io()->isQuestionPending());
    EXPECT_EQ(window->size(), QSize(1024, 750));
    // The file is no configuration image: the dialog host says so, over
    // the window, until the user acknowledges.
    acknowledgeWarning(window, lightbox, qtTrId("gui.status.incompatible_file"));
    QTest::qWait(200);
    const QImage shot = saveScreenshot(window, QStringLiteral("main-window"));
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(window);

    // The user's connect reaches the simulated chair through the bridge and
    // the real engine, and the chair's program is read.
    QueuedSignalSpy connected(studio.io(), &GuiIO::success);
    // Both spies are attached before the connect below, so a quick answer cannot slip by
    // unrecorded.
    QueuedSignalSpy read(studio.io(), &GuiIO::documentRead);
    const QString chair = studio.radio()->chairAddress();
    ASSERT_FALSE(chair.isEmpty());
    // This is GuiIO's own connect, taking a chair address; it is not the signal connection of
    // QObject.
    studio.io()->connect(chair);
    ASSERT_TRUE(serveUntil([&] { return tasks.names().contains(QStringLiteral("connect")); }, 60000))
        << tasks.names().join(' ').toStdString();
    // The task log is written straight from the emitting thread, so a name can be there before the
    // bridge has reported the result; the report gets a wait of its own.
    ASSERT_TRUE(serveUntil([&] { return !connected.isEmpty(); }));
    EXPECT_TRUE(connected.last().at(0).toBool()) << "error " << studio.io()->getErrorCode();
    EXPECT_TRUE(serveUntil([&] { return !read.isEmpty(); }));
    ASSERT_TRUE(serveUntil([&] { return studio.globalState()->connected(); }));
    // The views' queries answer at once from the chair's document.
    const int remote = studio.io()->remoteHandle();
    // Zero is never accepted as a document's handle here, and the queries below are all made with
    // this one.
    EXPECT_NE(remote, 0);
    EXPECT_TRUE(studio.io()->isConnectionDocument(uint(remote)));
    EXPECT_TRUE(studio.io()->getCurrentOpenHandles().contains(remote));
    EXPECT_TRUE(studio.io()->systemHasParameters(size_t(remote)));
    EXPECT_NE(studio.io()->getDocumentVersionString(size_t(remote)), QStringLiteral(" ?"));
    const QVariantList blobs = studio.io()->getblobValuesAsHex(uint(remote));
    // An ASSERT and not an EXPECT, because front() on an empty list is undefined.
    ASSERT_EQ(blobs.size(), 3);
    EXPECT_FALSE(blobs.front().toMap().value(QStringLiteral("value")).toString().isEmpty());
    // The chair's document takes the first tab of the main window.
    QObject* content = window->findChild<QObject*>(QStringLiteral("mainWindowContent"));
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(serveUntil([&] { return content->property("currentDocumentHandle").toInt() == remote; }));
    EXPECT_TRUE(content->property("tabBarShown").toBool());
    QTest::qWait(200);
    const QImage live = saveScreenshot(window, QStringLiteral("main-window-connected"));
    EXPECT_GE(distinctColours(live), 16);
    expectNoRawIds(window);

    // The chair loses its power while the engine asks the user whether to
    // clear the event log: the question ends with the power-loss code and
    // the task fails with it, without the user answering.
    connected.clear();
    // The spy was emptied just before, so the connect's success cannot be taken for the result of
    // this task.
    studio.io()->clearLog();
    // Ends on either outcome, so a task that fails without asking is reported at once by the next
    // line, with its error code, and not by a timeout.
    ASSERT_TRUE(serveUntil([&] { return studio.io()->isQuestionPending() || !connected.isEmpty(); }));
    ASSERT_TRUE(studio.io()->isQuestionPending()) << "clearLog ended without asking: " << studio.io()->getErrorCode();
    studio.radio()->chair()->setPowered(false);
    // No answer is given in this test, so the result can arrive only if the power loss ends the
    // question.
    ASSERT_TRUE(serveUntil([&] { return !connected.isEmpty(); }));
    EXPECT_FALSE(connected.last().at(0).toBool());
    EXPECT_EQ(studio.io()->getErrorCode(), 50);
    EXPECT_FALSE(studio.io()->isQuestionPending());
    EXPECT_EQ(studio.globalState()->state(), int(CommonDefs::ConnectionState_PoweredOff));
    // The unanswered question goes with its task, and the failure is shown.
    acknowledgeWarning(window, lightbox, studio.io()->getEngineErrorAsString(50));

    // Kept from before the shutdown, so that the check afterwards looks at the same thread object.
    QThread* engineThread = studio.engineThread();
    EXPECT_EQ(studio.shutdown(), 0);
    EXPECT_TRUE(second.tryLock(0)) << "the lock must be released";
    second.unlock();
    // The group was removed before the start, so these values were written by this session.
    EXPECT_EQ(QSettings().value("WindowGeometry/w").toInt(), 1024);
    EXPECT_EQ(QSettings().value("WindowGeometry/h").toInt(), 750);
    EXPECT_TRUE(studio.logStopConfirmed());
    EXPECT_TRUE(engineThread->isFinished());
    EXPECT_TRUE(studio.loggingThread()->isFinished());
    EXPECT_TRUE(studio.engineJoinedBeforeDeletion());
    // Exactly one launch, with the path stored at the top. The key is gone afterwards, so the
    // request does not carry over to the next exit.
    EXPECT_EQ(launched, QStringList{QCoreApplication::applicationFilePath()});
    EXPECT_FALSE(QSettings().contains(QLatin1String(kExecuteOnExitKey)));
}

// The log is one object for the whole process, while each start makes a new logging thread. Qt
// lets an object be moved only from the thread it lives in, so the second round depends on the
// first having handed the log back.
TEST(StudioApplication, EachStartInOneProcessTakesTheLogIntoItsOwnThreadAndBackAtItsEnd)
{
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        QTemporaryDir dir;
        StudioApplication::Options options;
        options.instanceLockPath = dir.filePath(QStringLiteral("instance.lock"));
        options.showSplash = false;
        options.exitLaunch = [](const QString&) { return true; };
        StudioApplication studio;
        ASSERT_TRUE(studio.start(options));
        Kivo::Logging* log = Kivo::Logging::instance();
        // While the program runs, the log belongs to the logging thread; after shutdown() it must
        // belong to the test's thread again.
        EXPECT_EQ(log->thread(), studio.loggingThread());
        EXPECT_GE(studio.logHandshakeMs(), 0);
        EXPECT_LT(studio.logHandshakeMs(), 1000) << "the log's start never ran in its thread";
        EXPECT_EQ(studio.shutdown(), 0);
        EXPECT_TRUE(studio.logStopConfirmed());
        EXPECT_EQ(log->thread(), QThread::currentThread());
    }
}

// The current folder differs from the file's by the time the open is waited for, so the test
// passes only if the name was tied to the starting folder during the start.
TEST(StudioApplication, ARelativeFileOnTheCommandLineIsTheOneInTheStartingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(KivoTest::buildPath(QStringLiteral("samples/sample.kci")),
                            dir.filePath(QStringLiteral("relative.kci"))));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    StudioRun run;
    StudioApplication::Options options = run.windowTestOptions();
    options.fileArgument = QStringLiteral("relative.kci");
    const bool started = run.start(options);
    // Put back before the assertion, so a failed start does not leave the process in a temporary
    // folder that is about to be removed.
    QDir::setCurrent(before);
    ASSERT_TRUE(started);
    QQuickWindow* window = run.studio().window();
    EXPECT_TRUE(serveUntil([window] { return window->property("currentHandle").toInt() != 0; }, 20000))
        << "the file is opened";
}

namespace {
// What an exit left undeleted, kept reachable to the process's end.
KivoEngine* leftEngine = nullptr;
} // namespace

// The exit waits a limited time for the engine's thread. Here a task blocks that thread well past
// the 200 ms limit, and the exit must give up, leave engine and thread alive and still return 0.
TEST(StudioApplication, AnEngineWhoseThreadOutlivesTheExitsLimitIsLeftUndeleted)
{
    QTemporaryDir dir;
    StudioApplication::Options options;
    options.instanceLockPath = dir.filePath(QStringLiteral("instance.lock"));
    options.showSplash = false;
    options.exitLaunch = [](const QString&) { return true; };
    options.engineStopLimitMs = 200;
    StudioApplication studio;
    ASSERT_TRUE(studio.start(options));
    // Answered through the bridge, without the window, so that the start-up task ends and the
    // blocking task gets its turn.
    ASSERT_TRUE(serveUntil([&] { return studio.io()->isQuestionPending(); }));
    studio.io()->ansQuestion(0);

    // A task that holds the engine's thread past both waits of the exit.
    std::promise<void> holding;
    std::promise<void> release;
    // Shared, so that the task can hold a copy of its own; a plain future cannot be copied into
    // the lambda.
    std::shared_future<void> released = release.get_future().share();
    studio.engine()->enqueue(QueueItem::function([&holding, released](KivoEngine*) {
        holding.set_value();
        released.wait();
    }), false);
    // Makes sure the task already occupies the thread. Otherwise the exit could stop the engine
    // before the task began, and nothing would be held up.
    ASSERT_EQ(holding.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // A QPointer becomes null when its object is destroyed, which is how the survival of the
    // engine is seen below.
    const QPointer<KivoEngine> engine(studio.engine());
    QThread* thread = studio.engineThread();
    leftEngine = studio.engine();

    EXPECT_EQ(studio.shutdown(), 0);
    EXPECT_FALSE(studio.engineJoinedBeforeDeletion());
    EXPECT_FALSE(engine.isNull());
    EXPECT_EQ(studio.engine(), nullptr);
    EXPECT_TRUE(thread->isRunning());
    // Released only after the checks above, which need the thread still running.
    release.set_value();
    EXPECT_TRUE(thread->wait(20000));
    EXPECT_FALSE(engine.isNull());
    // The exit left the thread behind, so the test deletes it, and only after the wait: destroying
    // a running QThread aborts the program.
    delete thread;
}

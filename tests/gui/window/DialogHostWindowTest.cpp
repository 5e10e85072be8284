/*
 * Runs the real main window over a fake engine and checks the dialogs that its light box stacks. A
 * shared fixture wires engine and bridge, loads the QML and keeps pointers into it. The tests emit
 * signals on the bridge or the engine, wait for the stack's depth to change, then look at item
 * properties or grabbed pixels and click buttons in the top dialog. Dialogs appear and go while
 * events are served, so most steps wait for a condition before the next one relies on it.
 */
#include "tests/gui/FakeKivoEngine.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/WindowTestSupport.h"
#include "tests/gui/window/WindowGlobalState.h"
#include "tests/support/LogCapture.h"

#include "gui/bridge/EngineWiring.h"
#include "gui/bridge/GuiIO.h"
#include "gui/platform/WindowCloseGuard.h"
#include "gui/registration/QmlRegistration.h"

#include "engine/core/UILock.h"

#include "KivoCommon/qdx/Translators.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <atomic>
#include <thread>

// QtTest's QTRY_ macros report to QtTest, not to GoogleTest: a wait that
// times out must fail the test.
#define ASSERT_EVENTUALLY(condition) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << #condition
// Waits as long as the macro above but lets the test go on after a failure, so it suits checks
// that no later line depends on. Events are processed during the wait, which lets animations and
// queued signals advance.
#define EXPECT_EVENTUALLY(condition) EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << #condition

namespace {

// The program's main window over the fake engine, as start-up builds it.
struct MainWindow
{
    // The wiring and the context properties come before load(), because the bindings in main.qml
    // are evaluated while it loads. GoogleTest's ASSERT macros can't be used in a constructor, so
    // the outcome is left in the fields for each test to assert.
    MainWindow()
    {
        installTranslators();
        QmlRegistration::registerAll();
        EngineWiring::connectAll(&engine, &io);
        qml.rootContext()->setContextProperty(QStringLiteral("io"), &io);
        qml.rootContext()->setContextProperty(QStringLiteral("globalState"), &state);
        qml.load(QUrl(QStringLiteral("qrc:///gui/main.qml")));
        window = qml.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(qml.rootObjects().first());
        // When loading fails, window and lightbox stay null and exposed stays false.
        if (!window)
            return;
        io.setWindow(window);
        window->show();
        exposed = QTest::qWaitForWindowExposed(window);
        lightbox = window->findChild<QObject*>(QStringLiteral("lightbox"));
    }
    ~MainWindow() { removeTranslators(); }

    // This and top() go through lightbox without a check, so call them only once the window has
    // loaded.
    int depth() const { return lightbox->property("depth").toInt(); }
    QQuickItem* top() const { return lightbox->property("currentItem").value<QQuickItem*>(); }
    QQuickItem* inTop(const char* name) const { return find(top(), QLatin1String(name)); }
    // By the item tree: what Repeaters and Loaders make is not a QObject child.
    static QQuickItem* find(QQuickItem* item, QLatin1String name) { return findItem(item, name); }
    void settle() { QTest::qWait(300); }

    // The order of the fields matters: io takes the engine's address, and qml comes last of the
    // objects so that it is destroyed first, while the bridge and the state its bindings read
    // still exist.
    FakeKivoEngine engine;
    GuiIO io{&engine, nullptr, nullptr, nullptr};
    WindowGlobalState state;
    QQmlApplicationEngine qml;
    // The window and the light box belong to the QML engine; these pointers don't own them.
    QQuickWindow* window = nullptr;
    QObject* lightbox = nullptr;
    bool exposed = false;
};

// Whether the image has a horizontal run of that colour, rows high and at
// least width long.
bool hasBand(const QImage& image, QColor colour, int rows, int width)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int matchingRows = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        int run = 0;
        int best = 0;
        for (int x = 0; x < rgb.width(); ++x) {
            // The colour must match exactly, so a single blended pixel ends the run. The longest
            // run in the row is what counts.
            run = QColor(rgb.pixel(x, y)) == colour ? run + 1 : 0;
            best = std::max(best, run);
        }
        // Only adjacent rows add up. With rows 4 and width 300, three good rows followed by one
        // whose best run is 299 start again from 0. The runs need not begin at the same x.
        matchingRows = best >= width ? matchingRows + 1 : 0;
        if (matchingRows >= rows)
            return true;
    }
    return false;
}

} // namespace

TEST(DialogHostWindow, WarningOverTheDimmedWindowWithEscapedOutsideText)
{
    MainWindow main;
    ASSERT_TRUE(main.window);
    ASSERT_TRUE(main.exposed);
    ASSERT_TRUE(main.lightbox);
    main.settle();
    // Taken before the dialog opens, to compare the same spot with and without the dimming.
    const QImage before = main.window->grabWindow();

    emit main.io.showMessage(CommonDefs::DialogType_Warning, QStringLiteral("Error"),
                             QStringLiteral("Could not save /tmp/<b>Chair A</b>.kci.\nSee https://example.org/help"));
    ASSERT_EVENTUALLY(main.depth() == 1);
    main.settle();
    EXPECT_TRUE(main.io.closeGuard()->isCloseDisabled()) << "closing is refused while a dialog shows";
    QQuickItem* message = main.inTop("dialogMessage");
    ASSERT_TRUE(message);
    // The file name's tags must reach the text item escaped, so that they show as characters and
    // don't turn the name bold.
    EXPECT_TRUE(message->property("text").toString().contains(QStringLiteral("&lt;b&gt;Chair A&lt;/b&gt;")));

    const QImage shot = saveScreenshot(main.window, QStringLiteral("dialog-warning"));
    EXPECT_EQ(shot.size(), main.window->size() * main.window->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    // The two checks together fix the thickness: four adjacent rows are found and five are not.
    EXPECT_TRUE(hasBand(shot, QColor(0xE7, 0x20, 0x20), 4, 300)) << "the warning line, 4 px";
    EXPECT_FALSE(hasBand(shot, QColor(0xE7, 0x20, 0x20), 5, 300));
    // The connection pane was white; under the light box it is grey and dark.
    const QPoint pane(100, 120);
    const QColor under(shot.pixel(pane * main.window->devicePixelRatio()));
    const QColor paneBefore(before.pixel(pane * main.window->devicePixelRatio()));
    // value() is the largest of the three channels, from 0 to 255. The pane has to be bright
    // beforehand, or a dark pixel under the light box would prove nothing.
    EXPECT_GT(paneBefore.value(), 200);
    // Red and blue nearly equal mean grey, with a little room for rounding.
    EXPECT_LT(std::abs(under.red() - under.blue()), 6);
    EXPECT_LT(under.value(), 80);

    QQuickItem* ok = main.inTop("dialogButton0");
    ASSERT_TRUE(ok);
    // The click takes window coordinates, so the button's centre is mapped from its own
    // coordinates to the scene first.
    QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier,
                      ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint());
    ASSERT_EVENTUALLY(main.depth() == 0);
    EXPECT_EVENTUALLY(!main.io.closeGuard()->isCloseDisabled());
    EXPECT_EQ(uiLockOwner(), QString());
}

TEST(DialogHostWindow, ProgressFromTheBridgeShowsBarsAndTheBusyWave)
{
    MainWindow main;
    ASSERT_TRUE(main.exposed);
    emit main.io.setupPB_qml(TaskType_Manual, QStringLiteral("Writing the program"), Progress);
    ASSERT_EVENTUALLY(main.depth() == 1);
    EXPECT_EQ(main.top()->property("_task_type").toInt(), int(TaskType_Manual));
    EXPECT_EQ(main.top()->property("progress").toDouble(), 0.0);
    // The first number is a percentage, so 40 becomes a progress of 0.4. The -1 for the second
    // still brings up the sub bar, which then shows the busy wave instead of a share.
    emit main.io.updatePB_qml(40, -1, QString());
    ASSERT_EVENTUALLY(main.top()->property("progress").toDouble() == 0.4);
    EXPECT_TRUE(main.top()->property("showsubprogress").toBool());
    QQuickItem* mainBar = main.inTop("mainBar");
    ASSERT_TRUE(mainBar);
    // For the width checked below, a frame 306 wide and a fill 20 high give 0.4 * (306 - 6 - 20) +
    // 20 = 132. At progress 0 the fill would be as wide as it is high.
    QQuickItem* frame = MainWindow::find(mainBar, QLatin1String("barFrame"));
    QQuickItem* fill = MainWindow::find(mainBar, QLatin1String("barFill"));
    ASSERT_TRUE(frame && fill);
    // The bar grows (animated) to 0.4 of the frame less the margins and its round ends.
    EXPECT_EVENTUALLY(qAbs(fill->width() - (0.4 * (frame->width() - 6 - fill->height()) + fill->height())) < 0.5);
    EXPECT_TRUE(MainWindow::find(main.inTop("subBar"), QLatin1String("busySprite"))->isVisible());
    main.settle();
    const QImage shot = saveScreenshot(main.window, QStringLiteral("dialog-progress"));
    EXPECT_GE(distinctColours(shot), 16);
    EXPECT_TRUE(hasBand(shot, QColor(0x92, 0xAA, 0xE9), 6, 60)) << "the bar's fill";

    // A second task of another type stacks on the first, so the two calls of success() that follow
    // can show which item each one removes.
    emit main.io.setupPB_qml(TaskType_Auto, QStringLiteral("Checking"), Spinner);
    ASSERT_EVENTUALLY(main.depth() == 2);
    EXPECT_LT(main.top()->property("progress").toDouble(), 0.0) << "a spinner is the busy wave";
    emit main.io.success(true);
    ASSERT_EVENTUALLY(main.depth() == 1) << "an automatic task pops only its own items";
    EXPECT_EQ(main.top()->property("_task_type").toInt(), int(TaskType_Manual));
    emit main.io.success(true);
    ASSERT_EVENTUALLY(main.depth() == 0);
}

TEST(DialogHostWindow, QuestionOverProgressAnswersTheEngine)
{
    MainWindow main;
    ASSERT_TRUE(main.exposed);
    // Starts at -1, which is no button's index, so a question left unanswered can't pass for an
    // answer.
    std::atomic<int> answer{-1};
    emit main.engine.progressStart(QStringLiteral("Reading"), Progress);
    // The engine waits in the bridge: ask from another thread, which a
    // failed check must not leave waiting.
    struct Joined
    {
        GuiIO& io;
        std::thread thread;
        // A failed ASSERT returns early, and destroying a thread that is still joinable ends the
        // whole process. The pending question is answered first, because joining while the engine
        // side still waits would never return. On the normal path the thread is already joined and
        // nothing happens here.
        ~Joined()
        {
            if (thread.joinable()) {
                io.answerAllPending();
                thread.join();
            }
        }
    } engineThread{main.io, std::thread([&] {
        // The call stays blocked on this thread until a button is chosen, so the test's own thread
        // must keep serving events to show the dialog.
        emit main.engine.question(QStringLiteral("Chair <i>B</i>"), QStringLiteral("Overwrite the changes?"),
                                  {QStringLiteral("Overwrite"), QStringLiteral("Keep"), QStringLiteral("Cancel")}, 0,
                                  [&answer](int a) { answer = a; }, CommonDefs::DialogType_Query);
    })};
    ASSERT_EVENTUALLY(main.depth() == 2);
    main.settle();
    const QImage shot = saveScreenshot(main.window, QStringLiteral("dialog-question"));
    EXPECT_GE(distinctColours(shot), 16);
    // Buttons are numbered in the order of the list above, so this is "Keep" and the answer must
    // be 1.
    QQuickItem* keep = main.inTop("dialogButton1");
    ASSERT_TRUE(keep);
    QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier,
                      keep->mapToScene(QPointF(keep->width() / 2, keep->height() / 2)).toPoint());
    // join() serves no events, so the click itself must have released the waiting thread.
    engineThread.thread.join();
    EXPECT_EQ(answer.load(), 1);
    ASSERT_EVENTUALLY(main.depth() == 1);
    // The answer removed the question alone; the progress below it stays until the task ends.
    emit main.engine.taskFinished(true, QVariant(), 0, QString(), QVariant(), QStringLiteral("read"));
    ASSERT_EVENTUALLY(main.depth() == 0);
}

TEST(DialogHostWindow, AHandOverDuringADialogIsDroppedAndTheWindowStillComesForward)
{
    // The refusal is looked for in the log, so debug output is switched on for the categories; the
    // last line of the test clears these rules again.
    QLoggingCategory::setFilterRules(QStringLiteral("log.main.debug=true\nlog.engine.debug=true"));
    QTemporaryDir dir;
    // The space and the umlaut make the path depend on being passed and read back as UTF-8.
    const QString file = QDir(dir.path()).absoluteFilePath(QStringLiteral("Stuhl ö.kci"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    MainWindow main;
    ASSERT_TRUE(main.exposed);
    // Another window takes the focus first, or the main window would already be active and its
    // coming forward could not be seen.
    QQuickWindow other;
    other.resize(200, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    QVariant shown;
    // Called directly on the light box in the same thread, so the dialog is on the stack when the
    // call returns and the depth needs no wait. Functions written in QML take and return QVariant.
    QMetaObject::invokeMethod(main.lightbox, "showMessage", Q_RETURN_ARG(QVariant, shown),
                              Q_ARG(QVariant, int(CommonDefs::DialogType_Info)),
                              Q_ARG(QVariant, QStringLiteral("Note")),
                              Q_ARG(QVariant, QStringLiteral("Title")), Q_ARG(QVariant, 0));
    ASSERT_EQ(main.depth(), 1);
    {
        // Scoped so that only what the hand-over logs is counted.
        LogCapture log("log.main");
        main.io.handleOpenFileRequest(file.toUtf8());
        EXPECT_TRUE(main.engine.takeItems().empty());
        EXPECT_EQ(log.count(QStringLiteral("failed to get uilock showMessage Title")), 1) << log.joined().toStdString();
    }
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.window)) << "raised and activated anyway";

    QQuickItem* ok = main.inTop("dialogButton0");
    ASSERT_TRUE(ok);
    QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier,
                      ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint());
    ASSERT_EVENTUALLY(main.depth() == 0);
    // The same request goes through once the dialog has closed. Exactly one item shows that the
    // earlier one was dropped and not kept for later, which would make two.
    main.io.handleOpenFileRequest(file.toUtf8());
    const auto items = main.engine.takeItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().name(), QStringLiteral("openWithLock"));
    QLoggingCategory::setFilterRules(QString());
}


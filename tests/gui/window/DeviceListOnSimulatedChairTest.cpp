// The connection pane on the real engine with the simulated chair over the
// simulated radio: the device list shows the chair, a double click on its
// row connects and reads it, and the home page of the read chair shows its
// names and figures; each view with its picture.
#include "tests/support/QueuedSignalSpy.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "gui/bridge/GuiIO.h"

#include "engine/core/KivoEngine.h"
#include "engine/state/GlobalState.h"
#include "simulator/ChairRadioSetup.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The home page as the document window hosts it, over a light box.
const char* const HomeHarness = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import KivoQmlTypes 1.0
import "qrc:/gui/dialogs"
import "qrc:/gui/home"
Window {
    width: 1200
    height: 800
    visible: true
    property alias page: page
    ParameterModelController {
        id: controller
        handle: chairHandle
        kivoEngine: kivoEngineInstance
    }
    HomePage {
        id: page
        anchors.fill: parent
        documentHandle: chairHandle
        documentType: document_type.connection
        parameterController: controller
    }
    LightBox { id: lightbox; anchors.fill: parent; signalObject: io; windowToDimm: page }
}
)";

// Finds the visible row of an address, ignoring upper and lower case, or returns null. The list
// owns the row and may destroy it when its contents change, so callers look it up again after such
// a change instead of keeping the pointer.
QQuickItem* rowOfAddress(QQuickItem* list, const QString& address)
{
    QQuickItem* content = list->property("contentItem").value<QQuickItem*>();
    if (!content)
        return nullptr;
    // The content item can have children that are not device rows. They have no deviceAddress, so
    // the property reads as an empty string and does not match a real address.
    for (QQuickItem* child : content->childItems()) {
        if (child->isVisible() && child->property("deviceAddress").toString().compare(address, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

} // namespace

// Goes from the list through the filter and the connection to the home page and its summary in one
// run, because each stage needs the state the one before it left: the row to click, then the
// handle of the document read.
TEST(DeviceListOnSimulatedChair, TheListShowsTheChairAndADoubleClickConnectsToTheHomePage)
{
    StudioRun run;
    StudioApplication::Options options = run.windowTestOptions();
    ASSERT_TRUE(run.start(options));
    StudioApplication& studio = run.studio();
    QQuickWindow* main = studio.window();
    const QString address = studio.radio()->chairAddress();

    QQuickItem* list = findItem(main->contentItem(), QStringLiteral("deviceList"));
    ASSERT_NE(list, nullptr) << "the device face shows: a radio and the Bluetooth service are there";
    QQuickItem* row = nullptr;
    // The assignment inside the condition repeats the lookup until the simulated chair has been
    // found, for up to 20 seconds, and leaves the row in the variable for the checks that follow.
    ASSERT_TRUE(serveUntil([&] { return (row = rowOfAddress(list, address)) != nullptr; }, 20000));
    EXPECT_FALSE(row->property("deviceName").toString().isEmpty());
    QTest::qWait(300);
    const QImage pane = saveScreenshot(main, QStringLiteral("device-list"));
    EXPECT_EQ(pane.size(), main->size() * main->devicePixelRatio());
    EXPECT_GE(distinctColours(pane), 16);
    expectNoRawIds(main);

    // Typing in the filter box keeps only matching names, 500 ms later.
    QQuickItem* filter = findItem(findItem(main->contentItem(), QStringLiteral("devicesFilterBox")),
                                  QStringLiteral("filterField"));
    ASSERT_NE(filter, nullptr);
    // The count is remembered rather than fixed, so clearing the filter is compared with what the
    // list really held.
    const int keys = list->property("count").toInt();
    filter->setProperty("text", QStringLiteral("no such chair"));
    EXPECT_TRUE(serveUntil([&] { return list->property("count").toInt() == 0; }, 3000));
    filter->setProperty("text", QString());
    ASSERT_TRUE(serveUntil([&] { return list->property("count").toInt() == keys; }, 3000));
    // The rows were made again: the old ones go on a later turn.
    QTest::qWait(300);
    // The pointer from the first lookup may belong to a row that no longer exists. Looking before
    // the wait above could also return an old row that is about to go.
    ASSERT_TRUE(serveUntil([&] { return (row = rowOfAddress(list, address)) != nullptr; }, 5000));

    // The spy is set up before the double click, so a document read quickly cannot be missed.
    QueuedSignalSpy read(studio.io(), &GuiIO::documentRead);
    // The click needs window coordinates. A row 300 by 40 whose corner lies at (10, 100) in the
    // scene has its centre at (150, 20) in its own coordinates and is clicked at (160, 120).
    const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::mouseDClick(main, Qt::LeftButton, Qt::NoModifier, centre);
    // Both conditions are needed, since the read document and the connected state are reported
    // separately and the home page below relies on both.
    ASSERT_TRUE(serveUntil([&] { return !read.isEmpty() && studio.globalState()->connected(); }, 60000));
    const int handle = studio.io()->remoteHandle();
    ASSERT_NE(handle, 0);
    // The connection closes its action; nothing else is left in the light box.
    EXPECT_TRUE(serveUntil([&] { return !run.lightbox()->property("visible").toBool(); }, 10000));

    // Engine, component and root are declared in this order so that they are destroyed in reverse:
    // the QML objects go first and the engine they depend on last.
    QQmlEngine engine;
    QQmlContext* context = engine.rootContext();
    // These names are the ones the harness and the pages in it refer to. They are set before
    // create(), because bindings are first evaluated while the objects are being made.
    context->setContextProperty(QStringLiteral("io"), studio.io());
    context->setContextProperty(QStringLiteral("globalState"), studio.globalState());
    context->setContextProperty(QStringLiteral("kivoEngineInstance"), studio.engine());
    context->setContextProperty(QStringLiteral("chairHandle"), handle);
    QQmlComponent component(&engine);
    component.setData(HomeHarness, QUrl(QStringLiteral("qrc:/home-harness.qml")));
    std::unique_ptr<QObject> root(component.create());
    // QML that does not compile gives a null root; the component's error string then says which
    // line is at fault.
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QObject* page = window->property("page").value<QObject*>();
    QObject* data = page->property("homeScreenData").value<QObject*>();
    ASSERT_NE(data, nullptr);
    // The summary model may arrive after the page has been built, so it is awaited instead of read
    // once.
    EXPECT_TRUE(serveUntil([&] { return data->property("configSummaryModel").value<QObject*>() != nullptr; }, 5000));
    EXPECT_FALSE(data->property("name").toString().isEmpty());
    QQuickItem* programName = findItem(window->contentItem(), QStringLiteral("homeProgramName"));
    ASSERT_NE(programName, nullptr);
    EXPECT_TRUE(serveUntil([&] { return !programName->property("text").toString().isEmpty(); }, 10000));
    QTest::qWait(400);
    const QImage home = saveScreenshot(window, QStringLiteral("home-page-chair"));
    EXPECT_EQ(home.size(), window->size() * window->devicePixelRatio());
    EXPECT_GE(distinctColours(home), 16);
    expectNoRawIds(window);

    // The system summary of the read chair, with the upgrade offered.
    QObject* lightbox = window->findChild<QObject*>(QStringLiteral("lightbox"));
    ASSERT_NE(lightbox, nullptr);
    clickItem(window, findItem(window->contentItem(), QStringLiteral("homeSystemSummaryButton")));
    QQuickItem* summary = nullptr;
    // The light box has no current item until the click has been handled and the dialog made, so a
    // null has to be waited out before the properties are read.
    ASSERT_TRUE(serveUntil([&] {
        summary = lightbox->property("currentItem").value<QQuickItem*>();
        return summary != nullptr;
    }, 5000));
    EXPECT_EQ(summary->objectName(), QStringLiteral("systemSummaryDialog"));
    // The same handle shows that the summary describes the chair just read and not some other open
    // document.
    EXPECT_EQ(summary->property("sysHandle").toInt(), handle);
    EXPECT_TRUE(summary->property("allowFUG").toBool());
    QMetaObject::invokeMethod(lightbox, "clear");
}

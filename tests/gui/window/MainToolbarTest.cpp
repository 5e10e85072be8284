// The main toolbar in a real window, inside a stand-in for the document
// window around it: the state area for each connection state and chair
// family, the read, write and unlock buttons, the chair configuration
// buttons by access level and width, and save and close.
#include "tests/gui/FakeKivoEngine.h"
#include "tests/gui/window/MainWindowHarness.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/WindowGlobalState.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "gui/bridge/GuiIO.h"
#include "gui/registration/QmlRegistration.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/qdx/Translators.h"
#include "KivoCommon/system/System.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQuickView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What the toolbar reads of the document window around it; the light box
// runs its actions at once.
const char* const DocumentStandIn = R"(
import QtQuick 2.15
import "qrc:/gui/docwindow"
Item {
    id: documentWindow
    width: 1024
    height: 50
    readonly property var document_type: ({invalid: 0, connection: 1, file: 2})
    property int documentHandle: 0
    property int documentType: document_type.file
    property var systemProxy: null
    property var parameterController: null
    property bool supportsChairConfigV1: true
    property int subMenuWidth: 200
    property QtObject lightbox: QtObject {
        property var shown: []
        function action(f) { f() }
        function showItem(name, properties) { shown = shown.concat([name]); return null }
    }
    MainToolbar { objectName: "toolbar"; anchors.fill: parent }
}
)";

// Each test gets a fresh engine with two systems, one without a path for the chair and one with a
// path for the file, and one toolbar that show() moves between them. A test then finds a button
// with shown(), presses it with click() and reads with tasks() what the toolbar asked of the
// engine.
class MainToolbar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The translators go in before the QML is loaded, since its texts are looked up by id and
        // the tests compare them with qtTrId.
        installTranslators();
        QmlRegistration::registerAll();
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("ToolbarInDocument.qml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DocumentStandIn);
        file.close();
        // The handles kept here are what show() takes; it tells chair from file by comparing with
        // this one.
        chair = engine.addSystem(QString());
        document = engine.addSystem(QStringLiteral("/configs/workshop chair.kci"));
        view = std::make_unique<QQuickView>();
        // The context properties must be there before setSource: bindings run while the page loads
        // and would find the names undefined.
        view->rootContext()->setContextProperty(QStringLiteral("io"), &io);
        view->rootContext()->setContextProperty(QStringLiteral("globalState"), &state);
        // The root item follows the view's size, which is how a later view->resize() reaches the
        // toolbar's width.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1024, 50);
        view->setSource(QUrl::fromLocalFile(file.fileName()));
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        toolbar = MainWindowHarness::item(view->rootObject(), QStringLiteral("toolbar"));
        ASSERT_NE(toolbar, nullptr);
    }
    void TearDown() override
    {
        // The view goes first, while the translators, the bridge and the state that its bindings
        // read are still there.
        view.reset();
        removeTranslators();
    }

    // The document the toolbar belongs to: the chair's or the file's.
    void show(uint handle, CommonDefs::SystemKind kind, int state)
    {
        // The kind is set before the root's properties change, so bindings set off by those
        // changes already read the new kind.
        engine.getSystem(handle)->setSystemKind(kind);
        QObject* root = view->rootObject();
        root->setProperty("documentHandle", handle);
        root->setProperty("documentType", handle == chair ? 1 : 2);
        root->setProperty("systemProxy", QVariant::fromValue(io.getSystemProxy(handle)));
        // The parameter hides the member of the same name, hence the explicit this.
        this->state.setState(state);
        // Runs the event loop for a moment, so that queued updates have arrived when the caller
        // looks at the items.
        QTest::qWait(30);
    }
    // Gives null both for a name that is not found and for an item that is hidden, itself or
    // through a parent, so a test checks for either with one comparison.
    QQuickItem* shown(const char* name) const
    {
        QQuickItem* found = MainWindowHarness::item(toolbar, QLatin1String(name));
        return found && found->isVisible() ? found : nullptr;
    }
    // Empties the engine's queue and returns the task names in order. The first argument of each
    // task goes to the member arguments at the same index, replacing those of the call before. A
    // call whose result is ignored just discards what was queued so far.
    QStringList tasks()
    {
        QStringList names;
        arguments.clear();
        for (const QueueItem& queued : engine.takeItems()) {
            names << queued.name();
            const auto& first = queued.arguments().front();
            // A slot without a type name becomes an invalid QVariant instead of being skipped,
            // which keeps arguments in step with the names.
            arguments << (first.typeName ? QVariant(QMetaType::type(first.typeName), first.data) : QVariant());
        }
        return names;
    }
    // Presses the middle of the item through the window, so the event takes the usual path by
    // position and a disabled button does not react. On null the assertion leaves only this
    // helper, and the test goes on as failed.
    void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    QTemporaryDir dir;
    FakeKivoEngine engine;
    // Takes the engine's address, so it has to stay declared after the engine.
    GuiIO io{&engine, nullptr, nullptr, nullptr};
    WindowGlobalState state;
    std::unique_ptr<QQuickView> view;
    QQuickItem* toolbar = nullptr;
    uint chair = 0;
    uint document = 0;
    // Filled by tasks(), one entry per task name it returned.
    QVariantList arguments;
};

} // namespace

TEST_F(MainToolbar, EachStateAndChairFamilyShowsItsAreaAndIcon)
{
    // One row is a document, a chair family and a connection state, with the single area and the
    // icon expected for them.
    struct Case
    {
        bool onChair;
        CommonDefs::SystemKind kind;
        int state;
        const char* area; // nullptr: none
        const char* icon;
        const char* screenshot;
    };
    // The icon and the area do not always go together. A Zephra chair keeps the "bulkedit" icon
    // even in live update, where its area is notConnectedArea, and powered off it gets
    // bulkEditArea. The file stays in bulk edit even when the state says live update.
    const Case cases[] = {
        {true, CommonDefs::ZephraSystem, CommonDefs::ConnectionState_PoweredOff, "bulkEditArea", "bulkedit", nullptr},
        {true, CommonDefs::ZephraSystem, CommonDefs::ConnectionState_LiveUpdate, "notConnectedArea", "bulkedit",
         nullptr},
        {false, CommonDefs::KivoSystem, CommonDefs::ConnectionState_BulkEdit, "bulkEditArea", "bulkedit",
         "toolbar-bulkedit"},
        {false, CommonDefs::KivoSystem, CommonDefs::ConnectionState_LiveUpdate, "bulkEditArea", "bulkedit", nullptr},
        {true, CommonDefs::KivoSystem, CommonDefs::ConnectionState_LiveUpdate, "liveEditArea", "liveedit",
         "toolbar-liveedit"},
        {true, CommonDefs::KivoSystem, CommonDefs::ConnectionState_PoweredOff, "poweredOffArea", "poweredoff",
         "toolbar-poweredoff"},
        {true, CommonDefs::KivoSystem, CommonDefs::ConnectionState_NotConnected, "notConnectedArea", "notconnected",
         "toolbar-notconnected"},
        {true, CommonDefs::KivoSystem, CommonDefs::ConnectionState_Reconnecting, nullptr, "searching", nullptr},
    };
    const char* areas[] = {"bulkEditArea", "liveEditArea", "notConnectedArea", "poweredOffArea"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chair " << c.onChair << " kind " << c.kind << " state " << c.state);
        show(c.onChair ? chair : document, c.kind, c.state);
        // At most one area may show, so all four are checked in each row. For a row without an
        // area the right side is false for every name, as with Reconnecting, where only the icon
        // tells the state. The QByteArray makes this a comparison of text and not of pointers.
        for (const char* area : areas)
            EXPECT_EQ(shown(area) != nullptr, c.area && QByteArray(area) == c.area) << area;
        EXPECT_EQ(toolbar->property("iconName").toString().toStdString(), c.icon);
        if (c.screenshot) {
            QTest::qWait(200);
            const QImage shot = saveScreenshot(view.get(), QLatin1String(c.screenshot));
            // The image is in device pixels: 1024 by 50 at a ratio of 2 gives 2048 by 100.
            EXPECT_EQ(shot.size(), view->size() * view->devicePixelRatio());
            EXPECT_GE(distinctColours(shot), 16);
            expectNoRawIds(view.get());
        }
    }
}

TEST_F(MainToolbar, BulkEditReadsAndWritesOnlyWithParametersAndUnlockLeavesLiveEdit)
{
    show(document, CommonDefs::KivoSystem, CommonDefs::ConnectionState_BulkEdit);
    // Discards what was queued so far, so the checks below see only what the clicks cause.
    tasks();
    QQuickItem* write = shown("writeButton");
    ASSERT_NE(write, nullptr);
    EXPECT_FALSE(write->isEnabled()) << "the file has no parameters";
    // The click goes to the disabled button on purpose: its look alone would not prove that no
    // task is sent.
    click(write);
    EXPECT_TRUE(tasks().isEmpty());
    click(shown("readButton"));
    EXPECT_EQ(tasks(), QStringList{QStringLiteral("read")});
    // The task carries the handle of the document shown, here the file's and not the chair's.
    EXPECT_EQ(arguments.value(0).toULongLong(), document);

    show(chair, CommonDefs::KivoSystem, CommonDefs::ConnectionState_LiveUpdate);
    // Unlocking is the live update task with false as its first argument.
    click(shown("unlockButton"));
    EXPECT_EQ(tasks(), QStringList{QStringLiteral("setLiveUpdate")});
    EXPECT_EQ(arguments.value(0), QVariant(false));
}

TEST_F(MainToolbar, RestoreAndManageNeedDealerAnEditAreaAndShrinkToIconsWhenNarrow)
{
    struct Case
    {
        int level;
        int state;
        bool shown;
    };
    // At bulk edit level 8 hides the buttons and 16 shows them, so the limit lies above 8 and not
    // above 16. The rows at level 16 then vary the state alone: bulk edit and live update show the
    // buttons, not connected and powered off hide them.
    const Case cases[] = {
        {0, CommonDefs::ConnectionState_BulkEdit, false},   {8, CommonDefs::ConnectionState_BulkEdit, false},
        {16, CommonDefs::ConnectionState_BulkEdit, true},   {32, CommonDefs::ConnectionState_BulkEdit, true},
        {16, CommonDefs::ConnectionState_LiveUpdate, true}, {16, CommonDefs::ConnectionState_NotConnected, false},
        {16, CommonDefs::ConnectionState_PoweredOff, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " state " << c.state);
        // Current and highest level are set alike, so a row does not depend on which of the two
        // the toolbar reads.
        state.setLevels(c.level, c.level);
        show(chair, CommonDefs::KivoSystem, c.state);
        EXPECT_EQ(shown("restoreButton") != nullptr, c.shown);
        EXPECT_EQ(shown("manageButton") != nullptr, c.shown);
    }
    state.setLevels(16, 16);
    show(chair, CommonDefs::KivoSystem, CommonDefs::ConnectionState_BulkEdit);
    view->rootObject()->setProperty("file", true);
    // Level and state still allow the button here, so its absence comes from this flag alone.
    toolbar->setProperty("file", true);
    EXPECT_EQ(shown("restoreButton"), nullptr) << "never for a file";
    toolbar->setProperty("file", false);

    QQuickItem* restore = shown("restoreButton");
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(restore->property("text").toString(), qtTrId("gui.button.restore"));
    QObject* loader = toolbar->property("subMenuContextToolbarLoader").value<QObject*>();
    ASSERT_NE(loader, nullptr);
    // With this loader active, 800 pixels leave only icons and 900 bring the text back, so the
    // switch lies between the two widths.
    loader->setProperty("active", true);
    view->resize(800, 50);
    // The resize reaches the toolbar when the window system has done it.
    EXPECT_TRUE(serveUntil([&] { return restore->property("text").toString().isEmpty(); }, 5000)) << "icons only";
    // The text that no longer fits on the button is still found in its description.
    EXPECT_EQ(restore->property("description").toString(), qtTrId("gui.button.restore"));
    const QImage shot = saveScreenshot(view.get(), QStringLiteral("toolbar-narrow"));
    EXPECT_GE(distinctColours(shot), 16);
    view->resize(900, 50);
    EXPECT_TRUE(serveUntil([&] { return restore->property("text").toString() == qtTrId("gui.button.restore"); }, 5000));

    click(shown("manageButton"));
    EXPECT_EQ(view->rootObject()->property("lightbox").value<QObject*>()->property("shown").toStringList(),
              QStringList{QStringLiteral("chairconfig/ChairConfigurationDialog.qml")});
}

TEST_F(MainToolbar, SaveAndCloseSayWhatTheyDoForFileAndChair)
{
    show(document, CommonDefs::KivoSystem, CommonDefs::ConnectionState_BulkEdit);
    tasks();
    // Both items are looked up once and used again after the switch to the chair, so the toolbar
    // has to update these buttons and not replace them.
    QQuickItem* save = shown("saveButton");
    QQuickItem* close = shown("closeButton");
    ASSERT_TRUE(save && close);
    EXPECT_EQ(save->property("description").toString(), qtTrId("gui.tooltip.save_file"));
    EXPECT_EQ(close->property("iconSource").toString(), QStringLiteral("../res/icons/i-file-close.png"));
    click(save);
    click(close);
    EXPECT_EQ(tasks(), (QStringList{QStringLiteral("save"), QStringLiteral("close")}));
    // Index 1 belongs to "close", the second name in the list.
    EXPECT_EQ(arguments.value(1).toULongLong(), document);

    show(chair, CommonDefs::KivoSystem, CommonDefs::ConnectionState_LiveUpdate);
    EXPECT_EQ(save->property("description").toString(), qtTrId("gui.tooltip.save_to_file"));
    EXPECT_EQ(close->property("description").toString(), qtTrId("gui.tooltip.chair_disconnect"));
    // Several configurations are saved only from OEM up.
    toolbar->setProperty("multipleConfigs", true);
    // Bindings are evaluated as soon as a value they read changes, so no wait is needed between
    // the change and the check.
    EXPECT_FALSE(save->isEnabled());
    state.setLevels(32, 32);
    EXPECT_TRUE(save->isEnabled());
}

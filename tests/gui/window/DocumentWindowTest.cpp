// The document window of the simulated chair, read over the simulated radio
// by the real engine, in the program's own main window: the left menu
// header, the menu, the second menu and the pages they select.
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/WindowTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "gui/bridge/GuiIO.h"
#include "gui/controller/ParameterModelController.h"
#include "gui/tree/TreeNodeSink.h"
#include "gui/tree/TreeSink.h"
#include "gui/startup/StudioApplication.h"

#include "engine/core/KivoEngine.h"
#include "engine/state/GlobalState.h"
#include "simulator/ChairRadioSetup.h"

#include "KivoCommon/CommonDefs.h"

#include <QAbstractItemModel>
#include <QConcatenateTablesProxyModel>
#include <QSortFilterProxyModel>
#include <QImage>
#include <QSet>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

QAbstractItemModel* modelOf(QObject* view)
{
    return view ? view->property("model").value<QAbstractItemModel*>() : nullptr;
}

int rowCount(QObject* view)
{
    const QAbstractItemModel* model = modelOf(view);
    return model ? model->rowCount() : -1;
}

QString textOf(QQuickItem* root, const char* name)
{
    QQuickItem* item = findItem(root, QLatin1String(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// A menu entry by its identifier: its uid, 0 when the menu has none.
uint menuEntry(QAbstractItemModel* menu, int identifier)
{
    const QHash<int, QByteArray> roles = menu->roleNames();
    const int identifierRole = roles.key("identifier");
    const int uidRole = roles.key("treeuid");
    for (int row = 0; row < menu->rowCount(); ++row)
        if (menu->index(row, 0).data(identifierRole).toInt() == identifier)
            return menu->index(row, 0).data(uidRole).toUInt();
    return 0;
}

// The kinds of rows a page shows, in the order the combined page lists them.
constexpr int sectionKind = -1;
const int rowKinds[] = {sectionKind, CommonDefs::ParamDisplayType_Q15_16, CommonDefs::ParamDisplayType_Boolean,
                        CommonDefs::ParamDisplayType_Enum, CommonDefs::ParamDisplayType_Blob,
                        CommonDefs::ParamDisplayType_NewRuleCell};

// The pages of the read program, one after the other; every page model has
// the same roles, which the page's rows read by name.
class ConcatenatedPages : public QConcatenateTablesProxyModel
{
public:
    QHash<int, QByteArray> roleNames() const override
    {
        const auto sources = sourceModels();
        return sources.isEmpty() ? QHash<int, QByteArray>() : sources.first()->roleNames();
    }
};

// Chosen rows of a model, each with its place in the list.
class ChosenRows : public QSortFilterProxyModel
{
public:
    std::map<int, int> placeOfRow;

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override { return placeOfRow.count(row) > 0; }
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        return placeOfRow.at(left.row()) < placeOfRow.at(right.row());
    }
};

// A page of one row of each kind, taken from the controller's own page
// models of the read program (no page of the sample shows them all).
struct CombinedPage
{
    std::vector<std::unique_ptr<QAbstractItemModel>> pages;
    ConcatenatedPages all;
    ChosenRows shown;
    std::set<int> kindsFound;
    uint ruleCellPage = 0;
    // The menu entry above the rule cell's page.
    uint ruleCellMenuEntry = 0;

    explicit CombinedPage(ParameterModelController& controller)
    {
        std::map<int, int> firstOfKind;
        std::function<void(const TreeNodeSink&, uint)> visit = [&](const TreeNodeSink& node, uint menuEntry) {
            const int type = node.treeDisplayType();
            if (type != CommonDefs::TreeNodeDisplayType_Parameter && type != CommonDefs::TreeNodeDisplayType_Root
                && type != CommonDefs::TreeNodeDisplayType_Menu && type != CommonDefs::TreeNodeDisplayType_CustomType) {
                std::unique_ptr<QAbstractItemModel> page(controller.getParameterModel(node.uid()));
                if (page && page->rowCount() > 0) {
                    const QHash<int, QByteArray> roles = page->roleNames();
                    const int offset = all.rowCount();
                    for (int row = 0; row < page->rowCount(); ++row) {
                        const QModelIndex at = page->index(row, 0);
                        const int kind = at.data(roles.key("treedisplaytype")).toInt() == CommonDefs::TreeNodeDisplayType_Parameter
                                             ? at.data(roles.key("parameterdisplaytype")).toInt() : sectionKind;
                        if (firstOfKind.emplace(kind, offset + row).second
                            && kind == CommonDefs::ParamDisplayType_NewRuleCell) {
                            ruleCellPage = node.uid();
                            ruleCellMenuEntry = menuEntry;
                        }
                    }
                    all.addSourceModel(page.get());
                    pages.push_back(std::move(page));
                }
            }
            for (const auto& child : node.children())
                visit(*child, type == CommonDefs::TreeNodeDisplayType_Root ? child->uid() : menuEntry);
        };
        visit(*controller.mirror()->root(), 0);
        int place = 0;
        for (const int kind : rowKinds)
            if (firstOfKind.count(kind)) {
                kindsFound.insert(kind);
                shown.placeOfRow[firstOfKind[kind]] = place++;
            }
        shown.setSourceModel(&all);
        shown.sort(0);
    }
};

// The document window of a document kind (1 connection, 2 file) below root.
QQuickItem* documentWindowOf(QQuickItem* root, int documentType)
{
    if (root->objectName() == QLatin1String("documentWindow") && root->property("documentType").toInt() == documentType)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = documentWindowOf(child, documentType))
            return found;
    return nullptr;
}

void expectShot(QQuickWindow* window, const QString& name)
{
    QTest::qWait(300);
    const QImage shot = saveScreenshot(window, name);
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio());
    // The scene fills the picture (not laid out at a size the window had before).
    EXPECT_EQ(window->contentItem()->size(), QSizeF(window->size())) << name.toStdString();
    EXPECT_GE(distinctColours(shot), 16);
}

} // namespace

TEST(DocumentWindowOnChair, WalksTheReadProgramFromMenuToPage)
{
    StudioRun run;
    ASSERT_TRUE(run.start());
    StudioApplication& studio = run.studio();
    QQuickWindow* window = studio.window();
    // The stored geometry of an earlier run may differ; the scene follows a
    // resize only once the display server has answered it.
    window->resize(1280, 800);
    ASSERT_TRUE(serveUntil([&] { return window->contentItem()->size() == QSizeF(1280, 800); }));
    ASSERT_TRUE(run.connectAndRead());

    QQuickItem* root = window->contentItem();
    ASSERT_TRUE(serveUntil([&] { return findItem(root, QStringLiteral("documentWindow")); }, 10000));
    QQuickItem* doc = findItem(root, QStringLiteral("documentWindow"));
    EXPECT_EQ(doc->property("documentHandle").toInt(), studio.io()->remoteHandle());
    EXPECT_EQ(doc->property("documentType").toInt(), 1);
    EXPECT_FALSE(doc->property("bulkEditMode").toBool() && doc->property("liveEditMode").toBool());

    // The menu fills, its first entry is selected, and that selection
    // reaches the main area through the second menu.
    QQuickItem* menuList = findItem(doc, QStringLiteral("menuList"));
    ASSERT_TRUE(menuList);
    ASSERT_TRUE(serveUntil([&] { return rowCount(menuList) > 2; }, 10000));
    QObject* navigation = doc->property("navigation").value<QObject*>();
    ASSERT_TRUE(navigation);
    ASSERT_TRUE(serveUntil([&] { return navigation->property("menuUID").toInt() != 0; }, 5000));
    ASSERT_TRUE(serveUntil([&] { return navigation->property("submenuUID").toInt() != 0; }, 5000));
    EXPECT_TRUE(textOf(doc, "documentVersionText").startsWith(QLatin1Char('v')));
    expectShot(window, QStringLiteral("document-window"));
    expectNoRawIds(window);

    // The functions menu has a second menu; its selection fills the page.
    QAbstractItemModel* menu = modelOf(menuList);
    const uint functions = menuEntry(menu, CommonDefs::MetaProfileId_Custom_Functions);
    ASSERT_NE(functions, 0u);
    QObject* controller = doc->property("parameterController").value<QObject*>();

    // The home entry shows the home page, which takes the window's names.
    const uint home = menuEntry(menu, CommonDefs::MetaProfileId_Home);
    ASSERT_NE(home, 0u);
    QMetaObject::invokeMethod(controller, "setCurrentSelection", Q_ARG(QObject*, menu), Q_ARG(uint, home));
    QQuickItem* homePage = nullptr;
    ASSERT_TRUE(serveUntil([&] { return (homePage = findItem(doc, QStringLiteral("homePage"))) != nullptr; }, 5000));
    EXPECT_EQ(homePage->property("documentHandle").toInt(), studio.io()->remoteHandle());
    EXPECT_EQ(homePage->property("documentType").toInt(), 1);
    EXPECT_EQ(homePage->property("parameterController").value<QObject*>(), controller);
    EXPECT_EQ(homePage->property("supportsStats").toBool(), doc->property("supportsStats").toBool());
    EXPECT_EQ(homePage->property("liveEditMode").toBool(), doc->property("liveEditMode").toBool());
    EXPECT_FALSE(homePage->property("liveDiagnosticsOpen").toBool());
    expectShot(window, QStringLiteral("document-window-home"));
    expectNoRawIds(window);
    QMetaObject::invokeMethod(controller, "setCurrentSelection", Q_ARG(QObject*, menu), Q_ARG(uint, functions));
    ASSERT_TRUE(serveUntil([&] { return navigation->property("menuUID").toUInt() == functions; }, 5000));
    QQuickItem* second = findItem(doc, QStringLiteral("parameterTreeSecondMenu"));
    ASSERT_TRUE(second);
    ASSERT_TRUE(serveUntil([&] { return second->property("hasContents").toBool(); }, 5000));
    ASSERT_TRUE(serveUntil([&] { return second->width() == 240; }, 5000));
    ASSERT_TRUE(serveUntil([&] {
        const uint shown = navigation->property("submenuUID").toUInt();
        return shown != 0 && shown != functions;
    }, 5000));
    ASSERT_TRUE(serveUntil([&] { return findItem(doc, QStringLiteral("parameterTreeScreen")); }, 5000));
    expectShot(window, QStringLiteral("document-window-functions"));
    expectNoRawIds(window);


    // A search that nothing matches empties the page, which offers to clear it.
    QQuickItem* field = findItem(doc, QStringLiteral("filterField"));
    ASSERT_TRUE(field);
    field->setProperty("text", QStringLiteral("qqqxqqq"));
    ASSERT_TRUE(serveUntil([&] { return doc->property("filterIsActive").toBool(); }, 2000));
    QQuickItem* clear = nullptr;
    ASSERT_TRUE(serveUntil([&] {
        clear = findItem(doc, QStringLiteral("clearSearchButton"));
        return clear && clear->isVisible();
    }, 5000));
    EXPECT_EQ(textOf(doc, "emptyNoteText"), qtTrId("gui.screens.parameters.no_matching_parameters"));
    clickItem(window, clear);
    EXPECT_TRUE(serveUntil([&] { return !doc->property("filterIsActive").toBool(); }, 500)) << "emptied at once";

    // With a search, the second menu's first selection is its first hit.
    field->setProperty("text", QStringLiteral("Forward speed"));
    ASSERT_TRUE(serveUntil([&] { return doc->property("filterIsActive").toBool(); }, 2000));
    const uint modules = menuEntry(menu, CommonDefs::MetaProfileId_Custom_Modules);
    ASSERT_NE(modules, 0u);
    QMetaObject::invokeMethod(controller, "setCurrentSelection", Q_ARG(QObject*, menu), Q_ARG(uint, modules));
    ASSERT_TRUE(serveUntil([&] { return navigation->property("menuUID").toUInt() == modules; }, 5000));
    QMetaObject::invokeMethod(controller, "setCurrentSelection", Q_ARG(QObject*, menu), Q_ARG(uint, functions));
    ASSERT_TRUE(serveUntil([&] { return navigation->property("menuUID").toUInt() == functions; }, 5000));
    QAbstractItemModel* functionRows = second->property("submenuModel").value<QAbstractItemModel*>();
    ASSERT_TRUE(functionRows);
    const QHash<int, QByteArray> roles = functionRows->roleNames();
    uint firstHit = 0;
    for (int row = 0; row < functionRows->rowCount() && firstHit == 0; ++row)
        if (functionRows->index(row, 0).data(roles.key("searchresult")).toInt() != 0)
            firstHit = functionRows->index(row, 0).data(roles.key("treeuid")).toUInt();
    ASSERT_NE(firstHit, 0u);
    EXPECT_TRUE(serveUntil([&] { return second->property("currentSelectionUID").toUInt() == firstHit; }, 5000));
    field->setProperty("text", QString());

    // One page with a row of each kind: section, number, on/off, choice,
    // text and rule cell. The page of the rule cell loads as the real page
    // would, then shows the combined rows.
    auto* parameters = qobject_cast<ParameterModelController*>(controller);
    ASSERT_TRUE(parameters);
    CombinedPage combined(*parameters);
    EXPECT_EQ(combined.kindsFound, std::set<int>(std::begin(rowKinds), std::end(rowKinds)));
    ASSERT_NE(combined.ruleCellPage, 0u);
    // In bulk edit, so that no row is locked.
    studio.io()->setLiveUpdate(false);
    ASSERT_TRUE(serveUntil([&] { return doc->property("bulkEditMode").toBool(); }, 10000));
    // Chosen as a user would: its menu entry, then its row of the second menu.
    QMetaObject::invokeMethod(controller, "setCurrentSelection", Q_ARG(QObject*, menu),
                              Q_ARG(uint, combined.ruleCellMenuEntry));
    ASSERT_TRUE(serveUntil([&] { return navigation->property("menuUID").toUInt() == combined.ruleCellMenuEntry; }, 5000));
    if (combined.ruleCellPage != combined.ruleCellMenuEntry)
        QMetaObject::invokeMethod(second, "select", Q_ARG(QVariant, combined.ruleCellPage));
    QQuickItem* screen = nullptr;
    ASSERT_TRUE(serveUntil([&] {
        screen = findItem(doc, QStringLiteral("parameterTreeScreen"));
        return screen && screen->property("uid").toUInt() == combined.ruleCellPage && screen->property("count").toInt() > 0;
    }, 5000));
    screen->setProperty("baseModel", QVariant::fromValue<QObject*>(&combined.shown));
    QMetaObject::invokeMethod(screen, "recount");
    EXPECT_EQ(screen->property("count").toInt(), int(combined.kindsFound.size()));
    // The pointer over the rule cell (the last row) shows its add-rule link.
    QQuickItem* parameterList = findItem(screen, QStringLiteral("parameterList"));
    ASSERT_TRUE(parameterList);
    QQuickItem* ruleCellRow = nullptr;
    ASSERT_TRUE(serveUntil([&] {
        QMetaObject::invokeMethod(parameterList, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, ruleCellRow),
                                  Q_ARG(int, int(combined.kindsFound.size()) - 1));
        return ruleCellRow != nullptr;
    }, 2000));
    QTest::mouseMove(window, ruleCellRow->mapToScene(QPointF(ruleCellRow->width() / 2, 15)).toPoint());
    QTest::qWait(200);
    expectShot(window, QStringLiteral("parameter-page"));
    expectNoRawIds(window);
    screen->setProperty("baseModel", QVariant());

    // Every icon source of the read program has its row and header images.
    std::set<QString> iconSources;
    std::function<void(const TreeNodeSink&)> collectIcons = [&](const TreeNodeSink& node) {
        const QString source = parameters->data(node.uid(), QStringLiteral("iconsource"), QString()).toString();
        if (!source.isEmpty())
            iconSources.insert(source);
        for (const auto& child : node.children())
            collectIcons(*child);
    };
    collectIcons(*parameters->mirror()->root());
    EXPECT_GT(iconSources.size(), 5u);
    for (const QString& source : iconSources) {
        EXPECT_EQ(QImage(QStringLiteral(":/gui/res/icons/%1.png").arg(source)).size(), QSize(24, 24)) << source.toStdString();
        EXPECT_EQ(QImage(QStringLiteral(":/gui/res/icons/%1-header.png").arg(source)).size(), QSize(48, 48))
            << source.toStdString();
    }

    // The engineering view of the chair's encoded tables.
    const uint handle = uint(studio.io()->remoteHandle());
    QQuickItem* values = run.showItem(QStringLiteral("tree/ParameterValuesDialog.qml"), {{QStringLiteral("sysHandle"), handle}});
    ASSERT_TRUE(values);
    const QVariantList tables = studio.io()->getblobValuesAsHex(handle);
    ASSERT_FALSE(tables.isEmpty());
    ASSERT_TRUE(serveUntil([&] { return findItem(values, QStringLiteral("valueName")); }, 5000));
    EXPECT_EQ(textOf(values, "valueName"), tables.first().toMap().value(QStringLiteral("name")).toString());
    expectShot(window, QStringLiteral("parameter-values-dialog"));

    // A file is edited in bulk whatever the connection does: with the chair
    // in live edit, an image our writer made opens in bulk edit.
    studio.io()->setLiveUpdate(true);
    ASSERT_TRUE(serveUntil([&] { return studio.globalState()->state() == CommonDefs::ConnectionState_LiveUpdate; },
                           10000));
    EXPECT_TRUE(serveUntil([&] { return doc->property("liveEditMode").toBool(); }, 2000));
    EXPECT_FALSE(doc->property("bulkEditMode").toBool());
    studio.io()->openFile(KivoTest::buildPath(QStringLiteral("samples/sample.kci")));
    QQuickItem* file = nullptr;
    ASSERT_TRUE(serveUntil([&] { return (file = documentWindowOf(root, 2)) != nullptr; }, 20000));
    EXPECT_TRUE(file->property("bulkEditMode").toBool());
    EXPECT_FALSE(file->property("liveEditMode").toBool());
    EXPECT_TRUE(doc->property("liveEditMode").toBool()) << "the chair's tab stays in live edit";

    EXPECT_EQ(studio.shutdown(), 0);
}

TEST(DocumentWindowImages, EachImageTheDocumentWindowAndItsToolbarsUseIsThere)
{
    struct Case
    {
        const char* name;
        int size;
    };
    const Case cases[] = {
        {"i-header-wheelchair", 32}, {"i-header-file", 32}, {"i-param-info", 20}, {"i-param-error", 20},
        {"i-param-error-ptr", 18}, {"icon-emptydetail", 64}, {"icon-force-to-function", 24},
        {"i-param-value-decrease", 24}, {"i-param-value-decrease-hover", 24}, {"i-param-value-decrease-press", 24},
        {"i-param-value-increase", 24}, {"i-param-value-increase-hover", 24}, {"i-param-value-increase-press", 24},
        {"i-param-advanced", 16}, {"i-param-advanced-hover", 16},
        // Toolbar buttons and their disabled looks.
        {"add-profile", 32}, {"add-profile-disabled", 32}, {"duplicate", 32}, {"duplicate-disabled", 32},
        {"delete", 32}, {"delete-disabled", 32}, {"add-motion", 32}, {"add-motion-disabled", 32},
        {"add-position", 32}, {"add-position-disabled", 32}, {"add-angle-source", 32},
        {"add-angle-source-disabled", 32}, {"add-trigger-angle", 32}, {"add-trigger-angle-disabled", 32},
        {"update-position", 32}, {"update-position-disabled", 32}, {"add-module-disabled", 32},
        {"add-function-drive-disabled", 32}, {"add-function-seating-disabled", 32},
        {"add-function-mousemover-disabled", 32}, {"add-function-utility-disabled", 32},
        {"add-function-switch-disabled", 32},
    };
    for (const Case& c : cases) {
        const QImage image(QStringLiteral(":/gui/res/icons/%1.png").arg(QLatin1String(c.name)));
        EXPECT_EQ(image.size(), QSize(c.size, c.size)) << c.name;
    }
    // The second menu's drop frame, drawn as a border image.
    EXPECT_EQ(QImage(QStringLiteral(":/gui/res/DropTargetBorder.png")).size(), QSize(24, 24));
}

// The parameter view controller on the real engine with the simulated chair
// over the simulated radio: it follows the program the engine reads, its
// edits reach the chair's parameter set on the engine thread, a live
// diagnostics session blocks position updates, and the rule-term rows and
// the add dialogs show the chair's own data (screenshots).
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/WindowTestSupport.h"
#include "tests/gui/window/ScreenshotCheck.h"

#include "gui/bridge/GuiIO.h"
#include "gui/controller/ParameterModelController.h"
#include "gui/tree/TreeNodeSink.h"
#include "gui/tree/TreeSink.h"
#include "gui/startup/StudioApplication.h"

#include "engine/core/KivoEngine.h"
#include "engine/state/GlobalState.h"
#include "simulator/ChairRadioSetup.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/rules/RuleTerm.h"

#include <QElapsedTimer>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Role = Kivo::ParameterPropertyRole;

// Depth first, the node itself before its children, so the match nearest the top of the tree order
// wins. Returns null when nothing matches. The pointer is borrowed from the tree and does not keep
// the node alive.
const TreeNodeSink* find(const TreeNodeSink& node, const std::function<bool(const TreeNodeSink&)>& pred)
{
    if (pred(node))
        return &node;
    for (const auto& child : node.children())
        if (const TreeNodeSink* found = find(*child, pred))
            return found;
    return nullptr;
}

// A scene of the program's QML in a window of its own, with the names the
// views use inside a document window.
struct Scene
{
    // The context properties are set before show() creates the root, so the bindings find them on
    // their first evaluation. The controller, io and global state are borrowed and have to outlive
    // the scene.
    Scene(const QByteArray& qml, QObject* controller, GuiIO* io, QObject* globalState, QSize size)
    {
        view.rootContext()->setContextProperty(QStringLiteral("parameterController"), controller);
        view.rootContext()->setContextProperty(QStringLiteral("io"), io);
        view.rootContext()->setContextProperty(QStringLiteral("globalState"), globalState);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(size);
        component = std::make_unique<QQmlComponent>(view.engine());
        component->setData(qml, QUrl(QStringLiteral("qrc:/gui/scene.qml")));
    }
    // The properties are handed over at creation, so the root's first bindings already see them
    // instead of the defaults. A QML error is reported with the component's own text and returns
    // false; the callers assert on the result, so no screenshot of an empty window follows.
    bool show(const QVariantMap& properties)
    {
        QObject* created = component->createWithInitialProperties(properties, view.rootContext());
        if (!created) {
            ADD_FAILURE() << component->errorString().toStdString();
            return false;
        }
        view.setContent(component->url(), component.get(), created);
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }
    void expectShot(const QString& name)
    {
        // An exposed window may still be loading or laying out its content; the pause lets that
        // finish before the picture is taken.
        QTest::qWait(300);
        const QImage shot = saveScreenshot(&view, name);
        EXPECT_EQ(shot.size(), view.size() * view.devicePixelRatio());
        // A blank or single-coloured window would have the right size too; the colour count tells
        // that something was drawn.
        EXPECT_GE(distinctColours(shot), 16);
    }
    // Declared before component on purpose of order: members are destroyed in reverse, so the
    // component goes before the view whose engine it was created on.
    QQuickView view;
    std::unique_ptr<QQmlComponent> component;
};

} // namespace

// One chair session carries the whole test, and the steps build on each other: the edit, the
// position check, the rule term and the dialogs use the same controller and its mirror tree.
// Changes made through the controller arrive later, so each is followed by a wait on the mirrored
// node or the model, not by an immediate check.
TEST(ParameterControllerOnChair, FollowsTheReadProgramEditsItAndShowsItsRuleTermsAndDialogs)
{
    // The user agrees to the disclaimer; the chair is connected and read.
    StudioRun run;
    ASSERT_TRUE(run.start());
    StudioApplication& studio = run.studio();
    ASSERT_TRUE(run.connectAndRead());
    const int handle = studio.io()->remoteHandle();
    ASSERT_NE(handle, 0);

    ParameterModelController controller;
    // The spy is attached before the engine and handle are set, so a refresh sent during those
    // calls is counted too.
    QSignalSpy refreshed(&controller, &ParameterModelController::controllerRefreshed);
    controller.set_kivoEngine(studio.engine());
    controller.set_handle(handle);
    ASSERT_TRUE(serveUntil([&] { return refreshed.count() > 0; }, 5000));
    // The caller owns this menu model, so it is held in a unique_ptr.
    const std::unique_ptr<QAbstractItemModel> menu(controller.getMenuModel());
    ASSERT_TRUE(menu);
    EXPECT_GT(menu->rowCount(), 2);
    const TreeNodeSink& root = *controller.mirror()->root();

    // An edit crosses to the engine thread and comes back through the mirror.
    const int userLevel = studio.globalState()->property("accessLevel").toInt();
    // The last condition matters for the wait below: if the number already showed its maximum, the
    // wait would succeed at once without any edit having been made.
    const TreeNodeSink* number = find(root, [userLevel](const TreeNodeSink& n) {
        return n.treeDisplayType() == CommonDefs::TreeNodeDisplayType_Parameter
            && n.property(Role::ParameterDisplayType).toInt() == CommonDefs::ParamDisplayType_Q15_16
            && n.property(Role::IsAccessLevelCompliant).toBool() && !n.property(Role::ReadOnly).toBool()
            && n.property(Role::AccessLevel).toInt() <= userLevel
            && n.property(Role::MaxValue).isValid()
            && n.property(Role::MaxValue).toString() != n.property(Role::DisplayValue).toString();
    });
    ASSERT_TRUE(number) << "an editable number of the chair's program";
    const QString maximum = number->property(Role::MaxValue).toString();
    // Holds a share of the node through the wait, where number is just a borrowed pointer into the
    // tree.
    const std::shared_ptr<TreeNodeSink> shown = controller.mirror()->node(number->uid());
    controller.setValue(number->uid(), maximum);
    EXPECT_TRUE(serveUntil([&] { return shown->property(Role::DisplayValue).toString() == maximum; }, 5000));

    // While live diagnostics streams, no position can be taught.
    const TreeNodeSink* position = find(root, [](const TreeNodeSink& n) {
        return n.treeDisplayType() == CommonDefs::TreeNodeDisplayType_Position;
    });
    // A program without positions gives uid 0. The three checks below still run then, and the
    // answer during the session must be 256 for that uid as well.
    const uint positionUid = position ? position->uid() : 0;
    // Asked before, during and after the session: the answer must be 256 just while it runs, which
    // shows that the session causes the refusal and that stopping it lifts it.
    EXPECT_NE(controller.canUpdatePosition(positionUid), 256u);
    const auto streams = studio.engine()->activeChairAngleLDStreams();
    // The chair's active angle streams are used where there are some; otherwise one fixed entry
    // stands in, so that the session does not start with an empty list.
    ASSERT_TRUE(studio.engine()->setupLDSession(
        streams.empty() ? std::vector<KivoComms::LDStartSessionEntry>{{1, 206}} : streams));
    EXPECT_EQ(controller.canUpdatePosition(positionUid), 256u);
    EXPECT_TRUE(studio.engine()->stopLDSession());
    EXPECT_NE(controller.canUpdatePosition(positionUid), 256u);

    // A rule term composed and added on the chair's first rule cell: every
    // step crosses to the engine thread and comes back as the cell's node.
    const TreeNodeSink* cell = find(root, [](const TreeNodeSink& n) {
        return n.property(Role::ParameterDisplayType).toInt() == CommonDefs::ParamDisplayType_NewRuleCell
            && n.property(Role::IsAccessLevelCompliant).toBool() && !n.property(Role::ReadOnly).toBool()
            && !n.property(Role::RuleCellIsRestricted).toBool();
    });
    ASSERT_TRUE(cell) << "an editable rule cell";
    const uint cellUid = cell->uid();
    // Shared for the same reason as the edited number: the waits below keep reading this node
    // while the tree is being updated.
    const std::shared_ptr<TreeNodeSink> cellNode = controller.mirror()->node(cellUid);
    QAbstractItemModel* terms = controller.ruleTermsModel(cellUid);
    ASSERT_TRUE(terms);
    // Opened and closed once with nothing chosen, to see the flag travel both ways; the condition
    // choices are checked while it is open.
    controller.setAddRuleVisibility(cellUid, true);
    ASSERT_TRUE(serveUntil([&] { return cellNode->property(Role::IsNewRuleTermVisible).toBool(); }, 5000));
    EXPECT_FALSE(cellNode->property(Role::NewRuleTermCondList1).toStringList().isEmpty());
    controller.setAddRuleVisibility(cellUid, false);
    ASSERT_TRUE(serveUntil([&] { return !cellNode->property(Role::IsNewRuleTermVisible).toBool(); }, 5000));
    // Where the sample's selection trees offer an output, a term is composed and added.
    if (!cellNode->property(Role::NewRuleTermOutputList1).toStringList().isEmpty()) {
        // Taken before the term is added, because it is also the new row's index: with 3 terms
        // before, the count must become 4 and the new term is read at row 3.
        const int before = terms->rowCount();
        controller.setAddRuleVisibility(cellUid, true);
        controller.setNewRuleTermListValue(cellUid, Enums::RuleCellList_OUTPUT_LIST1, 0);
        // The choice has to be back in the mirror before the term is added; an index of 0 or more
        // means an output is selected.
        ASSERT_TRUE(serveUntil(
            [&] { return cellNode->property(Role::NewRuleTermOutputList1CurrentIndex).toInt() >= 0; }, 5000));
        controller.addRuleTerm(cellUid);
        ASSERT_TRUE(serveUntil([&] { return terms->rowCount() == before + 1; }, 5000));
        EXPECT_TRUE(terms->data(terms->index(before, 0), 269).toBool()) << "the new term is marked";
    }
    // Opened again whether or not the block above ran, so that the picture below shows the row for
    // composing a term next to the existing ones.
    controller.setAddRuleVisibility(cellUid, true);
    ASSERT_TRUE(serveUntil([&] { return cellNode->property(Role::IsNewRuleTermVisible).toBool(); }, 5000));
    {
        Scene scene(R"(
import QtQuick 2.15
import "qrc:/gui/controller"
Rectangle {
    id: page
    property var terms: null
    property var cell: ({})
    color: "white"
    Column {
        width: parent.width
        KivoCreateRuleTerm { width: parent.width; rowProperties: page.cell }
        Repeater {
            model: page.terms
            KivoRuleTerm {
                width: parent.width
                rowProperties: page.cell
                myIndex: index
                updated: IsUpdated
                conditionList1: ConditionSelectionList1
                conditionList1Index: ConditionSelectionList1CurrentIndex
                conditionList2: ConditionSelectionList2
                conditionList2Index: ConditionSelectionList2CurrentIndex
                outputList1: OutputSelectionList1
                outputList1Index: OutputSelectionList1CurrentIndex
                outputList2: OutputSelectionList2
                outputList2Index: OutputSelectionList2CurrentIndex
                outputList3: OutputSelectionList3
                outputList3Index: OutputSelectionList3CurrentIndex
                isRestricted: IsRestricted
                isHidden: IsHidden
                isReadOnly: IsReadOnly
            }
        }
    }
}
)",
                    &controller, studio.io(), studio.globalState(), QSize(1000, 300));
        // A snapshot of the node's values, not a live link: the QML page gets a plain map, so
        // later changes to the cell do not reach it.
        QVariantMap cellProperties{{"treeUID", cellUid},
                                   {"ruleCellIsRestricted", cellNode->property(Role::RuleCellIsRestricted)},
                                   {"readOnly", cellNode->property(Role::ReadOnly)},
                                   {"isEditable", true}};
        // Pairs the property name the QML row reads with the role that supplies it; a name spelled
        // differently here would leave that field undefined in the view without a compile error.
        for (const auto& [name, role] :
             std::vector<std::pair<QString, Role>>{{"newRuleTermCondList1", Role::NewRuleTermCondList1},
                                                   {"newRuleTermCondList2", Role::NewRuleTermCondList2},
                                                   {"newRuleTermOutputList1", Role::NewRuleTermOutputList1},
                                                   {"newRuleTermOutputList2", Role::NewRuleTermOutputList2},
                                                   {"newRuleTermOutputList3", Role::NewRuleTermOutputList3},
                                                   {"newRuleTermCondList1CurrentIndex", Role::NewRuleTermCondList1CurrentIndex},
                                                   {"newRuleTermCondList2CurrentIndex", Role::NewRuleTermCondList2CurrentIndex},
                                                   {"newRuleTermOutputList1CurrentIndex", Role::NewRuleTermOutputList1CurrentIndex},
                                                   {"newRuleTermOutputList2CurrentIndex", Role::NewRuleTermOutputList2CurrentIndex},
                                                   {"newRuleTermOutputList3CurrentIndex", Role::NewRuleTermOutputList3CurrentIndex}})
            cellProperties.insert(name, cellNode->property(role));
        // Cast to QObject* so that the variant holds a type QML knows; the Repeater then takes it
        // as its model.
        ASSERT_TRUE(scene.show({{"terms", QVariant::fromValue(static_cast<QObject*>(terms))},
                                {"cell", cellProperties}}));
        scene.expectShot(QStringLiteral("rule-terms"));
    }

    // The add-function dialog with the program's own profile and inputs.
    const TreeNodeSink* function = find(root, [](const TreeNodeSink& n) {
        return n.treeDisplayType() == CommonDefs::TreeNodeDisplayType_Function
            && n.property(Role::Identifier).toInt() == CommonDefs::MetaProfileId_Drive_Function;
    });
    ASSERT_TRUE(function);
    QObject* data = controller.getNewFunctionDataObject(Enums::Purpose_Drive, function->uid());
    ASSERT_TRUE(data);
    {
        Scene scene("import QtQuick 2.15\nimport \"qrc:/gui/controller\"\nAddFunctionDialog { }\n", &controller, studio.io(),
                    studio.globalState(), QSize(600, 560));
        ASSERT_TRUE(scene.show({{"newFunctionData", QVariant::fromValue(data)}, {"purpose", int(Enums::Purpose_Drive)}}));
        scene.expectShot(QStringLiteral("add-function-dialog"));
    }
    // Deleted by the test, and just after the inner block has closed the scene, since the dialog's
    // bindings still refer to it until then.
    delete data;

    // The add-module dialog over the modules the chair can take.
    QObject* modules = studio.io()->addableModules(uint(handle));
    {
        Scene scene("import QtQuick 2.15\nimport \"qrc:/gui/controller\"\nAddModuleDialog { }\n", &controller, studio.io(),
                    studio.globalState(), QSize(600, 460));
        ASSERT_TRUE(scene.show({{"addableModuleModel", QVariant::fromValue(modules)}, {"sysHandle", handle}}));
        scene.expectShot(QStringLiteral("add-module-dialog"));
    }
    // The same order as for the function data: the dialog that shows this model is gone first.
    delete modules;

    // The controller is still alive here, so the application has to shut down with code 0 while a
    // client of its engine exists.
    EXPECT_EQ(studio.shutdown(), 0);
}

// Needs no chair or engine, as the images come from the program's built-in resources.
TEST(ParameterControllerViewImages, EachImageTheRuleTermsAndAddDialogsUseIsThere)
{
    struct Case
    {
        const char* name;
        int size;
    };
    const Case cases[] = {
        {"icon-rule-restrict-pc", 24}, {"icon-assignment-single-pc", 24}, {"icon-assignment-single-noedit-pc", 24},
        {"icon-assignment-none-pc", 24}, {"btn-cross-normal", 20}, {"btn-cross-hover", 20},
        {"btn-cross-disabled", 20}, {"btn-tick-normal", 20}, {"btn-tick-hover", 20},
        {"btn-tick-disabled", 20}, {"add-function-drive", 32}, {"add-function-seating", 32},
        {"add-function-mousemover", 32}, {"add-function-utility", 32}, {"add-function-switch", 32},
        {"add-module", 32},
    };
    for (const Case& c : cases) {
        const QImage image(QStringLiteral(":/gui/res/icons/%1.png").arg(QLatin1String(c.name)));
        // A missing or unreadable file gives a null image of size 0 by 0, so this one comparison
        // catches both a lost icon and one of the wrong size. The name in the message tells which
        // case failed.
        EXPECT_EQ(image.size(), QSize(c.size, c.size)) << c.name;
    }
}

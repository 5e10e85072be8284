// The controller over a scripted program tree: its list models per level,
// the name wrappers, property reads, profiles and the add-function data, and
// how the mirror is rebuilt. The set-backed answers use the sample program.
#include "gui/controller/NewFunctionData.h"
#include "gui/controller/NewFunctionModels.h"
#include "gui/controller/ParameterEnumModel.h"
#include "gui/controller/ParameterRuleTermsModel.h"
#include "gui/tree/SinglePropertyTreeNodeSinkWrapper.h"
#include "gui/tree/TreeNodeSinkWrapper.h"
#include "gui/tree/TreeSink.h"
#include "tests/gui/controller/ControllerTestSupport.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <set>

using namespace ControllerTest;
using F = FakeTreeSource;

namespace {

// These numbers go into the scripted nodes as display types, and typesOf() reads them back through
// TypeRole, so both sides of a type assertion share one definition.
constexpr int Parameter = 14, Root = 15, Menu = 16, Custom = 17, Profile = 18, Function = 19, Motion = 20;
// Item models answer to model role numbers, so a tree Role has to pass through itemModelRole()
// before it can be handed to data().
constexpr int TreeUidRole = Kivo::itemModelRole(Role::TreeUID);
constexpr int TypeRole = Kivo::itemModelRole(Role::TreeDisplayType);

// The identifier is what sets nodes of one display type apart: 10, 12, 70 and 80 are Menu nodes
// alike, yet each carries a different one. F::group(), used for the root, takes no identifier.
F::DataMap group(UID uid, int type, const QString& name, int identifier, std::vector<F::DataMap> children = {})
{
    return F::node(uid, type, {{Role::Name, name}, {Role::Identifier, identifier}}, std::move(children));
}

// A profile's first parameter names its prefix.
F::DataMap prefixed(UID uid, const QString& name, int prefix)
{
    // The tests tell three kinds of prefix apart: 1 is an ordinary profile, 254 holds the
    // templates and 255 is the attendant's. Profile 60 gets no such parameter at all, which makes
    // its prefix unknown.
    return F::parameter(uid, name, 0, {{Role::ParameterPrefix, prefix}});
}

// The id packs two numbers: the low 24 bits and, above them, a small count. Node 90 has
// 0x013FF080, which is (1 << 24) | 0x3FF080, and is therefore found by wrapper(0x3FF080, 1).
F::DataMap qualified(UID uid, const QString& name, uint32_t id, const QString& value)
{
    return F::parameter(uid, name, 0, {{Role::ParameterQualifiedId, id}, {Role::DisplayValue, value}});
}

// root 2
//   menu 10 "Home" (home): 11 "Owner"
//   menu 12 "Functions" (custom functions)
//     profile 30 "Profile one" (prefix 1): function 32 "Drive one" {33}
//     profile 40 "Attendant" (prefix 255): function 42 "Drive A" {43}
//     profile 50 "Templates" (prefix 254): functions 52 "Template drive", 53 "Template seating"
//     profile 60 "No parameters": function 61 "Lonely"
//   menu 70 "Seating" (motions): motions 71, 72
//   menu 80 "Empty" (drive limits, no children)
//   custom 81 "Chair log"
//   90: the older system-name blob (0x3FF080, 1)
F::DataMap programTree(std::vector<F::DataMap> more = {})
{
    // Functions 32, 42, 52 and 61 share this identifier. Template 53 has the seating one instead,
    // so the template test can see that it is left out of a drive offer.
    const int drive = CommonDefs::MetaProfileId_Drive_Function;
    // The order of the entries matters, as the expected rows are compared in sequence. Menu 80 has
    // to stay without children, since two tests rely on it: one for the menu proxy that drops it,
    // one for the parameter page that comes back null.
    std::vector<F::DataMap> top{
        group(10, Menu, "Home", CommonDefs::MetaProfileId_Home, {F::parameter(11, "Owner")}),
        group(12, Menu, "Functions", CommonDefs::MetaProfileId_Custom_Functions,
              {group(30, Profile, "Profile one", 857440,
                     {prefixed(31, "Enabled", 1), group(32, Function, "Drive one", drive, {F::parameter(33, "Gain")})}),
               group(40, Profile, "Attendant", 857440,
                     {prefixed(41, "Enabled", 255), group(42, Function, "Drive A", drive, {F::parameter(43, "Gain")})}),
               group(50, Profile, "Templates", 857440,
                     {prefixed(51, "Enabled", 254),
                      group(52, Function, "Template drive", drive, {F::parameter(54, "Gain")}),
                      group(53, Function, "Template seating", CommonDefs::MetaProfileId_Seating_Function,
                            {F::parameter(55, "Speed")})}),
               group(60, Profile, "No parameters", 857440,
                     {group(61, Function, "Lonely", drive, {F::parameter(62, "Gain")})})}),
        group(70, Menu, "Seating", CommonDefs::MetaProfileId_Seating_Motion,
              {group(71, Motion, "Motion one", 0, {F::parameter(73, "Tilt")}),
               group(72, Motion, "Motion two", 0, {F::parameter(74, "Lift")})}),
        group(80, Menu, "Empty", CommonDefs::MetaProfileId_Drive_Limits),
        group(81, Custom, "Chair log", CommonDefs::MetaProfileId_Custom_ChairLogs, {F::parameter(82, "Log")}),
        qualified(90, "System name", 0x013FF080, "Chair A")};
    // Additions go behind node 90. A system name added as 91 thus stands after the older blob, and
    // the name test can show that it is still preferred to it.
    for (F::DataMap& m : more)
        top.push_back(std::move(m));
    return F::group(2, Root, "Program", std::move(top));
}

// A null model gives an empty list, so cases without a model can be compared with {} and need no
// branch. Just the top-level rows are read, which suffices because the list models are flat: a
// profile and its functions are rows of the same level.
std::vector<UID> uidsOf(QAbstractItemModel* model)
{
    std::vector<UID> uids;
    for (int row = 0; model && row < model->rowCount(); ++row)
        uids.push_back(model->data(model->index(row, 0), TreeUidRole).toUInt());
    return uids;
}

// A set drops repeats and order, so this tells which types occur in a list and not how often. The
// rows themselves are checked through uidsOf().
std::set<int> typesOf(QAbstractItemModel* model)
{
    std::set<int> types;
    for (int row = 0; model && row < model->rowCount(); ++row)
        types.insert(model->data(model->index(row, 0), TypeRole).toInt());
    return types;
}

// The scripted tree as the mirror of a controller bound to the sample program.
class ControllerOnScriptedTree : public SampleProgramFixture
{
protected:
    void SetUp() override
    {
        // The base fixture runs first, then the tree is put into the source and the source into
        // the controller, and only then is the controller bound: the mirror is expected to have
        // its root as soon as bind() returns.
        SampleProgramFixture::SetUp();
        source->setRoot(programTree());
        controller.source = source;
        bind(controller);
        // A fatal failure in SetUp() keeps the test body from running, so the tests may use
        // mirror() without checking it again.
        ASSERT_TRUE(controller.mirror() && controller.mirror()->root());
    }
    // Replaces the program tree and rebuilds the mirror, as a new set does.
    void replaceTree(F::DataMap root)
    {
        // The order counts: the source must hold the new tree before parameterSetChanged() starts
        // a new mirror, and the new root arrives no earlier than deliver(). Without that last call
        // a test would look at a mirror still waiting for its nodes.
        source->setRoot(std::move(root));
        controller.parameterSetChanged();
        deliver();
    }
    // For objects the controller hands over to its caller; they are deleted at the end of the
    // scope or, for a temporary, of the full expression. The cast gives null for a null object as
    // well as for one of another type. Do not use it for enumModel() or ruleTermsModel(), whose
    // results stay with the controller.
    template <typename T>
    std::unique_ptr<T> owned(QObject* object)
    {
        return std::unique_ptr<T>(qobject_cast<T*>(object));
    }

    // Declared before the controller and so destroyed after it. The tests keep their own pointer
    // because they replace the root and emit the source's signals themselves.
    std::shared_ptr<F> source = std::make_shared<F>();
    ScriptedController controller;
};

} // namespace

TEST_F(ControllerOnScriptedTree, EachLevelListsTheDisplayTypesOfItsMenu)
{
    // Node 90 is a child of the root as well but a parameter, so it makes no menu row, while the
    // Custom node 81 does.
    const auto menu = std::unique_ptr<QAbstractItemModel>(controller.getMenuModel());
    // A menu without visible children is left out by the proxy.
    EXPECT_EQ(uidsOf(menu.get()), (std::vector<UID>{10, 12, 70, 81}));

    struct Case
    {
        UID parent;
        bool hasModel;
        std::vector<UID> rows;
    };
    // The rows come depth first in tree order, so profile 30 is followed by its function 32 before
    // profile 40 begins. Parameters such as 31 and 33 lie under the same menu and are not listed.
    // No node has the uid 999.
    const std::vector<Case> cases{
        {10, false, {}}, // home has no second menu
        {12, true, {30, 32, 40, 42, 50, 52, 53, 60, 61}},
        {70, true, {71, 72}},
        {80, false, {}}, // drive limits: no second menu either
        {999, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        const auto submenu = std::unique_ptr<QAbstractItemModel>(controller.getSubmenuModel(c.parent));
        // The assertion stops at a model that is wrongly there or missing; where null is right,
        // the next line still holds because uidsOf(nullptr) is empty.
        ASSERT_EQ(submenu != nullptr, c.hasModel);
        EXPECT_EQ(uidsOf(submenu.get()), c.rows);
    }
    const auto functions = std::unique_ptr<QAbstractItemModel>(controller.getSubmenuModel(12));
    EXPECT_EQ(typesOf(functions.get()), (std::set<int>{Profile, Function}));
    const auto motions = std::unique_ptr<QAbstractItemModel>(controller.getSubmenuModel(70));
    EXPECT_EQ(typesOf(motions.get()), std::set<int>{Motion});
    // Profile 30 is the first row, so a profile counts as selectable here. An object that is no
    // list model, such as the controller itself, gives 0.
    EXPECT_EQ(controller.firstSelectableUID(functions.get()), 30u);
    EXPECT_EQ(controller.firstSelectableUID(&controller), 0u);
}

TEST_F(ControllerOnScriptedTree, AParameterPageWithoutRowsIsNullAndLeavesNothingBehind)
{
    // The page stays alive to the end of the test, so its own reference to the mirror is part of
    // both counts compared below.
    const auto page = std::unique_ptr<QAbstractItemModel>(controller.getParameterModel(32));
    EXPECT_EQ(uidsOf(page.get()), std::vector<UID>{33});
    // Every list model shares the mirror: one left behind would keep a reference.
    const long references = controller.mirror().use_count();
    // Two different reasons for null: 80 is a node without parameters, 999 is no node at all.
    EXPECT_EQ(controller.getParameterModel(80), nullptr);
    EXPECT_EQ(controller.getParameterModel(999), nullptr);
    EXPECT_EQ(controller.mirror().use_count(), references);
}

TEST_F(ControllerOnScriptedTree, NameWrappersFollowTheirParameterOrShowTheirDefaultName)
{
    // Only the older system-name blob: the system name falls back to it.
    const auto system = owned<TreeNodeSinkWrapper>(controller.getSystemName());
    // The scripted tree has no node with the newer system name id, so the wrapper is bound to the
    // blob's node and shows its value.
    EXPECT_EQ(system->treeuid(), 90);
    EXPECT_EQ(system->displayvalue(), "Chair A");
    const auto program = owned<TreeNodeSinkWrapper>(controller.getProgramName());
    // A missing program name still yields a wrapper, so a view has something to bind to: the node
    // is null, the name is the default and both values are empty.
    EXPECT_EQ(program->node(), nullptr);
    EXPECT_EQ(program->name(), "Program Name");
    EXPECT_EQ(program->displayvalue(), "");
    EXPECT_EQ(program->placeholdervalue(), "");

    // A new tree with both names: new wrappers bind to the new nodes.
    replaceTree(programTree({qualified(91, "System name", 0x01800001, "Chair B"),
                             qualified(92, "Program name", 0x01800004, "Program B")}));
    // Node 90 with "Chair A" is still in the tree and stands before 91, so this result comes from
    // the preference for the newer id and not from the position.
    EXPECT_EQ(owned<TreeNodeSinkWrapper>(controller.getSystemName())->displayvalue(), "Chair B");
    EXPECT_EQ(owned<TreeNodeSinkWrapper>(controller.getProgramName())->treeuid(), 92);
    EXPECT_EQ(program->name(), "Program Name") << "an earlier wrapper keeps what it showed";

    // Without a tree both are unbound and nameless.
    ParameterModelController withoutDocument;
    // This differs from the unbound program name above: with a mirror but no matching node the
    // default name is shown, without a mirror even the name is empty.
    EXPECT_EQ(withoutDocument.mirror(), nullptr);
    EXPECT_EQ(owned<TreeNodeSinkWrapper>(withoutDocument.getSystemName())->name(), "");
    const auto unbound = owned<TreeNodeSinkWrapper>(withoutDocument.getProgramName());
    EXPECT_EQ(unbound->node(), nullptr);
    EXPECT_EQ(unbound->name(), "");
}

TEST_F(ControllerOnScriptedTree, WrappersAndReadsOfSingleNodes)
{
    // The second argument picks the overload: a number looks a node up by the two halves of its
    // qualified id, a role name wraps a single property of the node with that uid.
    EXPECT_EQ(owned<TreeNodeSinkWrapper>(controller.wrapper(0x3FF080u, 1u))->treeuid(), 90);
    // The second half has to match too: this pair would be 0x023FF080, and no node has that id.
    EXPECT_EQ(controller.wrapper(0x3FF080u, 2u), nullptr);
    const auto name = owned<SinglePropertyTreeNodeSinkWrapper>(controller.wrapper(33u, QStringLiteral("name")));
    EXPECT_EQ(name->value().toString(), "Gain");
    EXPECT_EQ(controller.wrapper(999u, QStringLiteral("name")), nullptr);
    // Uid 0 is not treated like an unknown one: it gives a wrapper whose value is invalid, whereas
    // 999 gives no wrapper.
    const auto none = owned<SinglePropertyTreeNodeSinkWrapper>(controller.wrapper(0u, QStringLiteral("name")));
    EXPECT_FALSE(none->value().isValid());

    // The reads below return this fallback unchanged for a role without a value, an unknown role
    // name and an unknown uid alike, so a caller cannot tell these cases apart.
    const QVariant fallback(QStringLiteral("none"));
    EXPECT_EQ(controller.data(90, "displayvalue", fallback).toString(), "Chair A");
    EXPECT_EQ(controller.data(90, "units", fallback), fallback) << "no value held";
    EXPECT_EQ(controller.data(90, "no such role", fallback), fallback);
    EXPECT_EQ(controller.data(90, "iscurrentlyselected", fallback), fallback);
    EXPECT_EQ(controller.data(999, "name", fallback), fallback);

    const auto menu = std::unique_ptr<QAbstractItemModel>(controller.getSubmenuModel(12));
    // The parent is the tree's and not the row above: function 53 would lead to profile 50
    // although row 52 stands between them.
    EXPECT_EQ(controller.parent(menu.get(), 32), 30u);
    EXPECT_EQ(controller.parent(menu.get(), 2), 0u) << "the root has no parent";
    EXPECT_EQ(controller.parent(menu.get(), 999), 0u);
    EXPECT_EQ(controller.parent(&controller, 32), 0u) << "not a list proxy";
}

TEST_F(ControllerOnScriptedTree, TheAttendantProfileIsTheOneWithPrefix255)
{
    // Membership reaches down from the profile: 40 is the profile itself, 42 its function and 43 a
    // parameter of that function. The false cases are an ordinary profile (32), a profile without
    // a prefix (61), a node outside any profile (11) and an unknown uid.
    for (const auto& [uid, attendant] : std::vector<std::pair<UID, bool>>{
             {40, true}, {42, true}, {43, true}, {32, false}, {61, false}, {11, false}, {999, false}}) {
        EXPECT_EQ(controller.isPartOfAttendantProfile(uid), attendant) << uid;
    }
}

TEST_F(ControllerOnScriptedTree, NewFunctionDataNamesTheProfileAndOffersDriveTemplates)
{
    // A precondition on the sample program, not a result: the expectations below are stated for a
    // flexible navigation system.
    ASSERT_TRUE(Kivo::Napis::isFlexibleNavigationSystem(set->napiTable()));
    const auto drive = owned<NewFunctionData>(controller.getNewFunctionDataObject(Enums::Purpose_Drive, 32));
    ASSERT_TRUE(drive);
    EXPECT_EQ(drive->profileName(), "Profile one");
    auto* templates = qobject_cast<QStandardItemModel*>(drive->templateModel());
    ASSERT_TRUE(templates);
    // The template profile has two functions, 52 and 53, but just 52 is a drive function. Its row
    // carries the name as text and the node's uid under Qt::UserRole, which is how a choice leads
    // back to the tree.
    ASSERT_EQ(templates->rowCount(), 1);
    EXPECT_EQ(templates->item(0)->text(), "Template drive");
    EXPECT_EQ(templates->item(0)->data(Qt::UserRole).toUInt(), 52u);
    EXPECT_TRUE(drive->userInputModel());

    for (const int purpose : {Enums::Purpose_Actuators, Enums::Purpose_MouseMover, Enums::Purpose_Utility,
                              Enums::Purpose_SwitchControl}) {
        // The data object exists for these purposes as well and names the profile of function 32;
        // what it lacks is the template model, which is null and not merely empty.
        const auto other = owned<NewFunctionData>(controller.getNewFunctionDataObject(purpose, 32));
        ASSERT_TRUE(other) << purpose;
        EXPECT_EQ(other->profileName(), "Profile one");
        EXPECT_EQ(other->templateModel(), nullptr) << "templates are drive functions only: " << purpose;
    }
    // Outside a profile, and in a profile whose prefix is unknown: no data.
    EXPECT_EQ(controller.getNewFunctionDataObject(Enums::Purpose_Drive, 11), nullptr);
    // Function 61 does lie in a profile, so the missing prefix of profile 60 alone is what makes
    // the result null here.
    EXPECT_EQ(controller.getNewFunctionDataObject(Enums::Purpose_Drive, 61), nullptr);

    // Without a template profile nothing is offered.
    replaceTree(F::group(2, Root, "Program",
                         {group(12, Menu, "Functions", 1,
                                {group(30, Profile, "Profile one", 857440,
                                       {prefixed(31, "Enabled", 1), group(32, Function, "Drive one", 455241)})})}));
    // The data object is still made, because profile 30 and its prefix are found; just the
    // template model is null.
    const auto alone = owned<NewFunctionData>(controller.getNewFunctionDataObject(Enums::Purpose_Drive, 32));
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->templateModel(), nullptr);
}

TEST(NewFunctionInputs, InTheAttendantProfileOnlyADriveFunctionKeepsInputs12And13)
{
    // The last entry is there for its low byte: 0x10C is 256 + 12, so it ends in 12 just as the
    // plain 12 does. It is dropped together with 12 and 13, which shows that the part above the
    // low byte does not count.
    const Kivo::EnumItems items{item(0, "None"), item(6, "Six"), item(12, "Twelve"), item(13, "Thirteen"),
                                item(0x10C, "Twelve on another node")};
    const auto valuesOf = [](const Kivo::EnumItems& list) {
        std::vector<uint32_t> values;
        for (const Kivo::EnumItem& i : list)
            values.push_back(i.value);
        return values;
    };
    struct Case
    {
        int prefix;
        Kivo::Purpose purpose;
        std::vector<uint32_t> kept;
    };
    // Both conditions are needed to drop an input: prefix 255 and a purpose other than drive.
    // Changing either one, as in the last three rows, keeps the whole list, and what is kept stays
    // in its order.
    const std::vector<Case> cases{
        {255, Enums::Purpose_Actuators, {0, 6}},
        {255, Enums::Purpose_Utility, {0, 6}},
        {255, Enums::Purpose_Drive, {0, 6, 12, 13, 0x10C}},
        {1, Enums::Purpose_Actuators, {0, 6, 12, 13, 0x10C}},
        {254, Enums::Purpose_Actuators, {0, 6, 12, 13, 0x10C}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valuesOf(NewFunctionModels::withoutAttendantOnlyInputs(items, uint8_t(c.prefix), c.purpose)), c.kept)
            << c.prefix << " " << int(c.purpose);
}

TEST_F(ControllerOnScriptedTree, ARebuiltMirrorKeepsTheSearchAndEveryResetRefreshesTheViews)
{
    // The spy is attached after SetUp(), so a refresh caused by the first binding is not in its
    // count.
    QSignalSpy refreshed(&controller, &ParameterModelController::controllerRefreshed);
    controller.setFilter(QStringLiteral("gain"));
    // Holding the first mirror keeps its memory in use, so the new mirror cannot get the same
    // address and the comparison below is meaningful.
    const std::shared_ptr<TreeSink> first = controller.mirror();
    controller.parameterSetChanged();
    EXPECT_EQ(refreshed.count(), 0) << "not before the new root arrives";
    deliver();
    // The filter was set on the old mirror. A rebuild that forgot to carry it over would leave the
    // search box and the list in disagreement.
    EXPECT_NE(controller.mirror(), first);
    EXPECT_EQ(controller.mirror()->filterText(), "gain");
    EXPECT_EQ(refreshed.count(), 1);
    // The source replaces its root: the same mirror resets again.
    emit source->added(0, programTree(), 1);
    EXPECT_EQ(refreshed.count(), 2);
}

TEST_F(ControllerOnScriptedTree, EnumAndRuleTermModelsAreOnePerUidUntilTheMirrorResets)
{
    // The first request makes the model and later ones return it. It is a child of the controller,
    // so unlike the list models it must not be put into a unique_ptr.
    QObject* choices = controller.enumModel(33);
    ASSERT_TRUE(qobject_cast<ParameterEnumModel*>(choices));
    EXPECT_EQ(choices->parent(), &controller);
    EXPECT_EQ(controller.enumModel(33), choices);
    QAbstractItemModel* terms = controller.ruleTermsModel(33);
    ASSERT_TRUE(qobject_cast<ParameterRuleTermsModel*>(terms));
    EXPECT_EQ(controller.ruleTermsModel(33), terms);
    EXPECT_EQ(controller.enumModel(999), nullptr);
    EXPECT_EQ(controller.ruleTermsModel(999), nullptr);

    controller.parameterSetChanged();
    deliver();
    EXPECT_NE(controller.enumModel(33), choices);
    EXPECT_NE(controller.ruleTermsModel(33), terms);

    // The same mirror asks for its root again: new nodes, new models; the
    // ones handed out go once the views have let go of them.
    QPointer<QObject> oldChoices = controller.enumModel(33);
    QPointer<QAbstractItemModel> oldTerms = controller.ruleTermsModel(33);
    emit source->added(0, programTree(), 1);
    QObject* newChoices = controller.enumModel(33);
    QAbstractItemModel* newTerms = controller.ruleTermsModel(33);
    // The old models are still alive right after the reset. That also makes the comparisons below
    // sound, since two living objects cannot share an address.
    ASSERT_TRUE(newChoices && newTerms && oldChoices && oldTerms);
    EXPECT_NE(newChoices, oldChoices.data());
    EXPECT_NE(newTerms, oldTerms.data());
    EXPECT_EQ(controller.enumModel(33), newChoices);
    // Objects given to deleteLater() wait for a DeferredDelete event; with no event loop running
    // here, it has to be sent by hand. The null receiver stands for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldChoices.isNull());
    EXPECT_TRUE(oldTerms.isNull());
}

TEST_F(ControllerOnScriptedTree, ALiveDiagnosticsSessionBlocksEveryPositionUpdate)
{
    controller.liveSession = true;
    // The answer is 256 for no uid, a real motion and an unknown one alike, so the live session
    // outweighs whatever the node would say.
    for (const uint uid : {0u, 71u, 999u})
        EXPECT_EQ(controller.canUpdatePosition(uid), 256u) << uid;
    controller.liveSession = false;
    // This pins just that the block is lifted; which other answer motion 71 gets is left open.
    EXPECT_NE(controller.canUpdatePosition(71), 256u);
}

// The controller on the sample chair's program: its menus, the edits that
// reach the parameter set on the set's own thread (and those the set
// refuses), the rule-cell edits as the rule cell receives them, and the
// channel checks.
#include "gui/tree/TreeNodeSink.h"
#include "gui/tree/TreeSink.h"
#include "tests/gui/controller/ControllerTestSupport.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/rules/RuleTermAction.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/fixtures/chair/StoreAtTheLimit.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <set>

using namespace ControllerTest;

namespace {

// The mirror's display type as a plain role number, which typesOf needs because it asks through
// the generic QAbstractItemModel interface.
constexpr int TypeRole = Kivo::itemModelRole(Role::TreeDisplayType);

// Serves events until done holds, at most limitMs.
bool serveUntil(const std::function<bool()>& done, int limitMs = 5000)
{
    // The clock starts before the first look at done, so limitMs bounds the whole wait, give or
    // take one round of event handling.
    QElapsedTimer timer;
    timer.start();
    // done is asked before the clock, so a condition that already holds returns without serving a
    // single event. The short sleep below keeps the loop from spinning while another thread does
    // the work.
    while (!done() && timer.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    // Asked once more after the loop, so a condition met in the last round still counts although
    // the time has run out.
    return done();
}

// The first node below node (pre-order) that pred accepts.
const TreeNodeSink* find(const TreeNodeSink& node, const std::function<bool(const TreeNodeSink&)>& pred)
{
    // The start node is a candidate too and wins over its descendants.
    if (pred(node))
        return &node;
    // Depth first: a match deep in the first child's branch comes before a match in the second
    // child itself. The result is a bare pointer into the tree and does not keep the node alive.
    for (const auto& child : node.children())
        if (const TreeNodeSink* found = find(*child, pred))
            return found;
    return nullptr;
}

// The first menu or custom-type node with that identifier, or null. Nodes of other display types
// are passed over even if they carry the same number.
const TreeNodeSink* menuOf(const TreeSink& mirror, int identifier)
{
    return find(*mirror.root(), [identifier](const TreeNodeSink& n) {
        return (n.treeDisplayType() == CommonDefs::TreeNodeDisplayType_Menu
                || n.treeDisplayType() == CommonDefs::TreeNodeDisplayType_CustomType)
            && n.property(Role::Identifier).toInt() == identifier;
    });
}

// The distinct display types of the model's top-level rows. Order and repetition are lost on
// purpose: ten motions and one motion both give a set of one. A null model gives an empty set.
std::set<int> typesOf(QAbstractItemModel* model)
{
    std::set<int> types;
    for (int row = 0; model && row < model->rowCount(); ++row)
        types.insert(model->data(model->index(row, 0), TypeRole).toInt());
    return types;
}

// Ties a controller to the sample program, so that each test starts with a filled mirror and can
// pick its nodes by their properties rather than by fixed uids.
class ControllerOnSampleProgram : public SampleProgramFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: bind reads the handle of the system that the base class creates here.
        SampleProgramFixture::SetUp();
        bind(controller);
        ASSERT_TRUE(controller.mirror() && controller.mirror()->root());
    }
    // A Q15.16 parameter of that editable level whose maximum differs from its value.
    const TreeNodeSink* editableNumber(int level) const
    {
        // Takes the first match in tree order, or null if the program has none, so callers assert
        // the result before using it.
        return find(*controller.mirror()->root(), [level](const TreeNodeSink& n) {
            return n.treeDisplayType() == CommonDefs::TreeNodeDisplayType_Parameter
                && n.property(Role::ParameterDisplayType).toInt() == CommonDefs::ParamDisplayType_Q15_16
                && n.property(Role::AccessLevel).toInt() == level && !n.property(Role::ReadOnly).toBool()
                && !n.property(Role::Hidden).toBool() && n.property(Role::MaxValue).isValid()
                && n.property(Role::MaxValue).toString() != n.property(Role::DisplayValue).toString();
        });
    }

    // Its source stays null here, so the mirror follows the bound system's tree. As a member of
    // the derived class it is destroyed before the engine and the system of the base class.
    ScriptedController controller;
};

} // namespace

TEST_F(ControllerOnSampleProgram, TheProgramsMenusOfferTheirOwnKindsOfRows)
{
    const TreeSink& mirror = *controller.mirror();
    const TreeNodeSink* home = menuOf(mirror, CommonDefs::MetaProfileId_Home);
    const TreeNodeSink* functions = menuOf(mirror, CommonDefs::MetaProfileId_Custom_Functions);
    const TreeNodeSink* motions = menuOf(mirror, CommonDefs::MetaProfileId_Seating_Motion);
    ASSERT_TRUE(home && functions && motions);
    // A null result is the expected answer for the home menu, unlike for the two menus below.
    EXPECT_EQ(controller.getSubmenuModel(home->uid()), nullptr);
    // The test takes ownership of the returned model, here and for the models below.
    const auto profiles = std::unique_ptr<QAbstractItemModel>(controller.getSubmenuModel(functions->uid()));
    ASSERT_TRUE(profiles);
    // Compared as whole sets: a missing kind fails as much as an additional one.
    EXPECT_EQ(typesOf(profiles.get()),
              (std::set<int>{CommonDefs::TreeNodeDisplayType_Profile, CommonDefs::TreeNodeDisplayType_Function}));
    const auto seating = std::unique_ptr<QAbstractItemModel>(controller.getSubmenuModel(motions->uid()));
    ASSERT_TRUE(seating);
    EXPECT_EQ(typesOf(seating.get()), std::set<int>{CommonDefs::TreeNodeDisplayType_Motion});
    const auto menu = std::unique_ptr<QAbstractItemModel>(controller.getMenuModel());
    ASSERT_TRUE(menu);
    EXPECT_GT(menu->rowCount(), 2);
}

TEST_F(ControllerOnSampleProgram, EditsReachTheSetOnItsThreadAndTheViewsThroughTheMirror)
{
    const TreeNodeSink* number = editableNumber(Enums::AccessLevel_Dealer);
    ASSERT_TRUE(number);
    // The uid and the maximum are copied out now, and the node is held by a shared pointer, so the
    // later checks do not depend on the bare pointer.
    const uint uid = number->uid();
    const QString maximum = number->property(Role::MaxValue).toString();
    const std::shared_ptr<TreeNodeSink> shown = controller.mirror()->node(uid);

    // The set works on a thread of its own, as the engine's does.
    QThread engineThread;
    // QThread's default run serves an event loop, which queued calls to the set need. The set is
    // moved from the test's thread, as Qt lets an object be pushed only from the thread it lives
    // in.
    engineThread.start();
    set->moveToThread(&engineThread);
    std::vector<QThread*> editedOn;
    const std::shared_ptr<Kivo::Parameter> parameter = set->treeParameterForUid(uid);
    ASSERT_TRUE(parameter);
    // A direct connection runs the lambda in the thread that emits, so it records where the change
    // was made. A queued one would record the receiver's thread and prove nothing about the edit.
    QObject::connect(parameter.get(), &Kivo::Parameter::dataChanged, parameter.get(),
                     [&editedOn] { editedOn.push_back(QThread::currentThread()); }, Qt::DirectConnection);

    // Uids 0 and 1 are never edited, whatever the value.
    controller.setValue(0, maximum);
    controller.setValue(1, maximum);
    controller.setValue(uid, maximum);
    // The change has to travel back from the other thread, so the test serves its own events until
    // the mirror's node shows the new text or the limit passes.
    EXPECT_TRUE(serveUntil([&] { return shown->property(Role::DisplayValue).toString() == maximum; }))
        << shown->property(Role::DisplayValue).toString().toStdString() << " not " << maximum.toStdString();
    // Guards front() below, which is undefined on an empty vector.
    ASSERT_FALSE(editedOn.empty());
    EXPECT_EQ(editedOn.front(), &engineThread);

    // Only a departure from the maximum is awaited; the text of the minimum is not checked.
    controller.setToMin(uid);
    EXPECT_TRUE(serveUntil([&] { return shown->property(Role::DisplayValue).toString() != maximum; }));

    // The set must be handed back by the thread it lives in, so the move runs there while this
    // thread blocks. It has to precede quit: without a running event loop the queued call would
    // not be served and the wait would not end.
    QMetaObject::invokeMethod(set.get(), [this] { set->moveToThread(QCoreApplication::instance()->thread()); },
                              Qt::BlockingQueuedConnection);
    engineThread.quit();
    // A QThread object must not be destroyed while its thread still runs, and engineThread goes
    // out of scope here.
    engineThread.wait();
}

TEST_F(ControllerOnSampleProgram, TheSetRefusesEditsTheUserMayNotMake)
{
    const TreeNodeSink* number = editableNumber(Enums::AccessLevel_Dealer);
    ASSERT_TRUE(number);
    const uint uid = number->uid();
    const std::shared_ptr<Kivo::Parameter> parameter = set->treeParameterForUid(uid);
    ASSERT_TRUE(parameter);
    // Read from the set's own parameter, not from the mirror, so the checks show what the set
    // holds rather than what the views were told.
    const QString before = parameter->property(Role::DisplayValue).toString();
    const QString maximum = number->property(Role::MaxValue).toString();

    // Below the parameter's level: neither a value nor a step reaches it.
    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_Factory);
    controller.setValue(uid, maximum);
    controller.setToMax(uid);
    controller.increment(uid);
    // The set shares the test's thread here, so a few rounds of events let queued edits arrive.
    // Without them the value could be unchanged only because nothing had been delivered yet.
    deliver();
    EXPECT_EQ(parameter->property(Role::DisplayValue).toString(), before);

    // A read-only parameter refuses even a user of the highest level.
    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_HVREngineering);
    parameter->setReadOnly(true);
    controller.setValue(uid, maximum);
    deliver();
    EXPECT_EQ(parameter->property(Role::DisplayValue).toString(), before);

    // The counter-check: the same edit by the same user goes through once the flag is gone, so it
    // was the flag that stopped it above.
    parameter->setReadOnly(false);
    controller.setValue(uid, maximum);
    deliver();
    EXPECT_EQ(parameter->property(Role::DisplayValue).toString(), maximum);
}

TEST_F(ControllerOnSampleProgram, ChannelChecksFollowTheLevelAndTheProgram)
{
    // Names no particular node. The cases that use it turn on the section, the level and the
    // module's sort order.
    const uint any = 0;
    struct Case
    {
        const char* what;
        uint result;
        uint expected;
    };
    // The calls run while this table is built, so the loop below only compares. By the labels,
    // level 8 is a factory user, 16 a dealer and 32 an OEM. A result of 0 allows the step; any
    // other value is the reason for the refusal, such as 4 for a level that is too low.
    const std::vector<Case> cases{
        {"a dealer adds a position", controller.canAddChannel(24, 16), 0},
        {"a dealer adds no motion", controller.canAddChannel(20, 16), 4},
        {"an OEM adds a motion", controller.canAddChannel(20, 32), 0},
        {"no module to add", controller.canAddChannel(22, 32, false), 16},
        {"a module to add", controller.canAddChannel(22, 32, true), 0},
        {"a dealer adds no module", controller.canAddChannel(22, 16, true), 4},
        {"a section without channels", controller.canAddChannel(21, 64), 0},
        {"a factory user adds nothing", controller.canAddChannel(24, 8), 4},
        {"a module that cannot be deleted", controller.canDeleteChannel(22, any, 32, 99999), 8},
        {"a module without sort order", controller.canDeleteChannel(22, any, 32), 8},
        {"nothing to delete", controller.canDeleteChannel(99, any, 64), 32},
        {"an OEM deletes a trigger angle", controller.canDeleteChannel(23, any, 32), 0},
        {"a dealer deletes no chair angle", controller.canDeleteChannel(25, any, 16), 4},
        {"an OEM deletes a position", controller.canDeleteChannel(24, any, 32), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // The level outranks the other reasons. Section 99 gave 32 at level 64 and section 22 without
    // a sort order gave 8 at level 32, yet both give 4 for a factory user.
    for (const int section : {20, 22, 23, 24, 25, 99})
        EXPECT_EQ(controller.canDeleteChannel(section, any, 8), 4u) << "factory, section " << section;

    // A module of the program's catalogue by its sort order.
    const auto modules = KivoQDX::instance().modulesForNapis(set->napiTableBytes());
    ASSERT_FALSE(modules.empty());
    const auto& module = modules.front();
    // With a sort order from the catalogue the answer is 0, where the unknown 99999 gave 8.
    EXPECT_EQ(controller.canDeleteChannel(22, any, 64, uint(module.sortOrder)), 0u);
    // An OEM is refused only by a module whose own level lies higher, so the check is skipped if
    // the first module's level does not.
    if (module.accessLevel > Enums::AccessLevel_OEM) {
        EXPECT_EQ(controller.canDeleteChannel(22, any, 32, uint(module.sortOrder)), 4u);
    }
}

TEST_F(ControllerOnSampleProgram, ADealerDeletesThePositionsHeAddedAndAModuleGoesAtItsOwnLevel)
{
    const TreeNodeSink* position = find(*controller.mirror()->root(), [](const TreeNodeSink& n) {
        return n.treeDisplayType() == CommonDefs::TreeNodeDisplayType_Position;
    });
    ASSERT_NE(position, nullptr);
    // The position's prefix is its parameters'.
    const TreeNodeSink* row = find(*position, [](const TreeNodeSink& n) {
        // Takes the first node with a prefix; the value is then narrowed to the eight bits that a
        // parameter id is given here.
        return n.property(Role::ParameterPrefix).isValid();
    });
    ASSERT_NE(row, nullptr);
    const auto prefix = uint8_t(row->property(Role::ParameterPrefix).toUInt());
    const std::shared_ptr<Kivo::Parameter> addedByDealer = set->findParameter(Kivo::PId(1103, prefix, false));
    ASSERT_TRUE(addedByDealer);
    // Parameter 1103 under the position's prefix decides the dealer's case: raw 0 gives 4, raw 1
    // gives 0. No events are served between write and check, so the answer must follow the set at
    // once.
    addedByDealer->setWordValue(Kivo::ScalarValue::fromRaw(0));
    EXPECT_EQ(controller.canDeleteChannel(24, position->uid(), Enums::AccessLevel_Dealer), 4u) << "the maker's position";
    addedByDealer->setWordValue(Kivo::ScalarValue::fromRaw(1));
    EXPECT_EQ(controller.canDeleteChannel(24, position->uid(), Enums::AccessLevel_Dealer), 0u) << "his own";

    bool aboveOem = false;
    for (const auto& module : KivoQDX::instance().modulesForNapis(set->napiTableBytes())) {
        // Asks at the module's own level, but not below OEM: a module of a lower level is asked
        // for as an OEM, one of a higher level at that level.
        const uint level = uint(std::max<int>(module.accessLevel, Enums::AccessLevel_OEM));
        aboveOem = aboveOem || module.accessLevel >= Enums::AccessLevel_OEM;
        EXPECT_EQ(controller.canDeleteChannel(22, 0, level, uint(module.sortOrder)), 0u) << module.sortOrder;
    }
    // If no module reached the OEM level, the maximum above would be OEM throughout and the loop
    // would pass without a module's own level ever counting.
    EXPECT_TRUE(aboveOem) << "a module of the OEM level or above shows the limit";
}

TEST(ControllerOnFullProgram, NoPositionCanBeAddedWhenEveryPrefixIsTaken)
{
    KivoTest::ChairValueOptions options;
    options.program = KivoTest::programAtTheLimit();
    bool ok = false;
    const auto full = KivoTest::populatedSet(KivoTest::napiTableAtTheLimit(), options, nullptr, &ok);
    // Both are needed: the pointer shows that there is a set, the flag that filling it succeeded.
    ASSERT_TRUE(full && ok);
    KivoEngine engine;
    const auto system = Kivo::System::create();
    system->setParameterSet(full);
    engine.addDocument(system);
    // Declared after the engine and the system, hence destroyed before them.
    ParameterModelController controller;
    controller.set_kivoEngine(&engine);
    controller.set_handle(int(system->handle()));
    EXPECT_EQ(controller.canAddChannel(24, 16), 2u);
    // Both reasons apply here, yet the result is 4 alone, not 2 and not the sum 6.
    EXPECT_EQ(controller.canAddChannel(24, 8), 4u) << "the level is asked first";
}

// A rule-cell edit arrives at the cell's parameter as one RuleTermAction.
TEST(ControllerRuleCellEdits, EachEditArrivesAsOneActionWithItsFields)
{
    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_HVREngineering);
    // A shared pointer calls its deleter even for a null pointer, so the level is cleared on every
    // way out of the test, a failed ASSERT included.
    const std::shared_ptr<void> levelBack(nullptr, [](void*) { AccessLevels::instance()->clearKeyAccessLevel(); });
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::vosk2Set();
    ASSERT_TRUE(set);
    const std::shared_ptr<KivoTest::TestParameter> cell = KivoTest::parameterOf(*set, 10, 1);
    // The cell records in offered what reaches it, which is how the loop below sees each edit.
    ASSERT_TRUE(cell && set->add(cell));
    KivoSql::UserNavigationFunction drive;
    drive.id = 7;
    drive.prefix = 1;
    set->userNavManager().userProfileTable().insertProfile(0, {1, 0, {drive}});
    // The cell and the profile go in first, because the node looked up below has to be part of the
    // built tree.
    ASSERT_TRUE(set->buildTree(true));
    set->finalise();
    const Kivo::TreeNodeSource* node = Kivo::TreeNodeSource::find(set->treeSource()->root(), 10, false);
    ASSERT_TRUE(node);
    const uint uid = node->uid();
    KivoEngine engine;
    const auto system = Kivo::System::create();
    system->setParameterSet(set);
    engine.addDocument(system);
    ParameterModelController controller;
    controller.set_kivoEngine(&engine);
    controller.set_handle(int(system->handle()));

    using A = Kivo::RuleTermAction;
    struct Case
    {
        const char* what;
        // Kept as a function, not called while the table is built, so that the loop can count the
        // cell's records before and after each edit.
        std::function<void()> edit;
        A expected;
    };
    // The expected fields are action, term, list and entry. The controller takes the list before
    // the term, so choosing with 3 and 7 must arrive as term 3, entry 7. Zeros fill the fields an
    // action does not use.
    const std::vector<Case> cases{
        {"show the new term", [&] { controller.setAddRuleVisibility(uid, true); }, {A::ShowNewTerm, 0, 0, 0}},
        {"hide it", [&] { controller.setAddRuleVisibility(uid, false); }, {A::HideNewTerm, 0, 0, 0}},
        {"add it", [&] { controller.addRuleTerm(uid); }, {A::AddNewTerm, 0, 0, 0}},
        {"delete term 2", [&] { controller.deleteRuleTerm(uid, 2); }, {A::DeleteTerm, 2, 0, 0}},
        {"choose entry 7 of list 3 of term 3",
         [&] { controller.setRuleTermListValue(uid, Enums::RuleCellList_OUTPUT_LIST2, 3, 7); },
         {A::ChooseTermEntry, 3, Enums::RuleCellList_OUTPUT_LIST2, 7}},
        {"choose entry 5 of the new term's condition list",
         [&] { controller.setNewRuleTermListValue(uid, Enums::RuleCellList_CONDITION_LIST1, 5); },
         {A::ChooseNewTermEntry, 0, Enums::RuleCellList_CONDITION_LIST1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = cell->offered.size();
        c.edit();
        // Exactly one more record: an edit split in two fails just like a lost one. It is an
        // ASSERT because back() below needs a record.
        ASSERT_EQ(cell->offered.size(), before + 1);
        const QVariant& sent = cell->offered.back();
        // Checked before value<A>(), which returns a default-made action for a foreign type and
        // would blur the failure.
        ASSERT_EQ(sent.userType(), qMetaTypeId<Kivo::RuleTermAction>());
        const A action = sent.value<A>();
        EXPECT_EQ(action.action, c.expected.action);
        // Only these two actions address an existing term, so the index is not compared for the
        // others.
        if (c.expected.action == A::DeleteTerm || c.expected.action == A::ChooseTermEntry) {
            EXPECT_EQ(action.termIndex, c.expected.termIndex);
        }
        // Relies on the order of the action values: both choosing actions must stand at
        // ChooseTermEntry or later for their list and entry to be compared.
        if (c.expected.action >= A::ChooseTermEntry) {
            EXPECT_EQ(action.list, c.expected.list);
            EXPECT_EQ(action.entry, c.expected.entry);
        }
    }
}

// Channels added to and deleted from a document at the levels the views
// offer them, the page context of a name, and the market releases a
// document is offered.
#include "tests/engine/edit/EditRig.h"

#include "tests/common/migration/MigrationTestSupport.h"
#include "tests/engine/edit/EditPrograms.h"
#include "tests/common/system/SystemTestSupport.h"
#include "tests/support/UserFunctions.h"

#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/migration/Migration.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int Factory = 8;
constexpr int Dealer = 16;
constexpr int Oem = 32;
// Looked up once per motion: prefix 1 finds the sample's own motion, prefix 2 the one a test adds.
constexpr uint32_t MotionMarker = 0x80002B;

using Kivo::PId;

class EngineChannels : public ::testing::Test
{
protected:
    EngineChannels() { edit.rig.answerDialogs({}); }

    // The channel node whose marker parameter is at the prefix.
    unsigned channelUid(uint handle, uint32_t marker, uint8_t prefix)
    {
        const std::shared_ptr<Kivo::Parameter> parameter = edit.set(handle)->findParameter(PId(marker, prefix, false));
        const Kivo::TreeNodeSource* node = parameter ? parameter->treeNodeSource() : nullptr;
        // Climbs from the marker's own node towards the root until a node is displayed as a
        // motion. A missing parameter, or a climb that runs past the root, gives 0, so callers
        // check for 0 before using the uid.
        while (node && node->data() && node->data()->displayType() != CommonDefs::TreeNodeDisplayType_Motion)
            node = node->parent();
        return node ? node->uid() : 0;
    }

    EditRig edit;
};

} // namespace

TEST_F(EngineChannels, AChannelIsAddedOnlyFromItsKindsLevel)
{
    // The same call changes its outcome with the level alone: Position is refused at 8 and added
    // at 16, while Motion and the module are refused at 16 and added at 32. The two angle kinds
    // are tried at 16 only, where they are refused.
    const struct
    {
        uint type;
        uint key;
        int level;
        bool added;
    } cases[] = {
        {CommonDefs::Position, 0, Factory, false}, {CommonDefs::Position, 0, Dealer, true},
        {CommonDefs::Motion, 0, Dealer, false},    {CommonDefs::Motion, 0, Oem, true},
        {CommonDefs::ChairAngle, 0, Dealer, false}, {CommonDefs::TriggerAngle, 0, Dealer, false},
        {CommonDefs::ZOR7xxModule, 0, Dealer, false}, {CommonDefs::ZOR7xxModule, 0, Oem, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.level);
        const KivoTest::AccessLevelScope level(c.level);
        // A fresh document for each case, so a channel added by one case cannot influence the
        // next.
        const uint handle = edit.addDocument();
        const size_t before = edit.set(handle)->parameters().size();
        // The recorded uids pile up over the cases, so each case counts from here: one call has to
        // signal exactly once, whether it adds or refuses.
        const size_t sent = edit.added().size();
        const EngineRig::TaskOutcome outcome =
            edit.run([&](KivoEngine* e) { e->addChannel(handle, c.type, c.key, true); });
        ASSERT_EQ(edit.added().size(), sent + 1);
        const uint uid = edit.added().back();
        // Task result and signal have to agree on the uid; a refusal gives 0 in both.
        EXPECT_EQ(outcome.result.toUInt(), uid);
        if (c.added) {
            EXPECT_FALSE(outcome.failed) << outcome.text.toStdString();
            EXPECT_NE(uid, 0u);
            EXPECT_TRUE(edit.set(handle)->treeSource()->nodeByUid(uid));
            EXPECT_GT(edit.set(handle)->parameters().size(), before);
        } else {
            EXPECT_TRUE(outcome.failed);
            EXPECT_EQ(outcome.code, EngineError::GenericOperationError);
            EXPECT_EQ(outcome.text, QStringLiteral("insufficient access level"));
            EXPECT_EQ(uid, 0u);
            // An unchanged parameter count shows that the refusal came before anything was put
            // into the set.
            EXPECT_EQ(edit.set(handle)->parameters().size(), before);
        }
    }
}

TEST_F(EngineChannels, WithoutADocumentTheSelectionIsClearedAndNothingIsShown)
{
    const KivoTest::AccessLevelScope oem(Oem);
    const EngineRig::TaskOutcome outcome = edit.run([](KivoEngine* e) {
        e->addChannel(4242, CommonDefs::Motion, 0, true);
        e->addChannel(4242, CommonDefs::Motion, 0, false);
        e->deleteChannel(4242, CommonDefs::TreeNodeDisplayType_Motion, 1, 0, true);
    });
    // An unknown handle is not an error of the task. Of the three calls only one may signal, with
    // uid 0 to clear the selection; the add whose last argument is false and the deletion stay
    // silent.
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(edit.added(), std::vector<uint>{0u});
    EXPECT_TRUE(edit.deleted().empty());
    for (const QString& line : edit.rig.log())
        EXPECT_FALSE(line.startsWith(QStringLiteral("notification"))) << line.toStdString();
}

TEST_F(EngineChannels, AMotionIsDeletedFromTheOemLevelAndTheNextNodeIsSelected)
{
    const uint handle = edit.addDocument();
    // Taken while the sample has a single motion; the uid stays the way to name this channel after
    // a second one is added.
    const unsigned uid = channelUid(handle, MotionMarker, 1);
    ASSERT_NE(uid, 0u);
    {
        const KivoTest::AccessLevelScope dealer(Dealer);
        const EngineRig::TaskOutcome refused = edit.run(
            [&](KivoEngine* e) { e->deleteChannel(handle, CommonDefs::TreeNodeDisplayType_Motion, uid, 0, true); });
        EXPECT_EQ(refused.code, EngineError::GenericOperationError);
        // The refusal signals too, with 0 and not the uid. This entry stays recorded, which is why
        // two entries are expected after the deletion that succeeds.
        EXPECT_EQ(edit.deleted(), std::vector<uint>{0u});
        EXPECT_TRUE(edit.set(handle)->findParameter(PId(MotionMarker, 1, false)));
    }
    const KivoTest::AccessLevelScope oem(Oem);
    // A second motion takes the first one's place in the tree.
    const EngineRig::TaskOutcome second =
        edit.run([&](KivoEngine* e) { e->addChannel(handle, CommonDefs::Motion, 0, false); });
    // The first motion still holds prefix 1, so the added one is found at prefix 2.
    const unsigned next = channelUid(handle, MotionMarker, 2);
    ASSERT_NE(next, 0u);
    EXPECT_EQ(second.result.toUInt(), next);
    const EngineRig::TaskOutcome outcome = edit.run(
        [&](KivoEngine* e) { e->deleteChannel(handle, CommonDefs::TreeNodeDisplayType_Motion, uid, 0, true); });
    EXPECT_FALSE(outcome.failed) << outcome.text.toStdString();
    ASSERT_EQ(edit.deleted().size(), 2u);
    // The signal names the node to select afterwards, not the one removed, and the task's result
    // repeats it.
    EXPECT_EQ(edit.deleted().back(), next);
    EXPECT_EQ(outcome.result.toUInt(), next);
    // The second motion was added with false as the last argument, so no channelAdded was sent for
    // it.
    EXPECT_TRUE(edit.added().empty());
    EXPECT_FALSE(edit.set(handle)->findParameter(PId(MotionMarker, 1, false)));
    EXPECT_FALSE(edit.set(handle)->treeSource()->nodeByUid(uid));
}

TEST_F(EngineChannels, AModuleSectionFindsItsModuleBySortOrder)
{
    const KivoTest::AccessLevelScope oem(Oem);
    const uint handle = edit.addDocument();
    // The sample's second control-I/O module, added and then deleted by the
    // sort order the tree gives it.
    const EngineRig::TaskOutcome added =
        edit.run([&](KivoEngine* e) { e->addChannel(handle, CommonDefs::ZOR7xxModule, 0, true); });
    const unsigned uid = added.result.toUInt();
    ASSERT_NE(uid, 0u);
    // This parameter at prefix 2 stands for the added module from here on: it must survive the
    // refused deletion and be gone after the accepted one.
    ASSERT_TRUE(edit.set(handle)->findParameter(PId(400, 2, false)));
    // Stays -1 if no offered module matches, and the assertion after the loop then stops the test
    // before the value is cast to uint.
    int sortOrder = -1;
    // The sort order is read from the modules offered for this set's own NAPI table, matched by
    // the same type and key 0 that addChannel was given, so the test does not depend on a fixed
    // number.
    for (const KivoQdxModules::AddableModule& module : KivoQDX::instance().modulesForNapis(edit.set(handle)->napiTableBytes()))
        if (module.moduleDisplayNameId == CommonDefs::ZOR7xxModule && module.moduleKey == 0)
            sortOrder = module.sortOrder;
    ASSERT_GE(sortOrder, 0);

    // A sort order no module has: nothing is deleted, nothing is signalled.
    edit.run([&](KivoEngine* e) { e->deleteChannel(handle, CommonDefs::TreeNodeDisplayType_Module, uid, 99999, true); });
    EXPECT_TRUE(edit.deleted().empty());
    EXPECT_TRUE(edit.set(handle)->treeSource()->nodeByUid(uid));

    // The sample's utility function keeps its settings on the module's
    // channel at prefix 1: the deletion is refused with a notice naming it
    // (in the window; the command line has no notices).
    edit.rig.engine().setCliMode(false);
    // Fetched by its translation id, so the expected notice follows whatever translation is
    // loaded.
    const QString title = qtTrId("gui.error.module_keeps_function_settings.title");
    const EngineRig::TaskOutcome refused = edit.run(
        [&](KivoEngine* e) { e->deleteChannel(handle, CommonDefs::TreeNodeDisplayType_Module, uid, uint(sortOrder), true); });
    EXPECT_EQ(refused.result.toUInt(), 0u);
    // The unknown sort order above left no entry, so this single 0 comes from the refusal.
    EXPECT_EQ(edit.deleted(), std::vector<uint>{0u});
    EXPECT_EQ(edit.rig.count(QStringLiteral("notification %1").arg(title)), 1);
    EXPECT_TRUE(edit.set(handle)->treeSource()->nodeByUid(uid));
    EXPECT_TRUE(edit.set(handle)->findParameter(PId(400, 2, false)));

    // With the function deleted first, the module goes.
    bool functionDeleted = false;
    // Runs as a task so that the set is changed on the engine's thread, where it was built. The
    // flag is asserted outside, because a fatal assertion inside would leave only the lambda.
    edit.run([&](KivoEngine*) {
        functionDeleted = KivoTest::deleteUserFunction(*edit.set(handle), Enums::Purpose_Utility, 1);
    });
    ASSERT_TRUE(functionDeleted);
    const EngineRig::TaskOutcome deleted = edit.run(
        [&](KivoEngine* e) { e->deleteChannel(handle, CommonDefs::TreeNodeDisplayType_Module, uid, uint(sortOrder), true); });
    // The count covers the whole test: still 1 means that the accepted deletion raised no further
    // notice.
    EXPECT_EQ(edit.rig.count(QStringLiteral("notification %1").arg(title)), 1);
    EXPECT_FALSE(deleted.failed) << deleted.text.toStdString();
    EXPECT_EQ(edit.deleted().size(), 2u);
    EXPECT_FALSE(edit.set(handle)->treeSource()->nodeByUid(uid));
    EXPECT_FALSE(edit.set(handle)->findParameter(PId(400, 2, false)));
}

TEST_F(EngineChannels, AContextNameIsMatchedExactly)
{
    // Only the exact spelling finds an id: lower-case "profiles" gives 0 and a console line, while
    // a null or empty name gives 0 without one.
    const struct
    {
        QString name;
        int id;
        QString console;
    } cases[] = {
        {QStringLiteral("Profiles"), 857440, QString()},
        {QStringLiteral("Trigger Angles"), 1138375, QString()},
        {QString(), 0, QString()},
        {QStringLiteral(""), 0, QString()},
        {QStringLiteral("profiles"), 0, QStringLiteral("profiles is not a known context, leaving context as empty.\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QString console;
        // No case expects -1, so a call that never ran cannot pass for the id 0.
        int id = -1;
        edit.run([&](KivoEngine* e) { id = int(e->getContextAsMetaProfileId(c.name)); }, &console);
        EXPECT_EQ(id, c.id);
        // Qt compares a null QString equal to an empty one, so QString() in the table means
        // nothing was printed.
        EXPECT_EQ(console, c.console);
    }
}

TEST_F(EngineChannels, MigrationsAreOfferedFromTheDealerLevelForAValidSet)
{
    using namespace KivoTest::MigrationVectors;
    const uint handle = edit.addDocument([] { return KivoTest::validProgram({a42}); });
    const uint invalid = edit.addDocument([] { return KivoTest::migrationSet({a42}); }); // holds invalid parameters
    // Guards the setup: without the invalid bit, the second document would not differ from the
    // first in what this test is about.
    ASSERT_NE(edit.set(invalid)->state() & 2u, 0u);

    const auto offered = [&](uint h) {
        QStringList list;
        edit.run([&](KivoEngine* e) { list = e->getAvailableMigrations(h); });
        return list;
    };
    // Turns the migration into text inside the task, with "none" for a null pointer, so that both
    // outcomes compare as strings.
    const auto found = [&](uint h, bool force) {
        QString target;
        edit.run([&](KivoEngine* e) {
            const Migration* migration = e->getMigration(h, QString(), force);
            target = migration ? migration->targetVersion() : QStringLiteral("none");
        });
        return target;
    };
    {
        const KivoTest::AccessLevelScope factory(Factory);
        EXPECT_TRUE(offered(handle).isEmpty());
        EXPECT_EQ(found(handle, false), QStringLiteral("none"));
        // Forcing gets past the level, but not past an invalid set, as the last argument's effect
        // at the higher levels shows below.
        EXPECT_NE(found(handle, true), QStringLiteral("none"));
    }
    for (int level : {Dealer, Oem}) {
        const KivoTest::AccessLevelScope scope(level);
        const QStringList list = offered(handle);
        EXPECT_FALSE(list.isEmpty()) << level;
        // Without a name, the last migration offered is chosen: of two, the one at index 1. An
        // empty list makes value(-1) return an empty string, so the check fails without reading
        // out of range.
        EXPECT_EQ(found(handle, false), list.value(list.size() - 1)) << level;
        EXPECT_TRUE(offered(invalid).isEmpty()) << level;
        EXPECT_EQ(found(invalid, true), QStringLiteral("none")) << level;
        EXPECT_TRUE(offered(4242).isEmpty());
    }
}

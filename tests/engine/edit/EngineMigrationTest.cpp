// Migrating a file document: who may, what the question decides, the
// rebuild it queues, and what the command line's migration type changes.
#include "tests/engine/edit/EditPrograms.h"
#include "tests/engine/edit/EditRig.h"

#include "tests/common/migration/MigrationTestSupport.h"
#include "tests/common/system/SystemTestSupport.h"

#include "engine/core/EngineError.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/migration/MR42ToMR43Migration.h"
#include "KivoCommon/migration/Migration.h"
#include "KivoCommon/migration/MigrationSteps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace {

using namespace KivoTest::MigrationVectors;

constexpr int Factory = 8;
constexpr int Dealer = 16;

struct Migrated
{
    bool result = false;
    EngineRig::TaskOutcome outcome;
    QStringList pending;
    int statusChanges = 0;
    // Each document's vectors, taken in the task (a queued rebuild may follow).
    std::vector<std::vector<int32_t>> vectors;
};

class EngineMigration : public ::testing::Test
{
protected:
    EngineMigration()
    {
        QObject::connect(&edit.rig.engine(), &KivoEngine::migrationStatusChanged, &edit.rig.engine(),
                         [this] { ++statusChanges; }, Qt::DirectConnection);
    }

    // The GUI's engine (questions answered in turn) or the command line's.
    void guiMode(std::vector<int> answers)
    {
        edit.rig.engine().setCliMode(false);
        edit.rig.answerDialogs({std::move(answers)});
    }

    Migrated migrate(const std::vector<uint>& handles, KivoEngine::MigrationType type)
    {
        Migrated migrated;
        const int before = statusChanges;
        migrated.outcome = edit.run([&](KivoEngine* e) {
            for (uint handle : handles)
                migrated.result = e->migrateConfiguration(handle, QString(), type);
            migrated.pending = e->pendingTaskNames();
            for (uint handle : handles)
                migrated.vectors.push_back(KivoTest::vectorIdsOf(*e->parameterSet(handle)));
        });
        migrated.statusChanges = statusChanges - before;
        return migrated;
    }

    int questions() const
    {
        int asked = 0;
        for (const QString& line : edit.rig.log())
            asked += line.startsWith(QStringLiteral("question")) ? 1 : 0;
        return asked;
    }

    uint document() { return edit.addDocument([] { return KivoTest::validProgram({a42}); }); }
    std::vector<int32_t> vectors(uint handle) { return KivoTest::vectorIdsOf(*edit.set(handle)); }

    EditRig edit;
    std::atomic<int> statusChanges{0};
};

} // namespace

TEST_F(EngineMigration, ADealerConvertsAFileAfterTheQuestionAndItsRebuildIsQueuedOnce)
{
    const KivoTest::AccessLevelScope dealer(Dealer);
    guiMode({0, 0});
    const uint first = document();
    const uint second = document();
    ASSERT_EQ(vectors(first), std::vector<int32_t>{a42});
    const Migrated migrated = migrate({first, second}, KivoEngine::MigrationType::GUI);
    EXPECT_TRUE(migrated.result);
    EXPECT_FALSE(migrated.outcome.failed) << migrated.outcome.text.toStdString();
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(migrated.statusChanges, 2);
    EXPECT_EQ(edit.messages(), (QStringList{QStringLiteral("true"), QStringLiteral("true")}));
    ASSERT_EQ(migrated.vectors.size(), 2u);
    EXPECT_NE(migrated.vectors.at(0), std::vector<int32_t>{a42});
    EXPECT_NE(migrated.vectors.at(1), std::vector<int32_t>{a42});
    // One reload stays pending: the second replaced the first.
    EXPECT_EQ(migrated.pending.count(QStringLiteral("reloadDocument")), 1);
    // It rebuilds the second document only (without a chair it then reports
    // the store it cannot judge).
    ASSERT_TRUE(edit.rig.waitFor(QStringLiteral("opened %1").arg(second)));
    edit.rig.runTask([](KivoEngine*) {});
    int reloads = 0;
    for (const QString& line : edit.rig.log())
        reloads += line.startsWith(QStringLiteral("finished reloadDocument")) ? 1 : 0;
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(edit.rig.count(QStringLiteral("opened %1").arg(first)), 0);
}

TEST_F(EngineMigration, CancelOrALowLevelLeavesTheProgramAsItWas)
{
    const struct
    {
        const char* name;
        int level;
        bool gui;
        KivoEngine::MigrationType type;
        int asked;
        QString message;
    } cases[] = {
        {"cancelled", Dealer, true, KivoEngine::MigrationType::GUI, 1, QStringLiteral("true")},
        {"below the dealer in the GUI", Factory, true, KivoEngine::MigrationType::GUI, 0, QStringLiteral("false")},
        // Only the command line's engine honours CLI; in the GUI it asks.
        {"CLI named in the GUI", Factory, true, KivoEngine::MigrationType::CLI, 0, QStringLiteral("false")},
        {"CLI named in the GUI, cancelled", Dealer, true, KivoEngine::MigrationType::CLI, 1, QStringLiteral("true")},
        // The command line below the Developer level keeps the Dealer condition.
        {"command line below the dealer", Factory, false, KivoEngine::MigrationType::CLI, 0, QStringLiteral("false")},
        // The GUI type on the command line asks, and the answer given there is "cancel".
        {"GUI type on the command line", Dealer, false, KivoEngine::MigrationType::GUI, 0, QStringLiteral("true")},
    };
    guiMode(std::vector<int>(8, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KivoTest::AccessLevelScope level(c.level);
        edit.rig.engine().setCliMode(!c.gui);
        const int askedBefore = questions();
        const size_t messagesBefore = edit.messages().size();
        const uint handle = document();
        const Migrated migrated = migrate({handle}, c.type);
        EXPECT_FALSE(migrated.result);
        EXPECT_FALSE(migrated.outcome.failed);
        EXPECT_EQ(migrated.outcome.code, 0);
        EXPECT_EQ(questions() - askedBefore, c.asked);
        ASSERT_EQ(size_t(edit.messages().size()), messagesBefore + 1);
        EXPECT_EQ(edit.messages().back(), c.message);
        EXPECT_EQ(migrated.statusChanges, 0);
        EXPECT_EQ(migrated.vectors.at(0), std::vector<int32_t>{a42});
        EXPECT_FALSE(migrated.pending.contains(QStringLiteral("reloadDocument")));
    }
}

TEST_F(EngineMigration, TheCommandLineConvertsWithoutQuestionOrRebuild)
{
    edit.rig.engine().setCliMode(true);
    const KivoTest::AccessLevelScope dealer(Dealer);
    const uint handle = document();
    const Migrated migrated = migrate({handle}, KivoEngine::MigrationType::CLI);
    EXPECT_TRUE(migrated.result);
    EXPECT_EQ(migrated.statusChanges, 1);
    EXPECT_NE(migrated.vectors.at(0), std::vector<int32_t>{a42});
    EXPECT_FALSE(migrated.pending.contains(QStringLiteral("reloadDocument")));
    EXPECT_EQ(questions(), 0);
}

TEST_F(EngineMigration, AProgramWithInvalidParametersIsNeverConverted)
{
    const KivoTest::AccessLevelScope oem(32);
    edit.rig.engine().setCliMode(true);
    const uint handle = edit.addDocument([] { return KivoTest::migrationSet({a42}); });
    ASSERT_NE(edit.set(handle)->state() & 2u, 0u);
    const Migrated migrated = migrate({handle}, KivoEngine::MigrationType::CLI);
    EXPECT_FALSE(migrated.result);
    EXPECT_EQ(edit.messages(), QStringList{QStringLiteral("false")});
    EXPECT_EQ(migrated.vectors.at(0), std::vector<int32_t>{a42});
    bool available = true;
    edit.run([&](KivoEngine* e) { available = e->migrateConfigurationAvailable(handle); });
    EXPECT_FALSE(available);
}

namespace {

// A migration every check lets through, whose conversion is the edit given.
class ScriptedMigration : public Migration
{
public:
    explicit ScriptedMigration(std::function<void(Kivo::ParameterSet&)> edit)
        : Migration(QStringLiteral("7.2"))
        , m_edit(std::move(edit))
    {
    }
    bool napiTableIsMigratable(const KivoComms::Blobs::NapiTableData&) const override { return true; }
    bool remoteSystemIsMigratable(const Kivo::System&) const override { return true; }
    void performMigration(Kivo::ParameterSet& set) const override { m_edit(set); }

private:
    std::function<void(Kivo::ParameterSet&)> m_edit;
};

} // namespace

TEST_F(EngineMigration, AConversionThatFailsLeavesTheDocumentAsItWasAndOneThatWorksIsAnnounced)
{
    const auto dropVectors = [](Kivo::ParameterSet& set) {
        Kivo::MigrationSteps::retainRelease(set, QStringLiteral("9.9"));
    };
    const ScriptedMigration throwing([dropVectors](Kivo::ParameterSet& set) {
        dropVectors(set);
        throw std::runtime_error("metadata query failed");
    });
    const ScriptedMigration emptying(dropVectors);
    const ScriptedMigration converting([](Kivo::ParameterSet& set) { Kivo::MR42ToMR43Migration().performMigration(set); });
    std::atomic<int> announced{0};
    QObject::connect(&edit.rig.engine(), &KivoEngine::documentRead, &edit.rig.engine(), [&announced] { ++announced; },
                     Qt::DirectConnection);
    edit.rig.engine().setCliMode(true);
    const KivoTest::AccessLevelScope dealer(Dealer);

    const struct
    {
        const char* name;
        const Migration* migration;
    } failures[] = {{"throws", &throwing}, {"leaves no vector", &emptying}};
    for (const auto& c : failures) {
        SCOPED_TRACE(c.name);
        edit.rig.engine().setMigrations({c.migration});
        const uint handle = document();
        const std::shared_ptr<Kivo::ParameterSet> before = edit.set(handle);
        const Migrated migrated = migrate({handle}, KivoEngine::MigrationType::CLI);
        EXPECT_FALSE(migrated.result);
        EXPECT_TRUE(migrated.outcome.failed);
        EXPECT_EQ(migrated.outcome.code, EngineError::GenericOperationError);
        EXPECT_EQ(edit.set(handle), before);
        EXPECT_EQ(migrated.vectors.at(0), std::vector<int32_t>{a42});
        EXPECT_FALSE(before->isMigrating());
        EXPECT_EQ(before->state() & 1u, 0u);
        EXPECT_EQ(migrated.statusChanges, 0);
        EXPECT_EQ(announced.load(), 0);
    }

    edit.rig.engine().setMigrations({&converting});
    const uint handle = document();
    const std::shared_ptr<Kivo::ParameterSet> before = edit.set(handle);
    const Migrated migrated = migrate({handle}, KivoEngine::MigrationType::CLI);
    EXPECT_TRUE(migrated.result);
    EXPECT_EQ(migrated.vectors.at(0), std::vector<int32_t>{a43});
    const std::shared_ptr<Kivo::ParameterSet> after = edit.set(handle);
    EXPECT_NE(after, before);
    EXPECT_FALSE(after->isMigrating());
    EXPECT_EQ(after->state() & 1u, 1u);
    EXPECT_EQ(KivoTest::vectorIdsOf(*before), std::vector<int32_t>{a42});
    EXPECT_EQ(announced.load(), 1);
}

/*
 * Checks which migrations are offered for a system, in what order and under which limits, using a
 * registry of scripted migrations whose answers each test sets. The fixture gives every test a
 * system that counts as a file and holds a 4.2 program named "System A". The access level comes
 * from a scope object in the test, and the OEM limit from a restrictions file whose digest is
 * recorded in the settings. The last test leaves out the scripted registry and uses the program's
 * own.
 */
#include "KivoCommon/migration/MigrationAvailability.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/firmware/OEMVersions.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/migration/Migration.h"
#include "KivoCommon/migration/MigrationChecks.h"
#include "KivoCommon/qdx/FileDigest.h"
#include "KivoCommon/system/System.h"
#include "tests/common/files/DocumentSupport.h"
#include "tests/common/migration/MigrationTestSupport.h"
#include "tests/common/system/SystemTestSupport.h"
#include "tests/common/update/UpdateTestCore.h"
#include "tests/fixtures/firmware/OemRestrictionsWriter.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>

using namespace KivoTest::MigrationVectors;

namespace {

// A migration whose checks answer as told and count how often they were asked.
class ScriptedMigration : public Migration
{
public:
    explicit ScriptedMigration(QString target)
        : m_target(std::move(target))
    {
    }

    // Shares its counter with the parameter set check, so one full pass over the registry adds 2
    // to each migration.
    bool napiTableIsMigratable(const KivoComms::Blobs::NapiTableData&) const override
    {
        ++asked;
        return table;
    }
    bool parameterSetIsMigratable(const Kivo::ParameterSet&) const override
    {
        ++asked;
        return set;
    }
    // Has a counter of its own, so that a test can tell a skipped remote check from one that
    // passed.
    bool remoteSystemIsMigratable(const Kivo::System&) const override
    {
        ++remoteAsked;
        return remote;
    }
    // The real release-order limit of the sample.
    bool isWithinVersion(const QString& maximum) const override
    {
        return Kivo::MigrationChecks::isWithinVersion(m_target, maximum);
    }
    QString confirmationMessage() const override { return m_target; }
    void performMigration(Kivo::ParameterSet&) const override {}
    QString targetVersion() const override { return m_target; }

    bool table = true;
    bool set = true;
    bool remote = true;
    // Mutable because the checks are const, and atomic so that the count stays right even if they
    // are asked from several threads.
    mutable std::atomic<int> asked{0};
    mutable std::atomic<int> remoteAsked{0};

private:
    QString m_target;
};

// Oldest first, the order in which offers are expected. The tests cut it by position: the first 7
// end at 6.1, the first 10 at 7.0, and leaving out the first drops 3.4.
const QStringList allTargets{"3.4", "4.3", "5.0", "5.1", "5.1.10", "6.0", "6.1", "6.2", "6.3", "7.0", "7.1", "7.2"};

class MigrationAvailability : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        publishKivoCoreApi(&m_core);
        // Built newest first, the reverse of the expected offers, so a result that merely followed
        // the registry's order would fail.
        for (auto it = allTargets.rbegin(); it != allTargets.rend(); ++it)
            m_migrations.push_back(std::make_unique<ScriptedMigration>(*it));
        for (const auto& migration : m_migrations)
            m_registry.push_back(migration.get());
        m_system = Kivo::System::create();
        const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a42, b42});
        ASSERT_TRUE(set);
        // The system's name, under which the OEM limit is looked up; limitTo() writes its entry
        // for the same name.
        set->findParameter(Kivo::PId(0x800001, 1, false))->setBlobValue(QByteArrayLiteral("System A"));
        m_system->setParameterSet(set);
        m_system->setIsFile(true);
    }
    void TearDown() override
    {
        publishKivoCoreApi(nullptr);
        // The recorded digest is kept in the settings and would otherwise outlast the test that
        // called limitTo().
        QSettings().remove(OEMVersions::recordedDigestSetting());
        DocumentTest::TearDown();
    }

    // The OEM allows "System A" up to the version, in a verified data-folder copy.
    void limitTo(const QString& version)
    {
        const QString path = QDir(m_core.dataDirectory()).absoluteFilePath(OEMVersions::fileName());
        KivoTest::OemRestrictionsWriter writer(QStringLiteral("99.0.0"));
        writer.add({QStringLiteral("System A"), version, version + QStringLiteral(".0.1")});
        ASSERT_TRUE(writer.write(path));
        // The digest is taken from the finished file, so this has to come after the write; a later
        // change to the file would no longer match it.
        QSettings().setValue(OEMVersions::recordedDigestSetting(),
                             QString::fromLatin1(fileDigest(path, QCryptographicHash::Sha256).toHex()));
        ASSERT_EQ(OEMVersions().maxConfigVersion(QStringLiteral("System A")), version);
    }

    // Turns a place in allTargets into one in the reversed list: of 12 targets, "7.2" at 11 gives
    // 0 and "6.0" at 5 gives 6. An unknown target gives 12, for which at() throws.
    ScriptedMigration& scripted(const QString& target)
    {
        return *m_migrations.at(std::size_t(allTargets.size() - 1 - allTargets.indexOf(target)));
    }

    UpdateTestCore m_core;
    std::vector<std::unique_ptr<ScriptedMigration>> m_migrations;
    // Points into m_migrations, which owns the objects, so those must stay in place as long as the
    // registry is used.
    std::vector<const Migration*> m_registry;
    std::shared_ptr<Kivo::System> m_system;
};

} // namespace

TEST_F(MigrationAvailability, EveryPassingTargetIsOfferedOldestFirst)
{
    const KivoTest::AccessLevelScope dealer(16);
    EXPECT_EQ(availableMigrations(*m_system, QString(), m_registry), allTargets);
    // One migration fails on its table and another on its parameter set; either failure alone must
    // take the target out of the offer.
    scripted("6.0").table = false;
    scripted("5.1").set = false;
    QStringList expected = allTargets;
    expected.removeAll("6.0");
    expected.removeAll("5.1");
    EXPECT_EQ(availableMigrations(*m_system, QString(), m_registry), expected);
    EXPECT_EQ(findMigrationForSystem(*m_system, QString(), false, m_registry)->targetVersion(), "7.2");
}

TEST_F(MigrationAvailability, EveryCheckIsAskedAndFilesSkipTheRemoteCheck)
{
    const KivoTest::AccessLevelScope dealer(16);
    scripted("7.2").table = false;
    availableMigrations(*m_system, QString(), m_registry);
    for (const auto& migration : m_migrations) {
        // Also 2 for 7.2, whose table check fails: the parameter set check is asked all the same.
        EXPECT_EQ(migration->asked.load(), 2) << migration->targetVersion().toStdString();
        EXPECT_EQ(migration->remoteAsked.load(), 0);
    }
    // The connected chair: the remote check counts.
    m_system->setIsFile(false);
    scripted("7.1").remote = false;
    // 7.2 still fails its table check and 7.1 now fails the remote one, which leaves the ten
    // targets up to 7.0.
    EXPECT_EQ(availableMigrations(*m_system, QString(), m_registry), allTargets.mid(0, 10));
    for (const auto& migration : m_migrations)
        EXPECT_EQ(migration->remoteAsked.load(), 1) << migration->targetVersion().toStdString();
    // Stands after the counts, because another search may ask the checks again.
    EXPECT_EQ(findMigrationForSystem(*m_system, QString(), false, m_registry)->targetVersion(), "7.0");
}

TEST_F(MigrationAvailability, TheOemLimitHoldsBelowTheOemLevel)
{
    limitTo(QStringLiteral("6.1"));
    const QStringList upTo61 = allTargets.mid(0, 7);
    // Levels 8 and 16 are held to 6.1, while level 32 gets every target despite the restrictions
    // file.
    const std::map<int, QStringList> offers{{8, upTo61}, {16, upTo61}, {32, allTargets}};
    for (const auto& [level, expected] : offers) {
        const KivoTest::AccessLevelScope scope(level);
        EXPECT_EQ(availableMigrations(*m_system, QString(), m_registry), expected) << level;
        EXPECT_EQ(findMigrationForSystem(*m_system, QString(), false, m_registry)->targetVersion(),
                  expected.last())
            << level;
    }
}

// When forced, the requested 6.2 is the limit, even though the OEM limit is 6.1 and the level is
// 32. Unforced, the request does not hold at this level and the newest target, 7.2, is found.
TEST_F(MigrationAvailability, ARequestedVersionLimitsWhateverTheLevelWhenForced)
{
    limitTo(QStringLiteral("6.1"));
    const KivoTest::AccessLevelScope oem(32);
    EXPECT_EQ(findMigrationForSystem(*m_system, QStringLiteral("6.2"), true, m_registry)->targetVersion(), "6.2");
    EXPECT_EQ(findMigrationForSystem(*m_system, QStringLiteral("6.2"), false, m_registry)->targetVersion(), "7.2");
    scripted("6.2").set = false;
    // The requested version is an upper limit and not an exact match: with 6.2 failing, the next
    // lower target is taken.
    EXPECT_EQ(findMigrationForSystem(*m_system, QStringLiteral("6.2"), true, m_registry)->targetVersion(), "6.1");
    for (const QString& target : allTargets) {
        scripted(target).table = false;
    }
    EXPECT_EQ(findMigrationForSystem(*m_system, QStringLiteral("6.2"), true, m_registry), nullptr);
}

TEST_F(MigrationAvailability, NoSystemNameNoOffer)
{
    const KivoTest::AccessLevelScope oem(32);
    const std::shared_ptr<Kivo::ParameterSet> set = m_system->parameterSet();
    // Takes the name out of the set the system already holds, so the migrations' own checks would
    // still pass.
    set->removeAndForget(set->findParameter(Kivo::PId(0x800001, 1, false)));
    EXPECT_TRUE(availableMigrations(*m_system, QString(), m_registry).isEmpty());
    EXPECT_EQ(findMigrationForSystem(*m_system, QString(), false, m_registry), nullptr);
    // A requested version needs no system name.
    EXPECT_EQ(findMigrationForSystem(*m_system, QStringLiteral("5.0"), true, m_registry)->targetVersion(), "5.0");
    // A new system that was given no parameter set must also yield an empty list.
    EXPECT_TRUE(availableMigrations(*Kivo::System::create(), QString(), m_registry).isEmpty());
}

TEST_F(MigrationAvailability, TheRegistryOffersA42ProgramEveryLaterRelease)
{
    const KivoTest::AccessLevelScope dealer(16);
    // A 4.2 program with gyro and NAPI 24: everything but 3.4 (for 3.x programs).
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a42});
    ASSERT_TRUE(set);
    m_system->setParameterSet(set);
    // No registry is passed, so the real migrations and their real checks decide here.
    EXPECT_EQ(availableMigrations(*m_system, QString()), allTargets.mid(1));
    EXPECT_EQ(findMigrationForSystem(*m_system, QStringLiteral("6.3"), true)->targetVersion(), "6.3");
}

/*
 * Tests the migration registry and the checks that decide whether a migration may run: the version
 * limit, the remote nodes, the NAPI table and the rules blob. Migrations are mostly looked up by
 * target version through registered(), fed tables built from catalogue vector ids, and judged by
 * the bool they return and, for refused tables, by the debug line they log. No migration is
 * performed here. Tests that need the sample catalogue call sampleQdx() first, either directly or
 * through tableOf and migrationSet.
 */
#include "KivoCommon/migration/MR42Or43Or50Or51Or5110ToMR60Migration.h"
#include "KivoCommon/migration/MR62Migration.h"
#include "KivoCommon/migration/Migration.h"
#include "KivoCommon/migration/MigrationRegistry.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "tests/common/migration/MigrationTestSupport.h"
#include "tests/common/system/SystemTestSupport.h"
#include "tests/sqlext/RulesFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <map>

using namespace KivoTest::MigrationVectors;
using KivoTest::tableOf;

namespace {

// Matches the version text exactly and throws for an unknown target, so a mistyped version ends
// the test instead of leaving a null pointer to dereference. The reference points at the
// registry's own object; callers don't own it.
const Migration& registered(const QString& target)
{
    for (const Migration* migration : migrationRegistry()) {
        if (migration->targetVersion() == target)
            return *migration;
    }
    throw std::runtime_error("no such migration");
}

// The refusal texts are debug lines.
class DebugLines
{
public:
    // The filter rules are process-wide, so two overlapping instances would disturb each other:
    // the first one destroyed resets them for both. As a member, capture is built before this body
    // runs and destroyed after the destructor's body, so it exists for the whole time the debug
    // category is on.
    DebugLines() { QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.debug=true")); }
    ~DebugLines() { QLoggingCategory::setFilterRules(QString()); }
    LogCapture capture;
};

} // namespace

TEST(MigrationRegistry, ListsTheMigrationsNewestFirst)
{
    QStringList targets;
    for (const Migration* migration : migrationRegistry())
        targets << migration->targetVersion();
    EXPECT_EQ(targets, QStringList({"7.2", "7.1", "7.0", "6.3", "6.2", "6.1", "6.0", "5.1.10", "5.1", "5.0", "4.3", "3.4"}));
    // The registry must be one lasting object, because registered() hands out references to the
    // migrations it points at.
    EXPECT_EQ(&migrationRegistry(), &migrationRegistry());
}

// The sample's question has a second placeholder: the release fills the
// first, and the one left over is not shown raw.
TEST(MigrationFramework, ConfirmationFillsTheReleaseAndShowsNoUnfilledPlaceholder)
{
    KivoTest::sampleQdx();
    EXPECT_EQ(registered("5.1.10").confirmationMessage(), QStringLiteral("Convert the configuration to release 5.1.10?"));
}

// Releases compare by their place in the release order, not as text: 6.2 is within 10.0, though
// "10.0" sorts before "6.2" as a string, and 5.1.10 lies beyond 5.1. An unknown maximum refuses a
// known target, while an unknown target passes.
TEST(MigrationFramework, VersionLimitFollowsTheReleaseOrder)
{
    KivoTest::sampleQdx();
    struct Case
    {
        QString target;
        QString maximum;
        bool within;
    };
    const Case cases[] = {
        {"5.1", "6.0", true},   {"5.1", "5.1", true},  {"5.1", "5.0", false}, {"5.1.10", "5.1", false},
        {"3.4", "4.2", true},   {"6.2", "10.0", true}, {"6.2", "", false},    {"6.2", "8.8", false}, // unknown maximum
        {"9.9", "5.0", true},   {"9.9", "8.8", true},  // unknown target: passes, as stored documents expect
    };
    // The constructor takes the target as an argument, so the check can also be tried with a
    // release such as 9.9 that the registry doesn't list.
    for (const Case& c : cases)
        EXPECT_EQ(Kivo::MR62Migration(c.target).isWithinVersion(c.maximum), c.within) << c.target.toStdString() << " "
                                                                                        << c.maximum.toStdString();
}

TEST(MigrationFramework, RemoteCheckRefusesASystemWithoutNodes)
{
    KivoTest::sampleQdx();
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    // A check that merely looked for an unsuitable node would accept an empty system, so each
    // registered migration has to refuse it explicitly.
    for (const Migration* migration : migrationRegistry())
        EXPECT_FALSE(migration->remoteSystemIsMigratable(*system)) << migration->targetVersion().toStdString();
}

TEST(MigrationFramework, RemoteCheckNeedsNodesThatCarryAVectorOfTheTarget)
{
    // The nodes hold the entries of the 5.1 vectors of modules A and B.
    std::vector<KivoComms::Blobs::NapiData> napis;
    // A node carries one flat list of entries, so the vectors are joined and their boundaries are
    // lost.
    for (const auto& vector : tableOf({a51, b51}).vectors)
        napis.insert(napis.end(), vector.begin(), vector.end());
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    auto node = KivoTest::node(1, 1001, 0);
    node->setNapiData(std::make_shared<const Kivo::NodeNapis>(Kivo::NodeNapis{napis}));
    system->addNode(node);
    // The remote check compares with the target release, so nodes with 5.1 entries suit the 5.1
    // migration. The table check below looks at the source releases instead.
    EXPECT_TRUE(registered("5.1").remoteSystemIsMigratable(*system));
    EXPECT_FALSE(registered("6.1").remoteSystemIsMigratable(*system));
}

TEST(MigrationFramework, TableChecksAcceptTheirSourceReleasesOnly)
{
    KivoTest::sampleQdx();
    struct Case
    {
        QString target;
        std::vector<int32_t> vectors;
        bool accepted;
        QString text; // the refusal's debug line
    };
    // One listed vector is enough for 3.4, so v31OffList passes beside v31 but not alone. 3.0 and
    // 3.3 may be mixed, whereas 4.2 with 4.3, or 4.3 with 5.0, is refused. For 5.0, b43 passes
    // alone but b42 doesn't, because a 4.2 source needs a gyro vector.
    const Case cases[] = {
        {"3.4", {v30, v33}, true, {}},
        {"3.4", {v31, v31OffList}, true, {}},
        {"3.4", {v31OffList}, false, "table doesn't contain any migratable vectors"},
        {"3.4", {}, false, "table doesn't contain any migratable vectors"},
        {"3.4", {v30, a42}, false, "Found vector that is not 3.0, 3.1 or 3.3"},
        {"4.3", {a42, b42}, true, {}},
        {"4.3", {b42}, false, "Migration 4.2->4.3 not supported: We need a vector with GYRO support"},
        {"4.3", {b42, a43}, false, "Migration 4.2->4.3 not supported: Found vector that is not 4.2"},
        {"4.3", {}, false, "We need a vector with GYRO support"},
        {"5.0", {b43}, true, {}},
        {"5.0", {a42}, true, {}},
        {"5.0", {b42}, false, "Migration 4.2 to 5.0 not supported: We need a vector with GYRO support"},
        {"5.0", {a42, a43}, false, "Migration 4.2 or 4.3 to 5.0 not supported: Found non-supported vector"},
        {"5.0", {}, false, "Migration 4.2 to 5.0 not supported: We need a vector with GYRO support"},
        {"5.1", {a50, b50}, true, {}},
        {"5.1", {a43, b43}, true, {}},
        {"5.1", {a43, a50}, false, "Migration 4.2 or 4.3 or 5.0 to 5.1 not supported: Found non-supported vector"},
        {"5.1.10", {a51}, true, {}},
        {"6.0", {a5110, b5110}, true, {}},
        {"6.1", {a60, b60}, true, {}},
        {"6.1", {a61}, false, "Migration to 6.1 not supported: Found non-supported vector"},
        {"6.2", {a61, b61}, true, {}},
        {"6.2", {a62}, false, "Migration to 6.2 not supported: Found non-supported vector"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the counts below from including lines of earlier
        // cases.
        const DebugLines lines;
        EXPECT_EQ(registered(c.target).napiTableIsMigratable(tableOf(c.vectors)), c.accepted)
            << c.target.toStdString() << " " << c.vectors.size();
        if (!c.text.isEmpty()) {
            EXPECT_EQ(lines.capture.count(c.text), 1) << lines.capture.joined().toStdString();
        }
        // Only the row {b42, a43} gets here. It breaks two rules at once, having no gyro vector
        // and a vector that is not 4.2.
        if (c.target == "4.3" && c.vectors.size() == 2 && !c.accepted) {
            EXPECT_EQ(lines.capture.count("GYRO"), 0); // the foreign vector is reported first
        }
    }
}

TEST(MigrationFramework, RulesCheckAllowsSevenGroupInputs)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a5110, b5110});
    ASSERT_TRUE(set);
    const std::shared_ptr<Kivo::Parameter> rules = set->findParameter(Kivo::PId(0x800008, 1, false));
    ASSERT_TRUE(rules);
    const auto withInputs = [](std::initializer_list<uint16_t> ids) {
        KivoSql::Rule rule = RulesFixtures::orRule(35, {});
        for (uint16_t id : ids)
            rule.inputs.push_back(RulesFixtures::plain(id));
        return RulesFixtures::blobOf(RulesFixtures::model({rule}));
    };
    // Keyed by the number of inputs; the second blob is the first plus 12338, so only the count
    // crosses the limit.
    const std::map<int, QByteArray> blobs{
        {7, withInputs({12288, 12289, 12290, 12304, 12320, 12336, 12337})},
        {8, withInputs({12288, 12289, 12290, 12304, 12320, 12336, 12337, 12338})},
    };
    for (const QString& target : {QStringLiteral("6.0"), QStringLiteral("6.1"), QStringLiteral("6.2")}) {
        // The set is shared by all rounds, so the blob is written anew before each check.
        rules->setBlobValue(blobs.at(7));
        EXPECT_TRUE(registered(target).parameterSetIsMigratable(*set)) << target.toStdString();
        rules->setBlobValue(blobs.at(8));
        EXPECT_FALSE(registered(target).parameterSetIsMigratable(*set)) << target.toStdString();
    }
    // The set still holds the eight-input blob here, which shows that 5.1.10 doesn't apply the
    // limit.
    EXPECT_TRUE(registered("5.1.10").parameterSetIsMigratable(*set));
    set->removeAndForget(rules);
    // A set without the rules parameter is refused rather than treated as having no inputs.
    EXPECT_FALSE(registered("6.0").parameterSetIsMigratable(*set));
}

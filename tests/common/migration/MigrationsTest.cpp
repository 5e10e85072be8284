/*
 * Performs migrations on populated sample sets and checks the resulting NAPI vectors, parameter
 * values, rules and function flags. A typical test builds its source with migrationSet, adds or
 * changes the parameters that steer the migration, runs performMigration in place and compares the
 * table through expectVectors. Later tests cover chains of releases, the choice of a migration
 * from the registry, and the step that stores edited rules. The last ones go through
 * migrateSystemSet, which must leave the system's original set unchanged whether the migration
 * succeeds or not.
 */
#include "KivoCommon/migration/MR3xToMR34Migration.h"
#include "KivoCommon/migration/MR42Or43Or50Or51Or5110ToMR60Migration.h"
#include "KivoCommon/migration/MR42Or43ToMR50Migration.h"
#include "KivoCommon/migration/MR42ToMR43Migration.h"
#include "KivoCommon/migration/MR61Migration.h"
#include "KivoCommon/migration/MR62Migration.h"
#include "KivoCommon/migration/MigrationRegistry.h"
#include "KivoCommon/migration/MigrationRun.h"
#include "KivoCommon/migration/MigrationSteps.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"
#include "tests/common/migration/MigrationTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/sqlext/RulesFixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

using namespace KivoTest::MigrationVectors;
using Kivo::PId;
using Kivo::ScalarValue;

namespace {

// Gives null when the set has no such parameter. Tests that dereference the result directly rely
// on the populated set, or on an earlier addParameterById, to supply it.
std::shared_ptr<Kivo::Parameter> at(const Kivo::ParameterSet& set, uint32_t id, uint8_t prefix = 1)
{
    return set.findParameter(PId(id, prefix, false));
}

// A missing parameter is recorded as a failure and read as -1, so the test carries on to its other
// checks instead of dereferencing null.
int32_t rawOf(const Kivo::ParameterSet& set, uint32_t id, uint8_t prefix = 1)
{
    const std::shared_ptr<Kivo::Parameter> parameter = at(set, id, prefix);
    EXPECT_TRUE(parameter) << id << " at " << int(prefix);
    return parameter ? parameter->wordValue().raw() : -1;
}

// The set's vectors, as sets of entries, against the catalogue's.
void expectVectors(const Kivo::ParameterSet& set, const std::vector<int32_t>& expected)
{
    // Sorting the entries and collecting the vectors in a multiset makes the comparison ignore
    // order on both levels, yet duplicates still count: a table holding the same vector twice
    // differs from one holding it once.
    const auto contents = [](const KivoComms::Blobs::NapiTableData& table) {
        std::multiset<KivoComms::Blobs::NapiVector> all;
        // Taken by value, because the sort below must not reorder the table itself.
        for (KivoComms::Blobs::NapiVector vector : table.vectors) {
            std::sort(vector.begin(), vector.end());
            all.insert(vector);
        }
        return all;
    };
    EXPECT_EQ(contents(set.napiTable()), contents(KivoTest::tableOf(expected)));
}

// The flags exist twice, in the blob of 0x80002A and in the table held by the user navigation
// manager. Both are written, so a migration sees the same flags whichever it reads. The ASSERT at
// the end leaves only this helper, not the calling test.
void setAllFunctionFlags(Kivo::ParameterSet& set, uint8_t flags)
{
    Kivo::UserProfileTable& table = set.userNavManager().userProfileTable();
    std::vector<Kivo::UserProfileTable::Profile> profiles = table.profiles();
    for (auto& profile : profiles)
        for (auto& function : profile.functions)
            function.flags = flags;
    set.findParameter(PId(0x80002A, 1, false))->setBlobValue(Kivo::UserProfileTable(profiles).toBytes());
    ASSERT_TRUE(table.fromBytes(set.findParameter(PId(0x80002A, 1, false))->blobValue()));
}

// Reads the manager's table and not the blob, so the tests that use it require a migration to
// bring that table up to date too.
std::vector<uint8_t> functionFlags(const Kivo::ParameterSet& set)
{
    std::vector<uint8_t> flags;
    for (const auto& profile : set.userNavManager().userProfileTable().profiles())
        for (const auto& function : profile.functions)
            flags.push_back(function.flags);
    return flags;
}

QByteArray rulesWith(std::initializer_list<KivoSql::Rule> rules)
{
    return RulesFixtures::blobOf(RulesFixtures::model(rules));
}

// An id used by several rules appears once, so count() on the result is 0 or 1 and says only
// whether some rule uses it.
std::set<uint16_t> ruleInputs(const QByteArray& blob)
{
    std::set<uint16_t> inputs;
    for (const KivoSql::Rule& rule : RulesFixtures::modelOf(blob).rules)
        for (const KivoSql::RuleInput& input : rule.inputs)
            inputs.insert(input.id);
    return inputs;
}

std::set<uint16_t> ruleOutputs(const QByteArray& blob)
{
    std::set<uint16_t> outputs;
    for (const KivoSql::Rule& rule : RulesFixtures::modelOf(blob).rules)
        outputs.insert(rule.output);
    return outputs;
}

} // namespace

TEST(MR34Migration, MarksA33SourceSetsTheNewTimesAndClamps)
{
    // Both sources end as the same 3.4 vector; parameter 2017 is what still tells them apart, with
    // 1 for a 3.3 source and 0 for 3.0.
    for (const bool from33 : {true, false}) {
        const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({from33 ? v33 : v30});
        ASSERT_TRUE(set);
        // One raw unit below its maximum: the clamp snaps it onto the limit.
        at(*set, 229)->setWordValue(ScalarValue::fromRaw(ScalarValue::fromDouble(100.0).raw() - 1));
        Kivo::MR3xToMR34Migration().performMigration(*set);
        expectVectors(*set, {v34});
        EXPECT_EQ(rawOf(*set, 2017), from33 ? 1 : 0);
        for (uint32_t id : {175u, 176u, 177u})
            EXPECT_EQ(rawOf(*set, id), ScalarValue::fromDouble(5.0).raw()) << id;
        EXPECT_EQ(rawOf(*set, 229), ScalarValue::fromDouble(100.0).raw());
        // Only bit 0 of the state is compared, so the other bits may differ.
        EXPECT_EQ(set->state() & 1u, 1u);
    }
}

TEST(MR34Migration, SeatingInputsGainTheirMotionSettingsWhenNapi14Arrives)
{
    // 3.0 holds NAPI 14 version 1, which becomes 3; 3.1 holds no NAPI 14.
    for (const int32_t source : {v30, v31}) {
        const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({source});
        ASSERT_TRUE(set);
        // Added at prefix 2, the same prefix at which the six settings are looked up after the
        // migration.
        ASSERT_TRUE(set->addParameterById(PId(743, 2, false)));
        Kivo::MR3xToMR34Migration().performMigration(*set);
        expectVectors(*set, {source == v30 ? v34 : v34WithoutNapi14});
        for (uint32_t id : {741u, 742u, 733u, 734u, 737u, 738u})
            EXPECT_EQ(bool(at(*set, id, 2)), source == v30) << id;
    }
}

TEST(MR43Migration, AddsNapi25OnlyBesideNapis21And22)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a42, b42});
    ASSERT_TRUE(set);
    Kivo::MR42ToMR43Migration().performMigration(*set);
    // A holds 21 and 22 and gains 25; B holds only 22.
    expectVectors(*set, {a43, b43});
    // Values that the 4.3 step writes itself. The 3.4 step sets 175 to 5.0, this one to 1.0.
    EXPECT_EQ(rawOf(*set, 2018), 2);
    EXPECT_EQ(rawOf(*set, 175), ScalarValue::fromDouble(1.0).raw());
}

TEST(MR50Migration, UtilityQuadrantsFollowLightingAndTheRehabRemote)
{
    struct Case
    {
        std::vector<int32_t> vectors;
        bool rehabRemote;
    };
    // Module B is the lighting module, so {a43} alone is the case without lighting. The rehab
    // remote is varied only with lighting present.
    for (const Case& c : {Case{{a43, b43}, false}, Case{{a43, b43}, true}, Case{{a43}, false}}) {
        const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet(c.vectors);
        ASSERT_TRUE(set);
        if (c.rehabRemote) {
            ASSERT_TRUE(set->addParameterById(PId(1020, 4, false))); // a user input at prefix 4
        }
        const bool lighting = c.vectors.size() == 2;
        // Kept from before the migration, so the check further down can tell an output that was
        // already there from one the migration added.
        const QByteArray rulesBefore = at(*set, 0x800008)->blobValue();
        // A utility function, which gets its rule.
        const QByteArray profiles = KivoTest::userProfileTableBlob(1, {Enums::Purpose_Utility});
        at(*set, 0x80002A)->setBlobValue(profiles);
        // The manager's table has to be loaded from the new blob as well, otherwise it would still
        // describe the old profiles while the migration runs.
        ASSERT_TRUE(set->userNavManager().userProfileTable().fromBytes(profiles));
        Kivo::MR42Or43ToMR50Migration().performMigration(*set);
        expectVectors(*set, lighting ? std::vector<int32_t>{a50, b50} : std::vector<int32_t>{a50});
        // Expected values for 409, 411, 413 and 415, and below for 408, 410, 412 and 414. With
        // lighting, the first is 65536 plus a number and the second is that number plus one: 65555
        // is 65536 + 19, and its partner is 20. Without lighting all eight are 0.
        const std::vector<int32_t> on409 = lighting ? std::vector<int32_t>{65555, 65553, 65552, 65554}
                                                    : std::vector<int32_t>{0, 0, 0, 0};
        const std::vector<int32_t> on408 =
            lighting ? std::vector<int32_t>{20, 18, 17, 19} : std::vector<int32_t>{0, 0, 0, 0};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(rawOf(*set, 409 + 2 * i), on409[i]) << 409 + 2 * i;
            EXPECT_EQ(rawOf(*set, 408 + 2 * i), on408[i]) << 408 + 2 * i;
        }
        // The two values differ by one: 65536 with the rehab remote, 65537 without it.
        EXPECT_EQ(rawOf(*set, 401), c.rehabRemote ? 65536 : 65537);
        EXPECT_EQ(rawOf(*set, 400), 21);
        const QByteArray rules = at(*set, 0x800008)->blobValue();
        const std::set<uint16_t> outputs = ruleOutputs(rules);
        const std::set<uint16_t> before = ruleOutputs(rulesBefore);
        // The utility function gets one of two rule outputs, 16389 with the rehab remote and 16390
        // without.
        const uint16_t expected = c.rehabRemote ? 16389 : 16390;
        const uint16_t other = c.rehabRemote ? 16390 : 16389;
        EXPECT_EQ(outputs.count(expected), 1u);
        // The output that wasn't chosen must be as present or absent as before; the migration
        // neither adds nor removes it.
        EXPECT_EQ(outputs.count(other), before.count(other));
        EXPECT_EQ(rawOf(*set, 2019), 1);
        // NAPI 7 changed: a rehab remote gets the settle times of channels 95 to 98.
        for (uint8_t p : {95, 96, 97, 98})
            EXPECT_EQ(bool(at(*set, 163, p)), c.rehabRemote) << int(p);
    }
}

TEST(MR50Migration, Flag0GoesToEveryFunctionWhenNoneHadIt)
{
    // Afterwards each function has 0x02 in both cases, so the flags no longer show what the source
    // held. Parameter 2021 keeps that: 1 if the flag was there before, 0 if the migration set it.
    for (const bool anyHadIt : {true, false}) {
        const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a43, b43});
        ASSERT_TRUE(set);
        setAllFunctionFlags(*set, anyHadIt ? 0x02 : 0x00);
        Kivo::MR42Or43ToMR50Migration().performMigration(*set);
        EXPECT_EQ(rawOf(*set, 2021), anyHadIt ? 1 : 0);
        for (uint8_t flags : functionFlags(*set))
            EXPECT_EQ(flags, 0x02);
    }
}

TEST(MR60Migration, GroupInputsBecomeNumberedUserInputs)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a5110, b5110});
    ASSERT_TRUE(set);
    // 12289 feeds both the OR rule and the NOT rule, 12336 only the OR rule, so one input has to
    // be replaced in two kinds of rule.
    at(*set, 0x800008)->setBlobValue(rulesWith({RulesFixtures::orRule(35, {RulesFixtures::plain(12289),
                                                                            RulesFixtures::plain(12336)}),
                                                RulesFixtures::rule(KivoSql::RuleNot, 36, {RulesFixtures::plain(12289)})}));
    at(*set, 614)->setWordValue(ScalarValue::fromRaw(33));
    at(*set, 615)->setWordValue(ScalarValue::fromRaw(44));
    // The four raw values 11, 12, 21 and 22 all differ, so a value copied to the wrong parameter
    // or prefix shows up below.
    at(*set, 601)->setWordValue(ScalarValue::fromRaw(11));
    at(*set, 617)->setWordValue(ScalarValue::fromRaw(12));
    // These have to be in the set at prefix 4 before their values are written, since at() gives
    // null for an absent parameter.
    for (uint32_t id : {600u, 616u})
        ASSERT_TRUE(set->addParameterById(PId(id, 4, false)));
    at(*set, 600, 4)->setWordValue(ScalarValue::fromRaw(21));
    at(*set, 616, 4)->setWordValue(ScalarValue::fromRaw(22));
    // performMigration is called directly below, so this confirms that the prepared rules would
    // also pass the check meant to precede it.
    ASSERT_TRUE(Kivo::MR42Or43Or50Or51Or5110ToMR60Migration().parameterSetIsMigratable(*set));

    Kivo::MR42Or43Or50Or51Or5110ToMR60Migration().performMigration(*set);
    expectVectors(*set, {a60, b60});
    const QByteArray name1 = at(*set, 0x800035, 1)->blobValue();
    EXPECT_TRUE(name1.contains(KivoQDX::instance().translate("kpcd.parameter.name.601").toUtf8()));
    // User input 1 is built from 601 and 617 at prefix 1: the name of 601, 11 into 1000 and 12
    // into 1002. User input 2 is built the same way from 600 and 616 at prefix 4, giving 21 and
    // 22. In 1001 the part above 256 matches the source prefix: 257 is 256 + 1 and 260 is 256 + 4.
    EXPECT_EQ(rawOf(*set, 1003, 1), 1);
    EXPECT_EQ(rawOf(*set, 1001, 1), 257);
    EXPECT_EQ(rawOf(*set, 1000, 1), 11);
    EXPECT_EQ(rawOf(*set, 1002, 1), 12);
    EXPECT_TRUE(at(*set, 0x800035, 2)->blobValue().contains(
        KivoQDX::instance().translate("kpcd.parameter.name.600").toUtf8()));
    EXPECT_EQ(rawOf(*set, 1003, 2), 1);
    EXPECT_EQ(rawOf(*set, 1001, 2), 260);
    EXPECT_EQ(rawOf(*set, 1000, 2), 21);
    EXPECT_EQ(rawOf(*set, 1002, 2), 22);
    // The remaining user inputs up to 7 exist too, but hold 2 in 1003 where the two filled ones
    // hold 1.
    for (uint8_t n = 3; n <= 7; ++n)
        EXPECT_EQ(rawOf(*set, 1003, n), 2) << int(n);
    const std::set<uint16_t> inputs = ruleInputs(at(*set, 0x800008)->blobValue());
    // A sum of zero means that neither old id is left in any rule, including the NOT rule.
    EXPECT_EQ(inputs.count(12289) + inputs.count(12336), 0u);
    EXPECT_EQ(inputs.count(869), 1u);
    EXPECT_EQ(inputs.count(871), 1u);
    EXPECT_EQ(inputs.count(868), 1u); // the NOT rule's input, now a buffer
    EXPECT_EQ(rawOf(*set, 904), 8);
    // NAPI 17 changed: 614 and 615 move to 621 and 622.
    EXPECT_EQ(rawOf(*set, 621), 33);
    EXPECT_EQ(rawOf(*set, 622), 44);
}

TEST(MR61Migration, Napi28AndItsDuplicatesFollowTheRehabRemoteAndTheLightingModule)
{
    struct Case
    {
        bool rehabRemote;
        bool lightingModule;
        std::vector<int32_t> expected;
    };
    // The rehab remote brings in the variants with NAPI 28. The lighting module adds the plain
    // vectors beside them, but only together with the remote; alone it changes nothing.
    const Case cases[] = {
        {false, false, {a61, b61}},
        {true, false, {a61With28, b61With28}},
        {true, true, {a61With28, b61With28, a61, b61}},
        {false, true, {a61, b61}},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a60, b60});
        ASSERT_TRUE(set);
        if (c.rehabRemote) {
            // Parameter 1020 at prefix 3 is what makes the migration see a rehab remote here.
            ASSERT_TRUE(set->addParameterById(PId(1020, 3, false)));
        }
        if (c.lightingModule) {
            // Parameter 163 at prefix 46 stands for the lighting module. The module B vector is in
            // the source table in all four cases, so it can't be what decides.
            ASSERT_TRUE(set->addParameterById(PId(163, 46, false)));
        }
        // 0x1F sets the five lowest bits. The migration must keep only the lowest two, hence 0x03
        // below.
        setAllFunctionFlags(*set, 0x1F);
        at(*set, 2009)->setWordValue(ScalarValue::fromRaw(6));
        at(*set, 229)->setWordValue(ScalarValue::fromDouble(20.0));
        Kivo::MR61Migration().performMigration(*set);
        expectVectors(*set, c.expected);
        // The 6 written to 2009 above is carried over to 2022.
        EXPECT_EQ(rawOf(*set, 2022), 6);
        for (uint8_t flags : functionFlags(*set))
            EXPECT_EQ(flags, 0x03);
        EXPECT_EQ(rawOf(*set, 2024), 5);
        EXPECT_EQ(rawOf(*set, 2023), 2);
        EXPECT_EQ(rawOf(*set, 229), ScalarValue::fromDouble(50.0).raw()); // beside 209: its default
    }
}

TEST(MR61Migration, WithoutParameter2009The2022DefaultIsTaken)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a60, b60});
    ASSERT_TRUE(set);
    set->removeAndForget(at(*set, 2009));
    Kivo::MR61Migration().performMigration(*set);
    // With 2009 removed there is nothing to carry over, so 2022 holds 1 and not the 6 of the test
    // above.
    EXPECT_EQ(rawOf(*set, 2022), 1);
}

TEST(MigrationChain, SixPointTwoOnA42SetRunsEveryStepOldestEditFirst)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a42, b42});
    ASSERT_TRUE(set);
    // Has to exist before the migration starts, because the order of the steps is read from the
    // captured lines.
    LogCapture log;
    Kivo::MR62Migration().performMigration(*set);
    QStringList started;
    // Cuts each line at the phrase, so text the logger puts before it doesn't matter.
    for (const QString& line : log.messages())
        if (line.contains("Doing migration"))
            started << line.mid(line.indexOf("Doing migration"));
    // Each level announces itself, then runs the level below before its own edits.
    EXPECT_EQ(started, QStringList({"Doing migration to 6.2", "Doing migration to 6.1",
                                    "Doing migration 4.2 or 4.3 or 5.0 or 5.1 or 5.1.10 to 6.0",
                                    "Doing migration 4.2 or 4.3 or 5.0 or 5.1 to 5.1.10",
                                    "Doing migration 4.2 or 4.3 or 5.0 to 5.1", "Doing migration 4.2 or 4.3 to 5.0",
                                    "Doing migration 4.2->4.3"}));
    // The 6.0 user inputs reach prefix 3, so NAPI 28 is added.
    expectVectors(*set, {a62With28, b62With28});
    EXPECT_EQ(rawOf(*set, 250), 4);
    // The same value the 6.0 test expects, so the edit of that step has to survive the 6.1 and 6.2
    // steps that follow it.
    EXPECT_EQ(rawOf(*set, 904), 8);
}

TEST(MigrationChain, ARequestedVersionPicksThatMigration)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a42, b42});
    ASSERT_TRUE(set);
    const Migration* chosen = nullptr;
    // The registry is ordered newest first, so the first migration that passes all three checks is
    // the newest one within 5.1. Without the break an older one could replace it: 4.3 accepts the
    // table {a42, b42} as well.
    for (const Migration* migration : migrationRegistry()) {
        if (migration->isWithinVersion("5.1") && migration->napiTableIsMigratable(set->napiTable())
            && migration->parameterSetIsMigratable(*set)) {
            chosen = migration;
            break;
        }
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->targetVersion(), "5.1");
    LogCapture log;
    chosen->performMigration(*set);
    // One line for each level that ran: 5.1, 5.0 and 4.3.
    EXPECT_EQ(log.count("Doing migration"), 3);
    expectVectors(*set, {a51, b51});
}

TEST(MigrationSteps, AnEditWithoutRulesKeepsTheOldBlob)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a43});
    ASSERT_TRUE(set);
    const QByteArray rules = at(*set, 0x800008)->blobValue();
    LogCapture log;
    // An edit is stored only if it reports OK and also returns a blob. Each of these two calls
    // fails one of the conditions, so each must leave the parameter alone and log that once.
    Kivo::MigrationSteps::storeRules(*set, KivoQDX::RulesEditResult{QByteArray(), KivoQDX::OK}, "test");
    Kivo::MigrationSteps::storeRules(*set, KivoQDX::RulesEditResult{QByteArray("x"), KivoQDX::SQL_ERROR}, "test");
    EXPECT_EQ(at(*set, 0x800008)->blobValue(), rules);
    EXPECT_EQ(log.count("the old rules are kept"), 2);
    // The counterpart that meets both conditions, showing that the step does replace the blob when
    // it should.
    const QByteArray other = rulesWith({RulesFixtures::orRule(35, {RulesFixtures::plain(1)})});
    Kivo::MigrationSteps::storeRules(*set, KivoQDX::RulesEditResult{other, KivoQDX::OK}, "test");
    EXPECT_EQ(at(*set, 0x800008)->blobValue(), other);
}

namespace {

// Edits the set it is given, then fails.
class FailingMigration : public Kivo::MR62Migration
{
public:
    // The 4.3 migration really changes the set before the throw. If migrateSystemSet passed in the
    // system's own set, the original's vectors would differ afterwards and the test would notice.
    void performMigration(Kivo::ParameterSet& set) const override
    {
        Kivo::MR42ToMR43Migration().performMigration(set);
        throw std::runtime_error("metadata query failed");
    }
};

// Leaves the store with no vector (keeps only a release that has none).
class EmptyingMigration : public Kivo::MR62Migration
{
public:
    // Returns normally, so the refusal can't come from an exception; migrateSystemSet has to look
    // at the resulting table itself.
    void performMigration(Kivo::ParameterSet& set) const override
    {
        Kivo::MigrationSteps::retainRelease(set, QStringLiteral("9.9"));
    }
};

} // namespace

TEST(MigrationRun, AMigrationThatWouldLeaveNoVectorIsRefused)
{
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    const std::shared_ptr<Kivo::ParameterSet> original = KivoTest::migrationSet({a42, b42});
    ASSERT_TRUE(original);
    system->setParameterSet(original);
    // A copy of the table, taken so that later changes to the original can be detected.
    const KivoComms::Blobs::NapiTableData before = original->napiTable();
    // A refusal comes back as a null pointer, whereas a migration that throws lets its exception
    // through, as the next test shows.
    EXPECT_FALSE(Kivo::migrateSystemSet(*system, EmptyingMigration()));
    // Compares pointers: the system must still hold the very same set object, not an equal copy.
    EXPECT_EQ(system->parameterSet(), original);
    EXPECT_EQ(original->napiTable().vectors, before.vectors);
    EXPECT_FALSE(original->isMigrating());
}

TEST(MigrationRun, TheSystemKeepsItsSetUnlessTheMigrationReturns)
{
    const std::shared_ptr<Kivo::System> system = Kivo::System::create();
    const std::shared_ptr<Kivo::ParameterSet> original = KivoTest::migrationSet({a42, b42});
    ASSERT_TRUE(original);
    system->setParameterSet(original);
    const KivoComms::Blobs::NapiTableData before = original->napiTable();

    EXPECT_THROW(Kivo::migrateSystemSet(*system, FailingMigration()), std::runtime_error);
    EXPECT_EQ(system->parameterSet(), original);
    EXPECT_EQ(original->napiTable().vectors, before.vectors);
    EXPECT_FALSE(original->isMigrating());

    // Runs on the same system after the failed attempt, so the failure must not have left anything
    // behind that blocks a later migration.
    const std::shared_ptr<Kivo::ParameterSet> migrated = Kivo::migrateSystemSet(*system, Kivo::MR42ToMR43Migration());
    ASSERT_TRUE(migrated);
    EXPECT_EQ(system->parameterSet(), migrated);
    EXPECT_FALSE(migrated->isMigrating());
    expectVectors(*migrated, {a43, b43});
    // The original keeps its 4.2 vectors even after success, because the migrated set is a
    // separate object that takes its place in the system.
    EXPECT_EQ(original->napiTable().vectors, before.vectors);
    EXPECT_EQ(migrated->state() & 1u, 1u);
}

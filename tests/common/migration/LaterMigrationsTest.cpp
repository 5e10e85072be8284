// The migrations to 6.3, 7.0, 7.1 and 7.2 on the sample's vectors
// (tests/fixtures/qdx/sample-upgrades7.sql).
//
// The position kinds (sequence order, position channel) have no behaviour of
// their own yet; the factory makes number parameters for them, so these
// tests check the words the migration writes, not what those kinds would
// make of them.
#include "KivoCommon/migration/MR63Migration.h"
#include "KivoCommon/migration/MR70Migration.h"
#include "KivoCommon/migration/MR71Migration.h"
#include "KivoCommon/migration/MR72Migration.h"
#include "KivoCommon/migration/MigrationRegistry.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"
#include "tests/common/migration/MigrationTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/sqlext/RulesFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace KivoTest::MigrationVectors;
using KivoTest::tableOf;
using Kivo::PId;
using Kivo::ScalarValue;

namespace {

// Finds the registry's migration by its exact target string. A missing one throws instead of
// returning null, so the callers can use the reference unchecked.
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
    // The filter rules hold for the whole process, so the destructor replaces them; otherwise
    // tests that run later would get the debug lines too. The capture member is built before this
    // body runs, so it is in place when the debug lines are turned on.
    DebugLines() { QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.debug=true")); }
    ~DebugLines() { QLoggingCategory::setFilterRules(QString()); }
    LogCapture capture;
};

// Returns null when the set has no such parameter; the tests use that to check that a parameter is
// present or absent.
std::shared_ptr<Kivo::Parameter> at(const Kivo::ParameterSet& set, uint32_t id, uint8_t prefix = 1,
                                    bool isVirtual = false)
{
    return set.findParameter(PId(id, prefix, isVirtual));
}

// A missing parameter is recorded as a failure and read as -1, so the test goes on to its next
// check instead of dereferencing null.
int32_t rawOf(const Kivo::ParameterSet& set, uint32_t id, uint8_t prefix = 1, bool isVirtual = false)
{
    const std::shared_ptr<Kivo::Parameter> parameter = at(set, id, prefix, isVirtual);
    EXPECT_TRUE(parameter) << id << " at " << int(prefix);
    return parameter ? parameter->wordValue().raw() : -1;
}

// Adds the parameter only if the set lacks it, then writes the raw word either way. So it also
// serves for parameters the vectors already brought in. If adding fails, the failure is recorded
// and the result is null.
std::shared_ptr<Kivo::Parameter> added(Kivo::ParameterSet& set, uint32_t id, uint8_t prefix, int32_t raw,
                                       bool isVirtual = false)
{
    if (!at(set, id, prefix, isVirtual)) {
        EXPECT_TRUE(set.addParameterById(PId(id, prefix, isVirtual))) << id << " at " << int(prefix);
    }
    const std::shared_ptr<Kivo::Parameter> parameter = at(set, id, prefix, isVirtual);
    if (parameter)
        parameter->setWordValue(ScalarValue::fromRaw(raw));
    return parameter;
}

// Compares the tables without regard to the order of the vectors or of the entries in them, but
// duplicates count: {b70, a71} matches {a71, b70}, while {a71, b70, b70} does not.
void expectVectors(const Kivo::ParameterSet& set, const std::vector<int32_t>& expected)
{
    const auto contents = [](const KivoComms::Blobs::NapiTableData& table) {
        std::multiset<KivoComms::Blobs::NapiVector> all;
        // Each vector is taken by value, because sorting it must not change the table that was
        // passed in.
        for (KivoComms::Blobs::NapiVector vector : table.vectors) {
            std::sort(vector.begin(), vector.end());
            all.insert(vector);
        }
        return all;
    };
    EXPECT_EQ(contents(set.napiTable()), contents(tableOf(expected)));
}

// Gives the distinct outputs, so count() on the result is 0 or 1 however many rules share an
// output.
std::set<uint16_t> ruleOutputs(const QByteArray& blob)
{
    std::set<uint16_t> outputs;
    for (const KivoSql::Rule& rule : RulesFixtures::modelOf(blob).rules)
        outputs.insert(rule.output);
    return outputs;
}

} // namespace

// Asks the registered migration of each row's target about the row's table. A refusal must log its
// exact text once; an accepted table must log no refusal at all.
TEST(LaterMigrations, TableChecksFollowTheirReleasesAndRefuseWuzVectors)
{
    KivoTest::sampleQdx();
    // A vector of no market release: a 6.1 vector with one more entry.
    KivoComms::Blobs::NapiTableData with61AndForeign = tableOf({a61, b61});
    KivoComms::Blobs::NapiVector foreign = with61AndForeign.vectors.front();
    foreign.push_back(KivoComms::Blobs::NapiData{KivoComms::Blobs::NapiName(99), 1});
    with61AndForeign.vectors.push_back(foreign);
    struct Case
    {
        QString target;
        KivoComms::Blobs::NapiTableData table;
        bool accepted;
        QString text; // the refusal's debug line, from its tag on
    };
    // Older programs may go straight to a later target: a42 alone passes for 6.3 and 7.1. For 6.3,
    // b42 alone and the empty table fail with the same gyro text, while 7.2 refuses the empty
    // table earlier, for its number of vectors.
    const Case cases[] = {
        {"6.3", tableOf({a62, b62}), true, {}},
        {"6.3", tableOf({w62}), true, {}},
        {"6.3", tableOf({a42}), true, {}},
        {"6.3", tableOf({b42}), false, "@43 Migration 4.2 to 6.3 not supported: We need a vector with GYRO support"},
        {"6.3", tableOf({}), false, "@43 Migration 4.2 to 6.3 not supported: We need a vector with GYRO support"},
        {"6.3", tableOf({w62, c62}), false,
         "@68 Migration to 6.3 not supported : Found mix of 6.2 and 6.2 WUZ vectors "},
        {"6.3", tableOf({a61, a62}), false, "@31 Migration to 6.3 not supported: Found non-supported vector"},
        {"6.3", tableOf({a63}), false, "@31 Migration to 6.3 not supported: Found non-supported vector"},
        {"7.0", tableOf({a63, b63, c63}), true, {}},
        {"7.0", tableOf({a62, b62}), true, {}},
        {"7.0", tableOf({w62}), false, "@58 Migration to 7.0 not supported : Found non-supported 6.2 WUZ vector "},
        {"7.0", tableOf({w63}), false, "@73 Migration to 7.0 not supported : Found non-supported 6.3 WUZ vector "},
        {"7.0", tableOf({a62, a63}), false, "@30 Migration to 7.0 not supported: Found non-supported vector"},
        {"7.0", tableOf({}), false, "@42 Migration 4.2 to 7.0 not supported: We need a vector with GYRO support"},
        {"7.1", tableOf({a70, b70}), true, {}},
        {"7.1", tableOf({a42}), true, {}},
        {"7.1", tableOf({b70, c70}), false, "@85 Migration to 7.1 not supported: Found no Utility NAPI "},
        {"7.1", tableOf({w63}), false, "@74 Migration to 7.1 not supported : Found non-supported 6.3 WUZ vector "},
        {"7.1", tableOf({w62}), false, "@59 Migration to 7.1 not supported : Found non-supported 6.2 WUZ vector "},
        {"7.1", tableOf({a71}), false, "@31 Migration to 7.1 not supported: Found non-supported vector"},
        {"7.2", tableOf({a71, b70, c70}), true, {}},
        {"7.2", tableOf({a70, b70}), true, {}},
        {"7.2", with61AndForeign, true, {}},
        {"7.2", tableOf({a63, a70}), false,
         "@35 Migration to 7.2 not supported: Found non-supported number of vectors"},
        {"7.2", tableOf({}), false, "@35 Migration to 7.2 not supported: Found non-supported number of vectors"},
        {"7.2", tableOf({a72}), false, "@43 Migration to 7.2 not supported: Found non-supported vector"},
        {"7.2", tableOf({b42}), false, "@55 Migration 4.2 to 7.2 not supported: We need a vector with GYRO support"},
        {"7.2", tableOf({w62}), false, "@70 Migration to 7.2 not supported : Found non-supported 6.2 WUZ vector "},
        {"7.2", tableOf({w63}), false, "@85 Migration to 7.2 not supported : Found non-supported 6.3 WUZ vector "},
    };
    for (const Case& c : cases) {
        // Each row needs a capture of its own. The b42 row and the empty row for 6.3 expect the
        // same text, so a shared capture would count 2 at the second one.
        const DebugLines lines;
        EXPECT_EQ(registered(c.target).napiTableIsMigratable(c.table), c.accepted)
            << c.target.toStdString() << " " << c.text.toStdString();
        if (!c.text.isEmpty()) {
            EXPECT_EQ(lines.capture.count(c.text), 1) << lines.capture.joined().toStdString();
        } else {
            // Every refusal text in the table contains this phrase, so zero hits means that none
            // of them was logged.
            EXPECT_EQ(lines.capture.count("not supported"), 0) << lines.capture.joined().toStdString();
        }
    }
}

// Only the row with a62, b62 and the module gains the outputs 28672 to 28675; the other rows must
// keep their rules blob byte for byte. The w62 row also checks that 689 is left out.
TEST(MR63Migration, LightingRulesNeedTheModuleAndNapi13AndAWuzSetKeepsNapi15)
{
    struct Case
    {
        std::vector<int32_t> vectors;
        bool lightingModule;
        std::vector<int32_t> expected;
        bool patterns;
        bool napi15Edited;
    };
    const Case cases[] = {
        {{a62, b62}, true, {a63, b63}, true, true},
        {{a62, b62}, false, {a63, b63}, false, true},
        {{a62}, true, {a63}, false, true}, // no NAPI 13
        {{c62}, false, {c63}, false, true},
        {{w62}, false, {w63}, false, false},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet(c.vectors);
        ASSERT_TRUE(set);
        // Parameter 163 on prefix 46 is what marks the module as present, so it has to be in the
        // set before the migration runs.
        if (c.lightingModule) {
            ASSERT_TRUE(set->addParameterById(PId(163, 46, false)));
        }
        // Whether the vectors bring a 710 is read before the test adds one. The second 710, on
        // prefix 2, shows that 689 is handled for each prefix and not just for the first.
        const bool positions = bool(at(*set, 710));
        if (positions)
            added(*set, 710, 2, 1);
        // Taken before the migration, since the checks below compare both the outputs and the
        // whole blob with this state.
        const QByteArray rulesBefore = at(*set, 0x800008)->blobValue();
        Kivo::MR63Migration().performMigration(*set);
        expectVectors(*set, c.expected);
        const std::set<uint16_t> outputs = ruleOutputs(at(*set, 0x800008)->blobValue());
        // Without patterns the expected count is the one from before the migration, so the check
        // also holds for a program that already had one of these outputs.
        for (uint16_t output : {28672, 28673, 28674, 28675})
            EXPECT_EQ(outputs.count(output), c.patterns ? 1u : ruleOutputs(rulesBefore).count(output)) << output;
        if (!c.patterns) {
            EXPECT_EQ(at(*set, 0x800008)->blobValue(), rulesBefore);
        }
        // 689 beside every 710, except in a WUZ set.
        if (positions) {
            for (uint8_t p : {1, 2})
                EXPECT_EQ(bool(at(*set, 689, p)), c.napi15Edited) << int(p);
        }
    }
}

// The distinct codes other than 0 become channels counted from 1: 3 gets channel 1 and 7 gets
// channel 2. Each input then refers to its channel in 1005, so the codes 0, 3, 7, 3 turn into 0,
// 1, 2, 1.
TEST(MR70Migration, InputCodesBecomeChairAngleChannelsNumberedByValue)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a63, b63});
    ASSERT_TRUE(set);
    // The second 3 has to share channel 1 with the first, and the 0 has to stay without a channel.
    const int32_t codes[] = {0, 3, 7, 3};
    for (uint8_t p = 1; p <= 4; ++p)
        added(*set, 1001, p, codes[p - 1]);
    // Belongs to the last check of this test, which looks for 747 on this same prefix.
    added(*set, 744, 2, 5);
    Kivo::MR70Migration().performMigration(*set);
    expectVectors(*set, {a70, b70});
    EXPECT_EQ(rawOf(*set, 1010, 1), 3);
    EXPECT_EQ(rawOf(*set, 1010, 2), 7);
    // Two distinct codes make two channels, so a third one would mean that the repeated 3 or the 0
    // was numbered as well.
    EXPECT_FALSE(at(*set, 1010, 3));
    for (uint8_t p : {1, 2}) {
        EXPECT_TRUE(at(*set, 0x800037, p)) << int(p);
        EXPECT_TRUE(at(*set, 1011, p)) << int(p);
    }
    const int32_t channels[] = {0, 1, 2, 1};
    for (uint8_t p = 1; p <= 4; ++p)
        EXPECT_EQ(rawOf(*set, 1005, p), channels[p - 1]) << int(p);
    EXPECT_TRUE(at(*set, 747, 2));
}

// The 42 in 704 must turn up in 688 on the same prefix. Prefix 2 has a 710 but no 704 to take a
// value from, so its 688 starts at 0. The other new settings get the same defaults on both
// prefixes.
TEST(MR70Migration, PositionChannelsGetTheirNewSettingsAndNapis29And30ComeWithNapi14)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({c63});
    ASSERT_TRUE(set);
    added(*set, 704, 1, 42);
    added(*set, 710, 2, 1); // no 704 on prefix 2
    Kivo::MR70Migration().performMigration(*set);
    expectVectors(*set, {c70});
    EXPECT_EQ(rawOf(*set, 688, 1), 42);
    EXPECT_EQ(rawOf(*set, 688, 2), 0);
    for (uint8_t p : {1, 2}) {
        EXPECT_EQ(rawOf(*set, 687, p), 2) << int(p);
        for (uint32_t id = 690; id <= 698; ++id)
            EXPECT_EQ(rawOf(*set, id, p), 0) << id << " at " << int(p);
    }
}

// Channels are prefixes of 8 bits and start at 1, so 255 of them fit. Channel n holds code 999 +
// n, and the input on prefix p refers to channel p + 1, which leaves nothing for prefix 255.
TEST(MR70Migration, MoreThan255InputCodesStopAtTheLastChannel)
{
    // 256 distinct codes, one per prefix 0..255: code 1000 + p. The primary
    // inputs come with the joystick's vector.
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a63, b63});
    ASSERT_TRUE(set);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int p = 0; p <= 255; ++p)
        added(*set, 1001, uint8_t(p), 1000 + p);
    // Makes sure the limit is really reached: with one input missing there would be only 255
    // codes, and all of them would fit.
    ASSERT_EQ(set->parametersForBaseId(1001).size(), 256u);
    LogCapture log;
    Kivo::MR70Migration().performMigration(*set);
    EXPECT_EQ(log.count("more than 255 distinct input codes"), 1) << log.joined().toStdString();
    EXPECT_EQ(rawOf(*set, 1010, 1), 1000);
    // The last channel holds the 255th code, 1000 + 254.
    EXPECT_EQ(rawOf(*set, 1010, 255), 1254);
    EXPECT_FALSE(at(*set, 1010, 0)); // no channel 0: the numbering did not wrap
    EXPECT_EQ(rawOf(*set, 1005, 254), 255);
    EXPECT_EQ(rawOf(*set, 1005, 255), 0); // the 256th code gets no channel
}

// The table holds b70 twice. As expectVectors counts duplicates, the result passes only if one b70
// is left beside a71 and c70.
TEST(MR71Migration, SetsTheUtilityNapiAndKeepsEveryDistinctVector)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a70, b70, c70, b70});
    ASSERT_TRUE(set);
    Kivo::MR71Migration().performMigration(*set);
    expectVectors(*set, {a71, b70, c70});
    // Only the lowest bit of the state is checked; the other bits may have any value.
    EXPECT_EQ(set->state() & 1u, 1u);
}

// Checks the packing alone, without a parameter set; the test after this one checks which
// parameters feed it.
TEST(MR72Migration, PacksEachPositionsTargetWithItsOrderAndKind)
{
    struct Case
    {
        int32_t order;
        uint32_t kind;
        ScalarValue target;
        uint32_t packed;
    };
    // The order goes into the top 8 bits, the kind into the next 8 and the target into the low 16.
    // Kind 1 takes the whole part of a decimal, so 45.5 gives 45 (0x2D) and -10 gives 0xFFF6 in
    // two's complement. Kind 2 takes the raw number, so 300 gives 0x12C.
    const Case cases[] = {
        {2, 1, ScalarValue::fromDouble(45.5), 0x0201002Du},
        {3, 2, ScalarValue::fromRaw(300), 0x0302012Cu},
        {1, 1, ScalarValue::fromDouble(-10.0), 0x0101FFF6u},
        {0x1FF, 2, ScalarValue::fromRaw(0x12345), 0xFF022345u}, // each field cut to its bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kivo::MR72Migration::packPositionChannel(ScalarValue::fromRaw(c.order), c.kind, c.target), c.packed);
}

// For position n the kind is in 690 on prefix n and the order in 1110 + n. The target is in 1120 +
// n for kind 1 or 1130 + n for kind 2, and the packed word goes to 1140 + n. In the last four, the
// prefix is the channel.
TEST(MR72Migration, PositionChannelsTakeThePackedWordsOrTheirDefaults)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a71, b70, c70});
    ASSERT_TRUE(set);
    added(*set, 1103, 2, 0); // channels 1 and 2
    // Position 2: kind 1 on both channels, but channel 2 lacks its target.
    added(*set, 690, 2, 1);
    added(*set, 1112, 1, 2);
    // The helper writes raw words, so the decimal has to be turned into its raw form first. With
    // order 2 and kind 1 it ends up as 0x0201002D in 1142.
    added(*set, 1122, 1, ScalarValue::fromDouble(45.5).raw());
    added(*set, 1112, 2, 4);
    // Channel 2 keeps its order 4 but has no target. Its 1142 must then stay at 0 instead of
    // taking a word packed from the order and kind alone.
    set->removeAndForget(at(*set, 1122, 2));
    // Position 3: kind 2. Position 4: kind 1, a negative whole target.
    added(*set, 690, 3, 2);
    added(*set, 1113, 1, 3);
    added(*set, 1133, 1, 300);
    added(*set, 690, 4, 1);
    added(*set, 1114, 1, 1);
    added(*set, 1124, 1, ScalarValue::fromDouble(-10.0).raw());
    // Position 5: no kind; prefix 11 is no position (1131 would be its target).
    added(*set, 690, 5, 3);
    added(*set, 1115, 1, 5);
    added(*set, 690, 11, 2);
    added(*set, 1131, 1, 77);
    Kivo::MR72Migration().performMigration(*set);
    expectVectors(*set, {a72, b72, c72});

    // The words are compared as unsigned, the form in which the packing test lists them.
    EXPECT_EQ(uint32_t(rawOf(*set, 1142, 1)), 0x0201002Du);
    EXPECT_EQ(uint32_t(rawOf(*set, 1143, 1)), 0x0302012Cu);
    EXPECT_EQ(uint32_t(rawOf(*set, 1144, 1)), 0x0101FFF6u);
    EXPECT_EQ(rawOf(*set, 1142, 2), 0);
    // Kind 3 is neither 1 nor 2, so the order 5 is not packed and the default stays.
    EXPECT_EQ(rawOf(*set, 1145, 1), 0);
    for (uint8_t r : {1, 2}) {
        // Position 1 was given no order or target here, so both of its channels show the default
        // 0.
        EXPECT_EQ(rawOf(*set, 1141, r), 0) << int(r);
        for (uint32_t id : {1151u, 1152u, 1153u})
            EXPECT_EQ(rawOf(*set, id, r), 9) << id << " at " << int(r);
    }
}

// Runs the migration with and without the c70 vector. 260 must be 6 in both cases, while 763 may
// appear only when c70 is there.
TEST(MR72Migration, NewSettingsFollowTheNapi30Edit)
{
    for (const bool withPositions : {true, false}) {
        const std::shared_ptr<Kivo::ParameterSet> set =
            withPositions ? KivoTest::migrationSet({a71, b70, c70}) : KivoTest::migrationSet({a71, b70});
        ASSERT_TRUE(set);
        // A further position on prefix 3, so that the checks on 760 to 762 cover more than prefix
        // 1. Prefix 2 is skipped, which shows that the prefixes need not be consecutive.
        if (withPositions)
            added(*set, 690, 3, 1);
        Kivo::MR72Migration().performMigration(*set);
        expectVectors(*set, withPositions ? std::vector<int32_t>{a72, b72, c72} : std::vector<int32_t>{a72, b72});
        EXPECT_EQ(rawOf(*set, 260), 6);
        if (withPositions) {
            EXPECT_EQ(rawOf(*set, 181), 4); // beside 160 of module C
            for (uint8_t p : {1, 3}) {
                EXPECT_EQ(rawOf(*set, 760, p), 1) << int(p);
                EXPECT_EQ(rawOf(*set, 761, p), 1) << int(p);
                EXPECT_TRUE(at(*set, 762, p)) << int(p);
            }
            EXPECT_EQ(rawOf(*set, 763), 2);
            EXPECT_EQ(rawOf(*set, 764), 2);
        } else {
            EXPECT_FALSE(at(*set, 763));
        }
    }
}

// Each migration logs its start before it hands the set to the one for the release below, so the
// lines come newest first although the edits build up from the oldest.
TEST(LaterMigrations, TheChainFrom42To72RunsEveryLevelOnce)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a42, b42});
    ASSERT_TRUE(set);
    LogCapture log;
    Kivo::MR72Migration().performMigration(*set);
    QStringList started;
    // The line is cut from the phrase on, so whatever the log puts in front of it does not matter
    // to the comparison.
    for (const QString& line : log.messages())
        if (line.contains("Doing migration"))
            started << line.mid(line.indexOf("Doing migration"));
    EXPECT_EQ(started.mid(0, 5), QStringList({"Doing migration to 7.2", "Doing migration to 7.1",
                                              "Doing migration to 7.0", "Doing migration to 6.3",
                                              "Doing migration to 6.2"}));
    // One line for each target from 4.3 up to 7.2: 4.3, 5.0, 5.1, 5.1.10, 6.0, 6.1, 6.2, 6.3, 7.0,
    // 7.1 and 7.2.
    EXPECT_EQ(started.size(), 11);
    // The 6.0 user inputs reach prefix 3, so NAPI 28 comes along from 6.1 on.
    expectVectors(*set, {a72With28, b72With28});
    EXPECT_EQ(rawOf(*set, 260), 6);
}

TEST(LaterMigrations, AFirstVectorOfThePredecessorsReleaseSkipsThePredecessor)
{
    // The first vector is a 7.0 vector; the second (6.3) is left to the store edits.
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a70, b63});
    ASSERT_TRUE(set);
    LogCapture log;
    Kivo::MR71Migration().performMigration(*set);
    // A single line means that the 7.0 migration was not run. Had it run, b63 would have become
    // b70, as in the 7.0 test above.
    EXPECT_EQ(log.count("Doing migration"), 1);
    expectVectors(*set, {a71, b63});
}

// With a first vector that names no release, the migration has to take the release from the rest
// of the table to know how far down the chain must go.
TEST(MR72Migration, AVectorOfNoReleaseFirstLeavesThePredecessorToTheTablesOneRelease)
{
    // A 6.1 program whose first vector is of no market release (a 6.1 vector
    // less its last entry): the check counts the 6.1 release alone.
    KivoComms::Blobs::NapiTableData table = tableOf({a61, b61});
    KivoComms::Blobs::NapiVector foreign = table.vectors.front();
    foreign.pop_back();
    // The position matters: the vector has to come first, since the release of the first vector
    // can decide whether the predecessor runs.
    table.vectors.insert(table.vectors.begin(), foreign);
    ASSERT_TRUE(registered("7.2").napiTableIsMigratable(table));
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(table);
    ASSERT_TRUE(set);
    LogCapture log;
    Kivo::MR72Migration().performMigration(*set);
    // 7.2, 7.1, 7.0, 6.3 and 6.2: the chain stops at the table's release.
    EXPECT_EQ(log.count("Doing migration"), 5);
    // Without this check an empty table would pass, because the loop below would have nothing to
    // look at.
    ASSERT_FALSE(set->napiTable().vectors.empty());
    // The vector without a release must have become a 7.2 vector as well, not just the two 6.1
    // ones.
    for (const KivoComms::Blobs::NapiVector& vector : set->napiTable().vectors)
        EXPECT_EQ(Kivo::Napis::marketReleaseName(vector), QStringLiteral("7.2"));
}

// Type 5 keeps its value and gains 100100 to 100106 on its prefix, whether 100074 is 1 or 0. Type
// 8 becomes 0 and gets none of them.
TEST(MR72Migration, ChannelsOfInputType5GetTheirSlotsAndInput8BecomesNone)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::migrationSet({a71, b70});
    ASSERT_TRUE(set);
    const QByteArray rulesBefore = at(*set, 0x800008)->blobValue();
    // Prefix 1: type 5 with rules; prefix 2: type 5 without; prefix 3: type 8;
    // prefix 4: type 8 without a selection.
    // A control input's settings hang off its port mode and advanced settings.
    for (uint8_t p = 1; p <= 4; ++p) {
        added(*set, 160, p, 0);
        added(*set, 2, p, 0, true);
        added(*set, 100075, p, 0, true);
    }
    added(*set, 100036, 1, 5, true);
    added(*set, 100074, 1, 1, true);
    added(*set, 100036, 2, 5, true);
    added(*set, 100074, 2, 0, true);
    added(*set, 100036, 3, 8, true);
    added(*set, 100074, 3, 1, true);
    added(*set, 100036, 4, 8, true);
    // The selection may have come along with the settings added above, so it is looked up first
    // and removed only if it is there.
    if (const std::shared_ptr<Kivo::Parameter> none = at(*set, 100074, 4, true))
        set->removeAndForget(none);
    Kivo::MR72Migration().performMigration(*set);
    for (uint8_t p : {1, 2, 3}) {
        for (uint32_t id = 100100; id <= 100106; ++id)
            EXPECT_EQ(bool(at(*set, id, p, true)), p != 3) << id << " at " << int(p);
    }
    EXPECT_EQ(rawOf(*set, 100036, 1, true), 5);
    EXPECT_EQ(rawOf(*set, 100036, 3, true), 0);
    // Shows that type 8 is cleared even where 100074 is missing.
    EXPECT_EQ(rawOf(*set, 100036, 4, true), 0);
    // Prefix 1's state inputs stop driving and seating while active.
    const QByteArray rules = at(*set, 0x800008)->blobValue();
    EXPECT_NE(rules, rulesBefore);
    // Blank rules would also differ from the old ones, so the check before this one is not enough
    // on its own.
    EXPECT_FALSE(rules.isEmpty());
    EXPECT_EQ(ruleOutputs(rules).count(14), 1u);
}

// A system without nodes supports none of the vectors, so each of the four migrations must refuse
// it and name its own release in the text.
TEST(LaterMigrations, RemoteChecksNameTheirTarget)
{
    KivoTest::sampleQdx();
    const std::shared_ptr<Kivo::System> system = Kivo::System::create(); // no nodes
    const std::pair<QString, QString> tags[] = {{"6.3", "@95"}, {"7.0", "@100"}, {"7.1", "@111"}, {"7.2", "@112"}};
    for (const auto& [target, tag] : tags) {
        const DebugLines lines;
        EXPECT_FALSE(registered(target).remoteSystemIsMigratable(*system));
        // The target fills both %2 places. For 6.3 the line reads "@95 Migration to 6.3 not
        // supported: system does not support 6.3 vector".
        EXPECT_EQ(lines.capture.count(QStringLiteral("%1 Migration to %2 not supported: system does not support %2 vector")
                                          .arg(tag, target)),
                  1)
            << lines.capture.joined().toStdString();
    }
}

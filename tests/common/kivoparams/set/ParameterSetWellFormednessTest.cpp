/*
 * Checks the well-formedness issues a parameter set reports and the repairs made when its user
 * profile table is read. The tests either put parameters one by one into a MeasuredSet or let
 * generated chair values fill a set through populatedSet, then compare issue codes, log lines, fix
 * flags and the question sent by reportAppliedFixes. For the repairs of a populated chair, the
 * profile table is edited as bytes before the set is filled, so the set meets the fault as chair
 * data. A repaired table is checked both in the navigation manager and in blob 0x80002A, decoded
 * again.
 */
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/validation/ValidationRunners.h"
#include "tests/common/kivoparams/set/SetValuesTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using Kivo::PId;
using WellFormed = Kivo::ParameterSet::WellFormed;

namespace {

// The third argument is the virtual flag, so these ids name stored definitions. In the function
// tests the prefix is the channel.
PId stored(uint32_t id, uint8_t prefix = 1)
{
    return PId(id, prefix, false);
}

// Profiled definitions of the set's first NAPI, so that they form one group.
void defineProfiled(KivoTest::MeasuredSet& m, std::initializer_list<uint32_t> ids, uint32_t profileId = 1)
{
    for (uint32_t id : ids) {
        const auto meta = m.define(stored(id), 0.0, 100.0);
        meta->editDefinition().profiled = true;
        meta->editDefinition().profileId = profileId;
        // The list is replaced, not extended, so a definition ends up with exactly one NAPI.
        // front() needs a store that lists at least one.
        meta->napis = {m.set->store().napis.front()};
    }
}

// A table whose vectors lack every NAPI of that name.
KivoComms::Blobs::NapiTableData withoutNapi(KivoComms::Blobs::NapiTableData table, int name)
{
    // The table came in by value, so the caller's table keeps its entries. A vector that held
    // nothing but this NAPI stays in the table, empty.
    for (KivoComms::Blobs::NapiVector& vector : table.vectors) {
        // remove_if just moves the kept entries forward; the second iterator makes erase cut off
        // the whole tail instead of a single element.
        vector.erase(std::remove_if(vector.begin(), vector.end(),
                                    [name](const KivoComms::Blobs::NapiData& n) { return int(n.name) == name; }),
                     vector.end());
    }
    return table;
}

// The user profile table the generated chair of that NAPI table holds
// (profile 1 with its functions), edited.
QByteArray generatedProfileTable(const KivoComms::Blobs::NapiTableData& napis,
                                 const std::function<void(Kivo::UserProfileTable&)>& edit)
{
    const KivoTest::ChairValues values = KivoTest::generateChairValues(napis);
    const auto blob = std::find_if(values.blobs.begin(), values.blobs.end(),
                                   [](const Kivo::BlobParameterValue& v) { return v.pid == PId(0x80002A, 1, false); });
    Kivo::UserProfileTable table;
    // The end() test comes first so that a missing blob is not dereferenced. EXPECT is used
    // because ASSERT needs a function returning void; after a failure the edit therefore still
    // runs, on whatever the table holds.
    EXPECT_TRUE(blob != values.blobs.end() &&
                table.fromBytes(QByteArray(reinterpret_cast<const char*>(blob->value.data()), int(blob->value.size()))));
    edit(table);
    return table.toBytes();
}

// The table blob of the set, decoded: what a write would send.
std::unique_ptr<Kivo::UserProfileTable> tableInBlob(const Kivo::ParameterSet& set)
{
    // The pointer returned is not null even if the blob is missing or does not decode: the failure
    // is recorded and the caller's lookups go on against that table.
    auto table = std::make_unique<Kivo::UserProfileTable>();
    const std::shared_ptr<Kivo::Parameter> blob = set.findParameter(PId(0x80002A, 1, false));
    EXPECT_TRUE(blob && table->fromBytes(blob->blobValue()));
    return table;
}

// What reportAppliedFixes asked, through a direct connection.
struct Question
{
    int count = 0;
    QString title;
    QString message;
    QStringList options;
    // Starts at -1, as type does, so that a question that was not asked cannot pass for one with
    // the expected values 0 and 2.
    int defaultOption = -1;
    int type = -1;
};

// The lambda keeps a reference to question, which must therefore exist whenever the set emits. The
// connection has no context object, so the slot runs inside the emit and the fields are filled by
// the time reportAppliedFixes returns.
void listen(Kivo::ParameterSet& set, Question& question)
{
    QObject::connect(&set, &Kivo::ParameterSet::askQuestion,
                     [&question](const QString& title, const QString& message, const QStringList& options,
                                 int defaultOption, uint&, int type) {
                         // A second question would overwrite the texts below; the count is what
                         // reveals it.
                         ++question.count;
                         question.title = title;
                         question.message = message;
                         question.options = options;
                         question.defaultOption = defaultOption;
                         question.type = type;
                     });
}

// Tells presence alone. Tests that care about repetition use std::count, and those that care about
// order look at front().
bool hasIssue(const std::vector<WellFormed>& issues, WellFormed code)
{
    return std::find(issues.begin(), issues.end(), code) != issues.end();
}

} // namespace

// Channel 1 holds 500, 501 and 502, channel 2 holds 500 and 502. The groups thus have 3 and 2
// members, and 501 is the difference the log has to name.
TEST(ParameterSetWellFormedness, ChannelsWithDifferentParametersAreInconsistentFunctions)
{
    KivoTest::MeasuredSet m;
    defineProfiled(m, {500, 501, 502});
    for (const PId id : {stored(500, 1), stored(501, 1), stored(502, 1), stored(500, 2), stored(502, 2)})
        ASSERT_TRUE(m.put(id, 0.0));
    LogCapture log;
    QString messages;
    const std::vector<WellFormed> issues = m.set->allWellFormednessIssues(&messages, 3);
    EXPECT_EQ(std::count(issues.begin(), issues.end(), WellFormed::InconsistentFunctions), 1);
    // contains() on a string list compares whole entries, so the text must be a line of its own
    // and not part of a longer one.
    EXPECT_TRUE(messages.split(QLatin1Char('\n')).contains(QStringLiteral("inconsistent functions")));
    EXPECT_EQ(log.count(QStringLiteral("@1290 inconsistent functions: inconsistent number of parameters per group")), 1);
    EXPECT_EQ(log.count(QStringLiteral("@1301 difference between group  0 and 1")), 1);
    // Together with the next check this pins the one @1304 line to 501: a further line for 500 or
    // 502 would raise this count and leave the next at 1.
    EXPECT_EQ(log.count(QStringLiteral("@1304")), 1);
    EXPECT_EQ(log.count(QStringLiteral("@1304 difference parameter 501")), 1);

    // Below log level 2 the code stays and the warnings go.
    LogCapture quiet;
    // A null message pointer asks for the codes alone.
    EXPECT_TRUE(hasIssue(m.set->allWellFormednessIssues(nullptr, 1), WellFormed::InconsistentFunctions));
    // This capture began after the first call, so the @1290 line logged at level 3 is not in its
    // count.
    EXPECT_EQ(quiet.count(QStringLiteral("@1290")), 0);
}

TEST(ParameterSetWellFormedness, EqualChannelsOrAParameterWithoutNapiGiveNoFunctionIssue)
{
    KivoTest::MeasuredSet m;
    defineProfiled(m, {500, 501});
    for (const PId id : {stored(500, 1), stored(501, 1), stored(500, 2), stored(501, 2)})
        ASSERT_TRUE(m.put(id, 0.0));
    EXPECT_FALSE(hasIssue(m.set->allWellFormednessIssues(nullptr, 3), WellFormed::InconsistentFunctions));
    ASSERT_EQ(m.set->groupParametersByNapi().size(), 1u);
    // Two ids on two channels make 2 x 2 = 4 parameters under the one shared NAPI; this grouping
    // does not split by channel.
    EXPECT_EQ(m.set->groupParametersByNapi().front().second.size(), 4u);

    ASSERT_TRUE(m.put(stored(501, 3), 0.0)); // channel 3 lacks 500 ...
    EXPECT_TRUE(hasIssue(m.set->allWellFormednessIssues(nullptr, 3), WellFormed::InconsistentFunctions));
    m.define(stored(600), 0.0, 1.0); // ... but a parameter without NAPI skips the check
    ASSERT_TRUE(m.put(stored(600), 0.0));
    // One parameter without a NAPI empties the whole grouping, not just its own share. Channel 3
    // still lacks 500, but there are no groups left to compare.
    EXPECT_TRUE(m.set->groupParametersByNapi().empty());
    EXPECT_FALSE(hasIssue(m.set->allWellFormednessIssues(nullptr, 3), WellFormed::InconsistentFunctions));
}

TEST(ParameterSetWellFormedness, ControlIoParametersOfAParameterlessChannelAreIgnored)
{
    KivoTest::MeasuredSet m;
    // The third argument replaces the default profile id 1 for both definitions. In the test
    // above, with profile id 1, a channel holding one of the two ids raised the issue; here
    // channel 124 holds 500 without 501 and none is expected.
    defineProfiled(m, {500, 501}, 417990);
    // Channel 124 carries no parameters of its own; channel 1 does.
    for (const PId id : {stored(500, 1), stored(501, 1), stored(500, 2), stored(501, 2), stored(500, 124)})
        ASSERT_TRUE(m.put(id, 0.0));
    EXPECT_FALSE(hasIssue(m.set->allWellFormednessIssues(nullptr, 3), WellFormed::InconsistentFunctions));
}

TEST(ParameterSetWellFormedness, BrokenSystemRulesComeFirstWithTheirNames)
{
    KivoTest::MeasuredSet m;
    // The expectation comes from the validator itself, so the test names no particular rule and
    // follows whatever the fresh set breaks.
    const Kivo::ConfigurationValidation::ValidationRuleResults broken =
        Kivo::ConfigurationValidation::notRecoverableResults(Kivo::ConfigurationValidation::validateSystem(*m.set));
    QString messages;
    const std::vector<WellFormed> issues = m.set->allWellFormednessIssues(&messages, 3);
    // Without a broken rule there is no message to compare. The Ok result is still checked before
    // the rest is skipped.
    if (broken.empty()) {
        EXPECT_EQ(m.set->firstWellFormednessIssue(), WellFormed::Ok);
        GTEST_SKIP() << "the empty set breaks no system rule";
    }
    ASSERT_FALSE(issues.empty());
    EXPECT_EQ(issues.front(), WellFormed::SystemRulesBroken);
    EXPECT_EQ(m.set->firstWellFormednessIssue(), WellFormed::SystemRulesBroken);
    // The names in report order, one blank apart.
    QString names;
    // The blank goes in front of each name but the first: results named A and B give "A B", and
    // the expected line ends in "[A B]".
    for (const Kivo::ConfigurationValidation::ValidationRuleResult& result : broken)
        names += (names.isEmpty() ? QString() : QStringLiteral(" ")) +
                 Kivo::ConfigurationValidation::ruleName(int32_t(result.ruleId));
    EXPECT_EQ(messages.split(QLatin1Char('\n')).front(), QStringLiteral("Profile and function rule [%1]").arg(names));
    // Several broken rules share one code; their number shows in the message alone.
    EXPECT_EQ(std::count(issues.begin(), issues.end(), WellFormed::SystemRulesBroken), 1);
}

TEST(ParameterSetWellFormedness, FunctionNameBlobsStayOnlyWithNapi4AtVersion2)
{
    // The version is converted to int in the failure texts below because a uint8_t would be
    // streamed as a character.
    for (const uint8_t version : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
        KivoComms::Blobs::NapiTableData table = Kivo::Napis::vosk2NapiTable();
        for (KivoComms::Blobs::NapiVector& vector : table.vectors) {
            vector.erase(std::remove_if(vector.begin(), vector.end(),
                                        [](const KivoComms::Blobs::NapiData& n) { return int(n.name) == 4; }),
                         vector.end());
        }
        // Existing entries of NAPI 4 were erased first, so this is the single one and its version
        // decides the outcome.
        table.vectors.front().push_back({KivoComms::Blobs::NapiName(4), version});
        KivoTest::MeasuredSet m;
        // The set is replaced before anything is defined, so that the definitions and parameters
        // belong to the set built from this table.
        m.set = Kivo::ParameterSet::create(table);
        ASSERT_TRUE(m.set) << int(version);
        m.define(stored(0x800007), 0.0, 0.0);
        m.define(stored(0x800008), 0.0, 0.0);
        for (const PId id : {stored(0x800007, 1), stored(0x800007, 2), stored(0x800008, 1)})
            ASSERT_TRUE(m.put(id, 0.0));
        m.set->removeFunctionNameParameterIfUnnecessary();
        // The match is exact: versions 1 and 3 both lose the parameter, so a higher version does
        // not count as support.
        const bool kept = version == 2;
        EXPECT_EQ(bool(m.set->findParameter(stored(0x800007, 1))), kept) << int(version);
        EXPECT_EQ(bool(m.set->findParameter(stored(0x800007, 2))), kept) << int(version);
        // The neighbouring id stays for all three versions, which shows that the removal is
        // limited to 0x800007, on both of its prefixes.
        EXPECT_TRUE(m.set->findParameter(stored(0x800008, 1)));
    }
}

TEST(ParameterSetProfileTable, WithoutTheBlobTheTableIsBuiltAndNoFixIsReported)
{
    KivoTest::MeasuredSet m;
    int questions = 0;
    QObject::connect(m.set.get(), &Kivo::ParameterSet::askQuestion,
                     [&](const QString&, const QString&, const QStringList&, int, uint&, int) { ++questions; });
    // A missing blob is not a parse failure: the call succeeds, unlike with the undecodable blob
    // in the next test.
    EXPECT_TRUE(m.set->parseUserProfileTable(3));
    EXPECT_FALSE(m.set->followProfileFixApplied());
    EXPECT_FALSE(m.set->redundantProfileRemoved());
    EXPECT_FALSE(m.set->profileInputFlagFixApplied());
    m.set->reportAppliedFixes();
    EXPECT_EQ(questions, 0);
}

TEST(ParameterSetProfileTable, AnUndecodableBlobFailsAndLeavesNoPartialTable)
{
    KivoTest::MeasuredSet m;
    const auto blob = m.putBlob(stored(0x80002A), QByteArray::fromHex("02010101010000010002"));
    ASSERT_TRUE(blob);
    // Confirms that the bytes were stored unchanged, so that the failure below comes from their
    // content.
    ASSERT_EQ(blob->blobValue(), QByteArray::fromHex("02010101010000010002"));
    // Two profiles announced, one complete: the one read must not survive the fault.
    LogCapture log;
    EXPECT_FALSE(m.set->parseUserProfileTable(3));
    EXPECT_TRUE(m.set->userNavManager().userProfileTable().profiles().empty());
    EXPECT_EQ(log.count(QStringLiteral("@1092 failed to parse the user profile table")), 1);
    // An edit of the emptied table leaves the chair's bytes alone.
    m.set->userNavManager().userProfileTable().insertProfile(0, {1, 0, {}});
    // After a failed parse, table edits must not be written through. Otherwise this one-profile
    // table would replace data that could not be read.
    EXPECT_EQ(blob->blobValue(), QByteArray::fromHex("02010101010000010002"));
    LogCapture quiet;
    // The result does not depend on the log level; just the @1092 line does.
    EXPECT_FALSE(m.set->parseUserProfileTable(1));
    EXPECT_EQ(quiet.count(QStringLiteral("@1092")), 0);
}

TEST(ParameterSetProfileTable, ConstrainedNavigationWithoutActuatorsDropsTheSecondProfileAndSaysSo)
{
    Kivo::UserProfileTable::Function second; // an id the generated profile 1 leaves free
    second.id = 60;
    second.purpose = Enums::Purpose_Drive;
    second.prefix = 2;
    // Taking out NAPI 14 is what makes the second profile redundant. The next test keeps it in the
    // same table, and the profile stays.
    const KivoComms::Blobs::NapiTableData table = withoutNapi(Kivo::Napis::vosk1NapiTable(), 14);
    KivoTest::ChairValueOptions options;
    // Inserting at size() appends the profile, so the generated profile 1 keeps its place.
    options.userProfileTable = generatedProfileTable(
        table, [&](Kivo::UserProfileTable& t) { t.insertProfile(t.profiles().size(), {2, 0, {second}}); });
    bool populated = false;
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(table, options, nullptr, &populated);
    ASSERT_TRUE(set);
    ASSERT_TRUE(populated);
    EXPECT_TRUE(set->redundantProfileRemoved());
    EXPECT_FALSE(set->followProfileFixApplied());
    EXPECT_FALSE(set->profileInputFlagFixApplied());
    // Gone with its function, from the table and from the blob the chair gets.
    const Kivo::UserProfileTable& kept = set->userNavManager().userProfileTable();
    EXPECT_FALSE(kept.findProfile(2));
    // The lookup covers the whole table, so function 60 was dropped and not moved to profile 1.
    EXPECT_FALSE(kept.findFunction(60));
    EXPECT_TRUE(kept.findProfile(1));
    EXPECT_FALSE(tableInBlob(*set)->findProfile(2));
    EXPECT_TRUE(tableInBlob(*set)->findProfile(1));

    Question question;
    listen(*set, question);
    set->reportAppliedFixes();
    ASSERT_EQ(question.count, 1);
    EXPECT_EQ(question.title, qtTrId("gui.dialog.fixes.info_title"));
    // The message is the common text followed by one paragraph per applied fix; with a single fix
    // there is one separator.
    EXPECT_EQ(question.message, qtTrId("gui.dialog.fixes.common_body") + QStringLiteral("<br/><br/>") +
                                    qtTrId("gui.dialog.fixes.removed_redundant_profile"));
    EXPECT_EQ(question.options, QStringList{qtTrId("gui.button.ack")});
    EXPECT_EQ(question.defaultOption, 0);
    EXPECT_EQ(question.type, 2);
}

TEST(ParameterSetProfileTable, ASecondProfileStaysWhereActuatorsAreSupportedAndNothingIsReported)
{
    const KivoComms::Blobs::NapiTableData table = Kivo::Napis::vosk1NapiTable(); // NAPI 14 present
    // Guards the premise: on a system without constrained navigation the profile could stay for
    // some other reason.
    ASSERT_TRUE(Kivo::Napis::isConstrainedNavigationSystem(table));
    KivoTest::ChairValueOptions options;
    options.userProfileTable =
        generatedProfileTable(table, [](Kivo::UserProfileTable& t) { t.insertProfile(t.profiles().size(), {2, 0, {}}); });
    bool populated = false;
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(table, options, nullptr, &populated);
    ASSERT_TRUE(set);
    ASSERT_TRUE(populated);
    EXPECT_FALSE(set->redundantProfileRemoved());
    EXPECT_TRUE(set->userNavManager().userProfileTable().findProfile(2));
    Question question;
    listen(*set, question);
    set->reportAppliedFixes();
    EXPECT_EQ(question.count, 0);
}

TEST(ParameterSetProfileTable, FlexibleNavigationFlagsFunctionsOnTheProfileInputAndReportsIt)
{
    const KivoComms::Blobs::NapiTableData table = Kivo::Napis::vosk2NapiTable();
    ASSERT_TRUE(Kivo::Napis::isFlexibleNavigationSystem(table));
    {
        // The generated chair as it is: no fix, no question.
        bool populated = false;
        const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(table, {}, nullptr, &populated);
        ASSERT_TRUE(set && populated);
        // The baseline: the flag raised further down must come from the two edits and not from the
        // generated values.
        EXPECT_FALSE(set->profileInputFlagFixApplied());
        Question question;
        listen(*set, question);
        set->reportAppliedFixes();
        EXPECT_EQ(question.count, 0);
    }
    // Function 1 of profile 1 takes the profile input (entry value 3) without flag 2.
    KivoTest::ChairValueOptions options;
    options.userProfileTable = generatedProfileTable(table, [](Kivo::UserProfileTable& t) {
        t.setEntryValue(1, 3);
        // The flag number comes first, then the function id: this clears flag 2 of function 1.
        // setEntryValue takes the function id first.
        t.setFlag(2, 1, false);
    });
    bool populated = false;
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(table, options, nullptr, &populated);
    ASSERT_TRUE(set);
    ASSERT_TRUE(populated);
    EXPECT_TRUE(set->profileInputFlagFixApplied());
    EXPECT_FALSE(set->redundantProfileRemoved());
    EXPECT_TRUE(set->userNavManager().userProfileTable().isFlagSet(2, 1));
    EXPECT_TRUE(tableInBlob(*set)->isFlagSet(2, 1));

    Question question;
    listen(*set, question);
    set->reportAppliedFixes();
    ASSERT_EQ(question.count, 1);
    const QStringList lines = question.message.split(QStringLiteral("<br/><br/>"));
    EXPECT_EQ(lines.front(), qtTrId("gui.dialog.fixes.common_body"));
    EXPECT_EQ(lines.back(), qtTrId("gui.dialog.fixes.profile_input_flag"));
    // Whether the follow-profile fix also applies is left open; its paragraph just has to agree
    // with its flag. That is why the checks above look at the first and last paragraphs.
    EXPECT_EQ(lines.contains(qtTrId("gui.dialog.fixes.follow_profile")), set->followProfileFixApplied());
    EXPECT_EQ(question.type, 2);
}

TEST(ParameterSetProfileTable, FollowProfileCorrectionsComeFromTheProfileInputsAndOneStrayInputCancelsThem)
{
    KivoTest::MeasuredSet m;
    // A reference into the set's own manager, so the edits below are what followProfileInputFixes
    // sees, without any blob being parsed.
    Kivo::UserProfileTable& table = m.set->userNavManager().userProfileTable();
    Kivo::UserProfileTable::Function follows;
    follows.id = 7;
    follows.prefix = 1;
    Kivo::UserProfileTable::Function own = follows;
    own.id = 8;
    own.prefix = 2;
    Kivo::UserProfileTable::Function agrees = follows;
    agrees.id = 9;
    agrees.prefix = 3;
    table.insertProfile(0, {1, 0, {follows, own, agrees}});
    for (const uint8_t id : {uint8_t(7), uint8_t(9)})
        table.setFlag(2, id, true);
    table.setEntryValue(7, 1);
    table.setEntryValue(8, 1); // no flag 2: its own input stays
    table.setEntryValue(9, 2);
    ASSERT_TRUE(table.isFlagSet(2, 7));
    ASSERT_FALSE(table.isFlagSet(2, 8));
    // The prefix of parameter 2008 is the profile id and its value the profile's input.
    ASSERT_TRUE(m.putRaw(stored(2008, 1), 2)); // profile 1 takes input 2

    // Function 7 has flag 2 and input 1, which differs from the profile's 2, so it is corrected to
    // 2. Function 8 lacks the flag, and function 9 already has 2.
    EXPECT_EQ(m.set->followProfileInputFixes(), (std::map<uint8_t, int>{{7, 2}}));

    // An input of a profile the table lacks drops every correction.
    ASSERT_TRUE(m.putRaw(stored(2008, 5), 3));
    // The table holds profile 1 alone, so prefix 5 matches nothing. The correction for function 7
    // goes too, although its own profile is unchanged.
    EXPECT_TRUE(m.set->followProfileInputFixes().empty());
}

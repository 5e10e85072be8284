#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/validation/ValidationRunners.h"
#include "tests/common/kivoparams/set/SetValuesTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

using Kivo::PId;
using WellFormed = Kivo::ParameterSet::WellFormed;

namespace {

PId stored(uint32_t id, uint8_t prefix = 1)
{
    return PId(id, prefix, false);
}

// Profiled definitions of the set's first NAPI, so that they form one group.
void defineProfiled(KivoTest::MeasuredSet& m, std::initializer_list<uint32_t> ids, uint32_t profileId = 1)
{
    for (uint32_t id : ids) {
        const auto meta = m.define(stored(id), 0.0, 100.0);
        meta->definition.profiled = true;
        meta->definition.profileId = profileId;
        meta->napis = {m.set->store().napis.front()};
    }
}

bool hasIssue(const std::vector<WellFormed>& issues, WellFormed code)
{
    return std::find(issues.begin(), issues.end(), code) != issues.end();
}

} // namespace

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
    EXPECT_TRUE(messages.split(QLatin1Char('\n')).contains(QStringLiteral("inconsistent functions")));
    EXPECT_EQ(log.count(QStringLiteral("@1290 inconsistent functions: inconsistent number of parameters per group")), 1);
    EXPECT_EQ(log.count(QStringLiteral("@1301 difference between group  0 and 1")), 1);
    EXPECT_EQ(log.count(QStringLiteral("@1304")), 1);
    EXPECT_EQ(log.count(QStringLiteral("@1304 difference parameter 501")), 1);

    // Below log level 2 the code stays and the warnings go.
    LogCapture quiet;
    EXPECT_TRUE(hasIssue(m.set->allWellFormednessIssues(nullptr, 1), WellFormed::InconsistentFunctions));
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
    EXPECT_EQ(m.set->groupParametersByNapi().front().second.size(), 4u);

    ASSERT_TRUE(m.put(stored(501, 3), 0.0)); // channel 3 lacks 500 ...
    EXPECT_TRUE(hasIssue(m.set->allWellFormednessIssues(nullptr, 3), WellFormed::InconsistentFunctions));
    m.define(stored(600), 0.0, 1.0); // ... but a parameter without NAPI skips the check
    ASSERT_TRUE(m.put(stored(600), 0.0));
    EXPECT_TRUE(m.set->groupParametersByNapi().empty());
    EXPECT_FALSE(hasIssue(m.set->allWellFormednessIssues(nullptr, 3), WellFormed::InconsistentFunctions));
}

TEST(ParameterSetWellFormedness, ControlIoParametersOfAParameterlessChannelAreIgnored)
{
    KivoTest::MeasuredSet m;
    defineProfiled(m, {500, 501}, 417990);
    // Channel 124 carries no parameters of its own; channel 1 does.
    for (const PId id : {stored(500, 1), stored(501, 1), stored(500, 2), stored(501, 2), stored(500, 124)})
        ASSERT_TRUE(m.put(id, 0.0));
    EXPECT_FALSE(hasIssue(m.set->allWellFormednessIssues(nullptr, 3), WellFormed::InconsistentFunctions));
}

TEST(ParameterSetWellFormedness, BrokenSystemRulesComeFirstWithTheirNames)
{
    KivoTest::MeasuredSet m;
    const Kivo::ConfigurationValidation::ValidationRuleResults broken =
        Kivo::ConfigurationValidation::notRecoverableResults(Kivo::ConfigurationValidation::validateSystem(*m.set));
    QString messages;
    const std::vector<WellFormed> issues = m.set->allWellFormednessIssues(&messages, 3);
    if (broken.empty()) {
        EXPECT_EQ(m.set->firstWellFormednessIssue(), WellFormed::Ok);
        GTEST_SKIP() << "the empty set breaks no system rule";
    }
    ASSERT_FALSE(issues.empty());
    EXPECT_EQ(issues.front(), WellFormed::SystemRulesBroken);
    EXPECT_EQ(m.set->firstWellFormednessIssue(), WellFormed::SystemRulesBroken);
    EXPECT_TRUE(messages.startsWith(QStringLiteral("Profile and function rule [%1]")
                                        .arg(Kivo::ConfigurationValidation::ruleNames(broken))));
}

TEST(ParameterSetWellFormedness, FunctionNameBlobsStayOnlyWithNapi4AtVersion2)
{
    for (const uint8_t version : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
        KivoComms::Blobs::NapiTableData table = Kivo::Napis::vosk2NapiTable();
        for (KivoComms::Blobs::NapiVector& vector : table.vectors) {
            vector.erase(std::remove_if(vector.begin(), vector.end(),
                                        [](const KivoComms::Blobs::NapiData& n) { return int(n.name) == 4; }),
                         vector.end());
        }
        table.vectors.front().push_back({KivoComms::Blobs::NapiName(4), version});
        KivoTest::MeasuredSet m;
        m.set = Kivo::ParameterSet::create(table);
        ASSERT_TRUE(m.set) << int(version);
        m.define(stored(0x800007), 0.0, 0.0);
        m.define(stored(0x800008), 0.0, 0.0);
        for (const PId id : {stored(0x800007, 1), stored(0x800007, 2), stored(0x800008, 1)})
            ASSERT_TRUE(m.put(id, 0.0));
        m.set->removeFunctionNameParameterIfUnnecessary();
        const bool kept = version == 2;
        EXPECT_EQ(bool(m.set->findParameter(stored(0x800007, 1))), kept) << int(version);
        EXPECT_EQ(bool(m.set->findParameter(stored(0x800007, 2))), kept) << int(version);
        EXPECT_TRUE(m.set->findParameter(stored(0x800008, 1)));
    }
}

TEST(ParameterSetProfileTable, WithoutTheBlobTheTableIsBuiltAndNoFixIsReported)
{
    KivoTest::MeasuredSet m;
    int questions = 0;
    QObject::connect(m.set.get(), &Kivo::ParameterSet::askQuestion,
                     [&](const QString&, const QString&, const QStringList&, int, uint&, int) { ++questions; });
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
    ASSERT_EQ(blob->blobValue(), QByteArray::fromHex("02010101010000010002"));
    // Two profiles announced, one complete: the one read must not survive the fault.
    LogCapture log;
    EXPECT_FALSE(m.set->parseUserProfileTable(3));
    EXPECT_TRUE(m.set->userNavManager().userProfileTable().profiles().empty());
    EXPECT_EQ(log.count(QStringLiteral("@1092 failed to parse the user profile table")), 1);
    LogCapture quiet;
    EXPECT_FALSE(m.set->parseUserProfileTable(1));
    EXPECT_EQ(quiet.count(QStringLiteral("@1092")), 0);
}

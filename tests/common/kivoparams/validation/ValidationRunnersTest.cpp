/*
 * Tests the runners, which apply whole groups of rules to a set and return one result per rule in
 * a fixed order. The checks cover what a single rule cannot show: the order of the results, which
 * data of the set are read, when its mutex is held, and that a repeated run needs no new database
 * statements. One test uses a real set, and another feeds in pseudo-random programs to check rules
 * that must hold for any input.
 */
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/validation/ValidationRunners.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/common/kivoparams/validation/ValidationTestSupport.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

#include <future>
#include <random>
#include <thread>

namespace CV = Kivo::ConfigurationValidation;
using CV::Profiles;
using KivoTest::fn;
using KivoTest::profile;

namespace {

// Keeps the order of the results, so comparing these ids also checks the order in which the rules
// are reported.
std::vector<int32_t> ruleIds(const CV::ValidationRuleResults& results)
{
    std::vector<int32_t> ids;
    for (const auto& result : results)
        ids.push_back(result.ruleId);
    return ids;
}

// Both ends are included: range(13, 22) gives ten ids. A first above last gives an empty list.
std::vector<int32_t> range(int32_t first, int32_t last)
{
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// Joins the parts as given, without sorting or removing repeats, because the expected order is not
// ascending.
std::vector<int32_t> concat(std::initializer_list<std::vector<int32_t>> parts)
{
    std::vector<int32_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Asks from another thread, while the rules run, whether the set's mutex is free.
class ProbingSet : public KivoTest::GroupedTestSet
{
public:
    const std::vector<std::shared_ptr<Kivo::Parameter>>& parameterList() const override
    {
        // The probe needs its own thread, since a try_lock by the thread that already holds the
        // mutex would be undefined or, for a recursive mutex, would succeed. get() waits for the
        // answer, so the probe has let go of the mutex before the caller continues.
        const bool freeNow = std::async(std::launch::async, [this] {
                                 const bool locked = mutex().try_lock();
                                 if (locked)
                                     mutex().unlock();
                                 return locked;
                             }).get();
        freeSeen.push_back(freeNow);
        return parameters;
    }
    // Mutable because parameterList() is const. It gains one entry per call, in call order.
    mutable std::vector<bool> freeSeen;
};

} // namespace

TEST(ValidationRunners, UserProfileRunnerGivesEveryRuleInItsOrder)
{
    KivoTest::sampleQdx();
    KivoTest::GroupedTestSet set; // an empty NAPI table: fixed navigation
    const CV::ValidationRuleResults results = CV::validateUserProfiles(Profiles{}, set);
    // These are 12 + 16 + 2 + 6 = 36 results. Rules 23 and 24 come after 40, so the ids are not in
    // ascending order.
    EXPECT_EQ(ruleIds(results), concat({range(1, 12), range(25, 40), {23, 24}, range(41, 46)}));
    // Only the rules without a navigation precondition test anything.
    const std::vector<int32_t> testing{1, 2, 4, 5, 11, 12, 43, 44, 45, 46};
    // There are no profiles, so no rule can find anything. notApplicable is the only flag allowed,
    // and it must be set for exactly those rules that are not in the list above.
    for (const auto& result : results) {
        SCOPED_TRACE(result.ruleId);
        const bool tests = std::find(testing.begin(), testing.end(), result.ruleId) != testing.end();
        EXPECT_EQ(result.notApplicable, !tests);
        EXPECT_FALSE(result.notRecoverable);
        EXPECT_FALSE(result.hasIssue);
    }

    const CV::ValidationRuleResults all = CV::validate(Profiles{}, set);
    // The 10 system results come first and the 36 user profile results follow, which puts rule 1
    // at index 10.
    ASSERT_EQ(all.size(), 46u);
    EXPECT_EQ(all[0].ruleId, CV::RehabRemoteMustBePresentIfAnInputOrVUKOrYIQModuleIsPresent);
    EXPECT_EQ(all[10].ruleId, CV::NoMoreThan40UserFunctions);
    EXPECT_EQ(ruleIds(CV::validateSystem(set)), range(13, 22));
}

TEST(ValidationRunners, RunnersReadTheSetsTableParametersAndNapis)
{
    KivoTest::sampleQdx();
    KivoTest::GroupedTestSet set;
    set.table = KivoTest::flexibleTable();
    set.addGroup(CV::MetaProfiles::userInputs, {1, 9});
    set.addGroup(CV::MetaProfiles::profiles, {1});
    set.addGroup(CV::MetaProfiles::driveFunctions, {1});
    // Profile 1 has a function and matching prefixes in the groups added above. Profile 3 has
    // neither, so one profile triggers both a finding and an issue.
    const Profiles profiles{profile(1, {fn({1, 0, 1, 1, true})}), profile(3)};

    const CV::ValidationRuleResults user = CV::validateUserProfiles(profiles, set);
    // Profile 3 has no parameter set; it is also empty.
    EXPECT_EQ(ruleIds(CV::notRecoverableResults(user)),
              std::vector<int32_t>{CV::OneToOneRelationshipBetweenUserProfilesFunctionsAndTheirParameterSets});
    // Only the first issue is compared, so later rules may report issues too. The ASSERT guards
    // the dereference of the iterator.
    const auto firstIssue = std::find_if(user.begin(), user.end(), [](const auto& r) { return r.hasIssue; });
    ASSERT_NE(firstIssue, user.end());
    EXPECT_EQ(*firstIssue, KivoTest::issueWith(CV::NoEmptyUserProfiles, {{3}}));

    // Input 9 without a rehab remote, and a NAPI vector of no release.
    const CV::ValidationRuleResults system = CV::validateSystem(set);
    // ruleNames() joins the names with a single space in result order, so this pins the exact set
    // of findings and their order.
    EXPECT_EQ(CV::ruleNames(CV::notRecoverableResults(system)),
              QStringLiteral("RehabRemoteMustBePresentIfAnInputOrVUKOrYIQModuleIsPresent AllNapiVectorsMustBeKnown"));
}

TEST(ValidationRunners, SystemRunnerHoldsTheSetsMutexWhileItsRulesRead)
{
    ProbingSet set;
    set.addGroup(CV::MetaProfiles::userInputs, {1});
    CV::validateSystem(set);
    // Once for the prefix groups before locking, once for rule 21 under the lock.
    EXPECT_EQ(set.freeSeen, (std::vector<bool>{true, false}));
    // The last entry was false after the system run. A true here shows that the user profile
    // runner read the list itself and last did so with the mutex free.
    CV::validateUserProfiles(Profiles{}, set);
    EXPECT_EQ(set.freeSeen.back(), true);
}

TEST(ValidationRunners, MetadataLookupsAreCachedAcrossRuns)
{
    KivoQDX& qdx = KivoTest::sampleQdx();
    KivoTest::GroupedTestSet set;
    // The table, groups and utility function are there to make the rules ask for metadata. With an
    // empty set, a count of 0 would prove little.
    set.table = KivoTest::napis({{{11, 3}, {9, 1}}});
    set.addGroup(CV::MetaProfiles::userInputs, {1, 9});
    set.addGroup(CV::MetaProfiles::modules, {2, 124});
    const Profiles profiles{profile(1, {fn({1, 3, 1, 1, true})})}; // a utility function
    CV::validate(profiles, set);
    // The counter starts after the first run, whose statements fill the caches and are not
    // counted.
    KivoTest::StatementCounter counter(qdx);
    const CV::ValidationRuleResults again = CV::validate(profiles, set);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(again[0].notRecoverable); // the lookups answered: input module, no remote
}

TEST(ValidationRunners, ARealSetKeepsItsSingleInstanceParametersWhenOneIsAddedAgain)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::vosk2Set();
    ASSERT_TRUE(set);
    // Only the pids of the generated values are used, to add each parameter to the set; the values
    // themselves are not stored.
    const KivoTest::ChairValues values = KivoTest::generateChairValues(Kivo::Napis::vosk2NapiTable());
    for (const auto& value : values.scalars)
        ASSERT_TRUE(set->addParameterById(value.pid));
    for (const auto& value : values.blobs)
        ASSERT_TRUE(set->addParameterById(value.pid));
    const auto systemFindings = [&] { return CV::ruleNames(CV::notRecoverableResults(CV::validateSystem(*set))); };
    // The set may have other findings. Only single-instance ones are ruled out here, and the rest
    // serve as the baseline for the end of the test.
    const QString before = systemFindings();
    EXPECT_FALSE(before.contains(QStringLiteral("SingleInstance"))) << before.toStdString();

    // A stored, single-instance parameter deleted and added again.
    std::shared_ptr<Kivo::Parameter> single;
    // Profiled and virtual parameters are skipped, as they may have several instances. Each match
    // overwrites the one before, so the last one is used.
    for (const auto& parameter : set->parameters())
        if (!parameter->metaData().profiled && !parameter->pid().isVirtual())
            single = parameter;
    ASSERT_TRUE(single);
    // The id is copied now because the parameter is gone by the time it is added again.
    const Kivo::PId id = single->pid();
    set->removeAndForget(single);
    // This pointer would keep the removed instance alive, and the rule, which counts live
    // instances, would then not report it as missing.
    single.reset();
    EXPECT_TRUE(systemFindings().contains(QStringLiteral("NoMissingSingleInstanceParameters")));
    ASSERT_TRUE(set->addParameterById(id));
    // The findings must match the baseline exactly: the parameter is no longer missing, and its
    // expired predecessor does not make it a duplicate.
    EXPECT_EQ(systemFindings(), before);
}

TEST(ValidationRunners, AnyProgramGivesEveryResultWithAtMostOneFlagOfItsKind)
{
    KivoTest::sampleQdx();
    // The fixed seed repeats the same sequence on every run, so the round shown in a failure can
    // be reproduced.
    std::mt19937 random(24);
    // Returns 0 up to below - 1: byte(3) gives 0, 1 or 2, and byte() the full range up to 255.
    const auto byte = [&random](int below = 256) { return uint8_t(random() % unsigned(below)); };
    const uint32_t groupIds[] = {CV::MetaProfiles::userInputs, CV::MetaProfiles::modules, CV::MetaProfiles::profiles,
                                 CV::MetaProfiles::driveFunctions, CV::MetaProfiles::seatingFunctions,
                                 CV::MetaProfiles::triggerAngles, CV::MetaProfiles::motions};
    const uint32_t napiNames[] = {9, 11, 13, 14, 27};
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        KivoTest::GroupedTestSet set;
        // Zero to two vectors with zero to three NAPIs each, so empty tables and empty vectors
        // occur as well.
        for (int v = byte(3); v > 0; --v) {
            set.table.vectors.emplace_back();
            for (int n = byte(4); n > 0; --n)
                set.table.vectors.back().push_back({KivoComms::Blobs::NapiName(napiNames[byte(5)]), byte(10)});
        }
        for (const uint32_t group : groupIds) {
            std::vector<uint8_t> prefixes;
            // Up to 19 prefixes from 0 to 31, so repeats and the prefix 0 are part of the input.
            for (int n = byte(20); n > 0; --n)
                prefixes.push_back(byte(32));
            set.addGroup(group, prefixes);
        }
        Profiles profiles;
        for (int p = byte(6); p > 0; --p) {
            // Mixes small ids, which often collide with each other and with the prefixes above,
            // with 254, 255 and an arbitrary byte.
            const uint8_t ids[] = {byte(5), 254, 255, byte()};
            profiles.push_back(profile(ids[byte(4)], {}, byte(2) == 0, byte()));
            for (int f = byte(9); f > 0; --f)
                profiles.back().functions.push_back(fn({byte(70), byte(6), byte(24), byte(), byte(2) == 0}));
        }
        const CV::ValidationRuleResults results = CV::validate(profiles, set);
        // Whatever the input, all 46 results are present and in the same order; a rule that cannot
        // apply still returns its result.
        ASSERT_EQ(ruleIds(results), concat({range(13, 22), range(1, 12), range(25, 40), {23, 24}, range(41, 46)}));
        for (const auto& result : results) {
            // The flags exclude each other, and the rule id decides which may be set: up to 24
            // only notRecoverable, from 25 on only hasIssue. A rule 10 with hasIssue would fail
            // here.
            EXPECT_LE(int(result.notRecoverable) + int(result.hasIssue) + int(result.notApplicable), 1);
            EXPECT_TRUE(!result.notRecoverable || result.ruleId <= 24) << result.ruleId;
            EXPECT_TRUE(!result.hasIssue || result.ruleId >= 25) << result.ruleId;
        }
    }
}

TEST(ValidationRunners, TheSetsOwnTableIsReadFromItsBlob)
{
    KivoTest::sampleQdx();
    // Held by a shared pointer because the table parameter is given the set it belongs to.
    const auto set = std::make_shared<KivoTest::GroupedTestSet>();
    set->table = KivoTest::flexibleTable();
    auto table = std::make_shared<Kivo::Parameter_Blob_UserProfileTable>(
        set->addMetaParameter(KivoTest::sampleDefinition(0x80002A)));
    table->setPrefix(1);
    table->setParameterSet(set);
    set->add(table);
    KivoSql::UserNavigationTable navigation;
    navigation.profiles = {profile(3), profile(255, {fn({1, 0, 1, 6, true})})};
    table->setBlobValue(KivoSql::UserNavigationCodec::encode(navigation));
    // Confirms that the parameter took the blob unchanged. Otherwise the comparisons below would
    // run on other profiles than those in navigation.
    ASSERT_EQ(table->blobValue(), KivoSql::UserNavigationCodec::encode(navigation));

    const CV::ValidationRuleResults own = CV::validateUserProfiles(*set);
    // Reading the profiles from the blob must give the same results as passing them in directly.
    // The check against an empty list then shows that the profiles make a difference, so the match
    // does not come from both sides being empty.
    EXPECT_EQ(own, CV::validateUserProfiles(navigation.profiles, *set));
    EXPECT_NE(own, CV::validateUserProfiles(Profiles{}, *set));
}

#include "KivoCommon/kivoparams/kinds/Parameter.h"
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
#include <thread>

namespace CV = Kivo::ConfigurationValidation;
using CV::Profiles;
using KivoTest::fn;
using KivoTest::profile;

namespace {

std::vector<int32_t> ruleIds(const CV::ValidationRuleResults& results)
{
    std::vector<int32_t> ids;
    for (const auto& result : results)
        ids.push_back(result.ruleId);
    return ids;
}

std::vector<int32_t> range(int32_t first, int32_t last)
{
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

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
        const bool freeNow = std::async(std::launch::async, [this] {
                                 const bool locked = mutex().try_lock();
                                 if (locked)
                                     mutex().unlock();
                                 return locked;
                             }).get();
        freeSeen.push_back(freeNow);
        return parameters;
    }
    mutable std::vector<bool> freeSeen;
};

} // namespace

TEST(ValidationRunners, UserProfileRunnerGivesEveryRuleInItsOrder)
{
    KivoTest::sampleQdx();
    KivoTest::GroupedTestSet set; // an empty NAPI table: fixed navigation
    const CV::ValidationRuleResults results = CV::validateUserProfiles(Profiles{}, set);
    EXPECT_EQ(ruleIds(results), concat({range(1, 12), range(25, 40), {23, 24}, range(41, 46)}));
    // Only the rules without a navigation precondition test anything.
    const std::vector<int32_t> testing{1, 2, 4, 5, 11, 12, 43, 44, 45, 46};
    for (const auto& result : results) {
        SCOPED_TRACE(result.ruleId);
        const bool tests = std::find(testing.begin(), testing.end(), result.ruleId) != testing.end();
        EXPECT_EQ(result.notApplicable, !tests);
        EXPECT_FALSE(result.notRecoverable);
        EXPECT_FALSE(result.hasIssue);
    }

    const CV::ValidationRuleResults all = CV::validate(Profiles{}, set);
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
    const Profiles profiles{profile(1, {fn({1, 0, 1, 1, true})}), profile(3)};

    const CV::ValidationRuleResults user = CV::validateUserProfiles(profiles, set);
    // Profile 3 has no parameter set; it is also empty.
    EXPECT_EQ(ruleIds(CV::notRecoverableResults(user)),
              std::vector<int32_t>{CV::OneToOneRelationshipBetweenUserProfilesFunctionsAndTheirParameterSets});
    const auto firstIssue = std::find_if(user.begin(), user.end(), [](const auto& r) { return r.hasIssue; });
    ASSERT_NE(firstIssue, user.end());
    EXPECT_EQ(*firstIssue, KivoTest::issueWith(CV::NoEmptyUserProfiles, {{3}}));

    // Input 9 without a rehab remote, and a NAPI vector of no release.
    const CV::ValidationRuleResults system = CV::validateSystem(set);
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
    CV::validateUserProfiles(Profiles{}, set);
    EXPECT_EQ(set.freeSeen.back(), true);
}

TEST(ValidationRunners, MetadataLookupsAreCachedAcrossRuns)
{
    KivoQDX& qdx = KivoTest::sampleQdx();
    KivoTest::GroupedTestSet set;
    set.table = KivoTest::napis({{{11, 3}, {9, 1}}});
    set.addGroup(CV::MetaProfiles::userInputs, {1, 9});
    set.addGroup(CV::MetaProfiles::modules, {2, 124});
    const Profiles profiles{profile(1, {fn({1, 3, 1, 1, true})})}; // a utility function
    CV::validate(profiles, set);
    KivoTest::StatementCounter counter(qdx);
    const CV::ValidationRuleResults again = CV::validate(profiles, set);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(again[0].notRecoverable); // the lookups answered: input module, no remote
}

TEST(ValidationRunners, ARealSetKeepsItsSingleInstanceParametersWhenOneIsAddedAgain)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::vosk2Set();
    ASSERT_TRUE(set);
    const KivoTest::ChairValues values = KivoTest::generateChairValues(Kivo::Napis::vosk2NapiTable());
    for (const auto& value : values.scalars)
        ASSERT_TRUE(set->addParameterById(value.pid));
    for (const auto& value : values.blobs)
        ASSERT_TRUE(set->addParameterById(value.pid));
    const auto systemFindings = [&] { return CV::ruleNames(CV::notRecoverableResults(CV::validateSystem(*set))); };
    const QString before = systemFindings();
    EXPECT_FALSE(before.contains(QStringLiteral("SingleInstance"))) << before.toStdString();

    // A stored, single-instance parameter deleted and added again.
    std::shared_ptr<Kivo::Parameter> single;
    for (const auto& parameter : set->parameters())
        if (!parameter->metaData().profiled && !parameter->pid().isVirtual())
            single = parameter;
    ASSERT_TRUE(single);
    const Kivo::PId id = single->pid();
    set->removeAndForget(single);
    single.reset();
    EXPECT_TRUE(systemFindings().contains(QStringLiteral("NoMissingSingleInstanceParameters")));
    ASSERT_TRUE(set->addParameterById(id));
    EXPECT_EQ(systemFindings(), before);
}

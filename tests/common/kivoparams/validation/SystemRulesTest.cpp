/*
 * Checks the system rules one at a time, passing each result through finds(), which confirms the
 * rule id and the two unused flags before it hands back notRecoverable. The release rules take a
 * table built by tableOf() from one-byte tags and look it up in the fake catalogue from
 * releases(), so a tag's row decides the release it stands for. The parameter rules work on a
 * TestParameterSet instead, where the live instances of each definition decide the outcome. Most
 * tests run a table of named cases, and SCOPED_TRACE puts the case name into a failure.
 */
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"
#include "KivoCommon/kivoparams/validation/SystemRules.h"
#include "tests/common/kivoparams/validation/ValidationTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace CV = Kivo::ConfigurationValidation;
using KivoComms::Blobs::NapiTableData;
using KivoComms::Blobs::NapiVector;
using KivoTest::napis;

namespace {

// Catalogue vectors the sample database does not hold; vectors compare as multisets.
class FakeReleases : public CV::MarketReleaseLookups
{
public:
    // One row of the catalogue. The same vector may stand in several rows under different
    // releases, but no row may use id 0, which marketReleaseId() returns for an unknown vector.
    struct Entry
    {
        int32_t id;
        QString release;
        NapiVector vector;
    };

    // Release and content must match in the same row. vectorOf(35) is therefore in "3.4" and also
    // in "3.3", but not in "3.1".
    bool isMarketRelease(const NapiVector& vector, const QString& release) const override
    {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.release == release && same(e.vector, vector); });
    }
    // The first matching row wins, so vectorOf(35) gives 900035 and never 900036. A vector without
    // a row gives 0.
    int32_t marketReleaseId(const NapiVector& vector) const override
    {
        for (const Entry& e : entries)
            if (same(e.vector, vector))
                return e.id;
        return 0;
    }
    // An empty table counts as known, because all_of over no vectors is true.
    bool isKnownMarketReleaseTable(const NapiTableData& table) const override
    {
        return std::all_of(table.vectors.begin(), table.vectors.end(),
                           [this](const NapiVector& v) { return marketReleaseId(v) != 0; });
    }

    // Row order matters where a vector is listed twice, since marketReleaseId() stops at the first
    // match.
    std::vector<Entry> entries;

private:
    // Takes copies because it sorts both sides, and the catalogue and the caller's table must keep
    // their order. Repeats count: a vector holding one NAPI twice differs from a vector holding it
    // once.
    static bool same(NapiVector a, NapiVector b)
    {
        // The version breaks ties between equal names. Without it {11, 2}, {11, 3} and the same
        // pair reversed could stay in different orders after sorting and compare as unequal.
        const auto less = [](const auto& x, const auto& y) {
            return std::make_pair(uint32_t(x.name), x.version) < std::make_pair(uint32_t(y.name), y.version);
        };
        std::sort(a.begin(), a.end(), less);
        std::sort(b.begin(), b.end(), less);
        return a == b;
    }
};

// One NAPI of type 40 per catalogue vector, its version telling them apart.
NapiVector vectorOf(uint8_t version)
{
    return NapiVector{{KivoComms::Blobs::NapiName(40), version}};
}

// Gives one vector per tag in the order listed. tableOf({}) has no vectors at all, which is not
// the same as a table with one empty vector.
NapiTableData tableOf(std::initializer_list<uint8_t> versions)
{
    NapiTableData table;
    for (const uint8_t version : versions)
        table.vectors.push_back(vectorOf(version));
    return table;
}

// The catalogue is built once, on the first call, and shared by the tests as const, so no test can
// change what another one sees.
const FakeReleases& releases()
{
    static const FakeReleases fake = [] {
        FakeReleases r;
        // The tag passed to vectorOf() is what the tests refer to. Tags 62, 63 and 64 are all
        // release 6.2, but the WUZ test treats only the first two as WUZ vectors. Tag 99 must stay
        // without a row, as it serves as the unknown vector.
        r.entries = {
            {900034, "3.4", vectorOf(34)}, {900031, "3.1", vectorOf(31)}, {900030, "3.0", vectorOf(30)},
            {900041, "4.1", vectorOf(41)}, {900042, "4.2", vectorOf(42)}, {900043, "4.3", vectorOf(43)},
            // One content listed under two releases.
            {900035, "3.4", vectorOf(35)}, {900036, "3.3", vectorOf(35)},
            {1415478, "6.2", vectorOf(62)}, {1415481, "6.2", vectorOf(63)}, {900062, "6.2", vectorOf(64)},
            {1485662, "6.3", vectorOf(65)},
        };
        return r;
    }();
    return fake;
}

// The rules tested here report through notRecoverable alone, so either of the other flags is a
// failure. The checks are EXPECT and not ASSERT because the function has to return a value even
// after one fails.
bool finds(const CV::ValidationRuleResult& result, CV::RuleId id)
{
    EXPECT_EQ(result.ruleId, id);
    EXPECT_FALSE(result.hasIssue);
    EXPECT_FALSE(result.notApplicable);
    return result.notRecoverable;
}

// A definition of the sample, renumbered.
Kivo::ParameterDefinition definition(uint32_t id, bool profiled, bool isVirtual = false)
{
    // Fields not set below keep the values of sample definition 10. A virtual definition gets its
    // own id as base, so definition(0x700002, false, true) has virtualBaseId 0x700002, while a
    // plain one has 0.
    Kivo::ParameterDefinition made = KivoTest::sampleDefinition(10);
    made.id = id;
    made.virtualBaseId = isVirtual ? id : 0;
    made.isVirtual = isVirtual;
    made.profiled = profiled;
    return made;
}

} // namespace

// A finding needs an input module from either list and no remote in either list. User input 9
// alone is a finding, and adding user input 4, which counts as a remote, clears it. Module 124
// behaves the same way with module 40.
TEST(SystemRules, RehabRemoteIsNeededForInputAndVukYiqModules)
{
    KivoTest::sampleQdx();
    const struct
    {
        const char* name;
        CV::Prefixes inputs;
        CV::Prefixes modules;
        bool finding;
    } cases[] = {
        {"user input 9 alone", {9}, {}, true},
        {"user inputs 4 and 9", {4, 9}, {}, false},
        {"user input 3 alone", {3}, {}, false},
        {"a variant-151 module", {}, {124}, true},
        {"with a variant-108 remote", {}, {124, 40}, false},
        {"with a variant-109 remote", {10}, {42}, false},
        {"nothing", {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both groups are passed in every case, with an empty prefix list where the case names
        // none.
        const CV::PrefixGroups groups{{CV::MetaProfiles::userInputs, c.inputs}, {CV::MetaProfiles::modules, c.modules}};
        EXPECT_EQ(finds(CV::rehabRemoteMustBePresentForInputModules(groups),
                        CV::RehabRemoteMustBePresentIfAnInputOrVUKOrYIQModuleIsPresent),
                  c.finding);
    }
}

TEST(SystemRules, NapiTablesMustNotMixNavigationKindsOrReleases)
{
    const auto mixedNavigation = [](const NapiTableData& t) {
        return finds(CV::cannotMixFlexibleAndConstrainedNavigation(t),
                     CV::CannotMixFlexibleNavigationAndConstrainedNavigationConfigurations);
    };
    // Each inner pair is a NAPI number and its version. The two versions of NAPI 11 sit in
    // separate vectors here, so the rule has to look across the whole table and not within one
    // vector.
    EXPECT_TRUE(mixedNavigation(napis({{{11, 2}}, {{11, 3}}})));
    EXPECT_FALSE(mixedNavigation(napis({{{11, 3}}})));
    EXPECT_FALSE(mixedNavigation(napis({{{9, 1}}})));

    // Both rules run on every table, which also shows that each stays silent on the other's
    // releases. The reversed pairs show that vector order does not matter. Tag 35 is a mix on its
    // own, because that single vector belongs to both 3.4 and 3.3.
    const struct
    {
        const char* name;
        NapiTableData table;
        bool mix34;
        bool mix43;
    } cases[] = {
        {"3.4 with 3.1", tableOf({34, 31}), true, false},
        {"3.1 with 3.4", tableOf({31, 34}), true, false},
        {"3.4 with 3.0", tableOf({34, 30}), true, false},
        {"one vector of 3.4 and 3.3", tableOf({35}), true, false},
        {"3.4 alone", tableOf({34}), false, false},
        {"3.1 with 4.2", tableOf({31, 42}), false, false},
        {"4.3 with 4.1", tableOf({43, 41}), false, true},
        {"4.3 with 4.2", tableOf({42, 43}), false, true},
        {"4.3 alone", tableOf({43}), false, false},
        {"an empty table", tableOf({}), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(finds(CV::cannotMixRelease34With30Or31Or33(c.table, releases()),
                        CV::CannotMixMR34ConfigruationWith30Or31Or33Configuration),
                  c.mix34);
        EXPECT_EQ(finds(CV::cannotMixRelease43With41Or42(c.table, releases()),
                        CV::CannotMixMR43ConfigruationWith41Or42Configuration),
                  c.mix43);
    }
}

TEST(SystemRules, WuzVectorsMustNotMixWithOtherVectorsOfTheirRelease)
{
    // Only vectors of the same release are compared. Tags 62 and 64 are both 6.2 and clash, while
    // tag 65 is 6.3 and does not count against tag 62.
    const struct
    {
        const char* name;
        NapiTableData table;
        bool finding;
    } cases[] = {
        {"a 6.2 WUZ vector with a plain 6.2 one", tableOf({62, 64}), true},
        {"two 6.2 WUZ vectors", tableOf({62, 63}), false},
        {"a 6.2 WUZ vector with a 6.3 one", tableOf({62, 65}), false},
        {"a plain 6.2 vector", tableOf({64}), false},
        {"an empty table", tableOf({}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(finds(CV::cannotMixWuzWithNonWuzVectors(c.table, releases()),
                        CV::CannotMixWUZNapiVectorsWithNonWUZNapiVectors),
                  c.finding);
    }
}

TEST(SystemRules, EveryVectorMustBeKnown)
{
    KivoTest::sampleQdx();
    // The lookups are a parameter so that the same check runs against the fake catalogue and the
    // program's own.
    const auto unknown = [](const NapiTableData& table, const CV::MarketReleaseLookups& lookups) {
        return finds(CV::allNapiVectorsMustBeKnown(table, lookups), CV::AllNapiVectorsMustBeKnown);
    };
    EXPECT_FALSE(unknown(tableOf({}), releases()));
    EXPECT_FALSE(unknown(tableOf({34, 62}), releases()));
    // One unknown vector is enough for a finding, even beside a known one: tag 34 has a row, tag
    // 99 has none.
    EXPECT_TRUE(unknown(tableOf({34, 99}), releases()));
    // The program's catalogue.
    EXPECT_FALSE(unknown(Kivo::Napis::vosk2NapiTable(), CV::MarketReleaseLookups::program()));
    EXPECT_TRUE(unknown(napis({{{40, 1}}}), CV::MarketReleaseLookups::program()));
}

TEST(SystemRules, SingleInstanceParametersExistOnceCountingLiveInstancesOnly)
{
    KivoTest::TestParameterSet set;
    // This is the one definition both rules act on. The others are added to show that they are
    // left alone.
    const auto single = set.addMetaParameter(definition(0x700001, false));
    // The legacy system name may be missing, and so may the store's own
    // blobs, which a set never holds.
    for (uint32_t id : {0x3FF081u, 0x3FF082u, 0x800006u, 0x80002Fu, 0x800030u})
        set.addMetaParameter(definition(id, false));
    const auto derived = set.addMetaParameter(definition(0x700002, false, true));
    const auto profiled = set.addMetaParameter(definition(0x700003, true));
    const CV::MetaParameters& metas = set.store().metaParameters;
    // Both lambdas run their rule afresh at every call, so each call judges the instances alive at
    // that moment.
    const auto missing = [&] {
        return finds(CV::noMissingSingleInstanceParameters(metas), CV::NoMissingSingleInstanceParameters);
    };
    const auto duplicated = [&] {
        return finds(CV::singleInstanceParametersMustBeUnique(metas), CV::SingleInstanceParametersMustBeUnique);
    };

    // Only the plain single-instance definition may not be missing.
    EXPECT_TRUE(missing());
    // The local pointer is a second owner besides the set. Clearing the set does not end the
    // instance until first is reset too, and before that the parameter would not be missing.
    auto first = KivoTest::makeTestParameter(single, 1);
    set.add(first);
    EXPECT_FALSE(missing());
    EXPECT_FALSE(duplicated());

    // Deleted and added again: the expired entry does not count.
    set.parameters.clear();
    first.reset();
    EXPECT_TRUE(missing());
    set.add(KivoTest::makeTestParameter(single, 1));
    EXPECT_FALSE(missing());
    EXPECT_FALSE(duplicated());

    // The second instance has another prefix and is still a duplicate: instances are counted per
    // definition, whatever their prefix.
    set.add(KivoTest::makeTestParameter(single, 2));
    EXPECT_TRUE(duplicated());
    // Profiled and derived definitions may have many instances.
    set.parameters.pop_back();
    // The extra instance of the single definition has just been removed, so a duplicate reported
    // below could only come from the profiled or the derived definition, which now get two
    // instances each.
    for (uint8_t prefix = 1; prefix <= 2; ++prefix) {
        set.add(KivoTest::makeTestParameter(profiled, prefix));
        set.add(KivoTest::makeTestParameter(derived, prefix));
    }
    EXPECT_FALSE(missing());
    EXPECT_FALSE(duplicated());
}

TEST(SystemRules, AConfigurationHoldsAtLeastOneParameter)
{
    KivoTest::TestParameterSet set;
    EXPECT_TRUE(finds(CV::configurationMustNotBeEmpty(set.parameters), CV::ConfigurationMustNotBeEmpty));
    // One entry in the parameter list is enough. The definition is added first because the
    // instance is made from it.
    set.add(KivoTest::makeTestParameter(set.addMetaParameter(definition(0x700001, false)), 1));
    EXPECT_FALSE(finds(CV::configurationMustNotBeEmpty(set.parameters), CV::ConfigurationMustNotBeEmpty));
}

// Definitions tied to the same NAPI must have equal prefix lists once order is ignored. The third
// member links both groups, so it has to agree with the first and second as well as with the
// fourth. In "the second group differs", group 9 agrees on 1 and 2, but in group 13 the third has
// 1, 2 and the fourth 1, 3.
TEST(SystemRules, MultiInstanceParametersOfAFeatureShareTheirPrefixes)
{
    // Members of the NAPI groups 9 and 13, instances at the prefixes given
    // (0: an instance that no longer exists).
    const struct
    {
        const char* name;
        std::vector<uint8_t> first;  // tied to NAPI 9
        std::vector<uint8_t> second; // tied to NAPI 9
        std::vector<uint8_t> third;  // tied to NAPI 9 and 13
        std::vector<uint8_t> fourth; // tied to NAPI 13
        bool finding;
    } cases[] = {
        {"the same prefixes in another order", {1, 2}, {2, 1}, {1, 2}, {2, 1}, false},
        {"one prefix missing", {1, 2}, {1}, {1, 2}, {1, 2}, true},
        {"a prefix twice", {1, 1}, {1, 2}, {1, 2}, {1, 2}, true},
        {"the second group differs", {1, 2}, {1, 2}, {1, 2}, {1, 3}, true},
        {"an expired instance counts as prefix 0", {1, 0}, {1, 2}, {1, 2}, {1, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KivoTest::TestParameterSet set;
        // The definitions hold only weak pointers to these two objects, so both must stay in scope
        // until the rule has run.
        auto napi9 = std::make_shared<Kivo::Store::Napi>();
        napi9->napi = {KivoComms::Blobs::NapiName(9), 1};
        auto napi13 = std::make_shared<Kivo::Store::Napi>();
        napi13->napi = {KivoComms::Blobs::NapiName(13), 1};
        // A single-instance definition tied to NAPI 9 is in no group.
        const auto loner = set.addMetaParameter(definition(0x700010, false));
        // It has no instances. If it were counted in group 9, its empty prefix list would differ
        // from 1, 2 and the first case would report a finding.
        loner->napis = {napi9};
        std::vector<std::shared_ptr<Kivo::Parameter>> expired;
        // Registers a profiled definition, ties it to the given NAPIs and creates one instance per
        // prefix. The set keeps the live ones alive.
        const auto member = [&](uint32_t id, const std::vector<uint8_t>& prefixes,
                                std::vector<std::weak_ptr<Kivo::Store::Napi>> tied) {
            const auto meta = set.addMetaParameter(definition(id, true));
            meta->napis = std::move(tied);
            for (const uint8_t prefix : prefixes) {
                if (prefix == 0) {
                    // The instance is announced to the definition but never added to the set, so
                    // nothing owns it after this statement. Its prefix 7 can no longer be read,
                    // and the entry has to count as 0.
                    meta->addInstance(KivoTest::makeTestParameter(meta, 7)); // dies at once
                    continue;
                }
                set.add(KivoTest::makeTestParameter(meta, prefix));
            }
        };
        member(0x700011, c.first, {napi9});
        member(0x700012, c.second, {napi9});
        // NAPI 9 is tied twice and comes after 13. The first case still expects no finding, so
        // neither repetition nor order of the ties may matter.
        member(0x700013, c.third, {napi13, napi9, napi9});
        member(0x700014, c.fourth, {napi13});
        EXPECT_EQ(finds(CV::noMissingMultiInstanceParameters(set.store().metaParameters),
                        CV::NoMissingMultiInstanceParameters),
                  c.finding);
    }
}

// The values the views read from the GUI thread while the engine thread
// changes them. Run under ThreadSanitizer (scripts/test --tsan), these show
// whether every write of such a value takes the lock the readers take.
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/sqlext/RulesFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using Kivo::PId;

namespace {

constexpr int rounds = 100;

// A chair as read: profile 1 holds the drive function 1.
std::shared_ptr<Kivo::ParameterSet> chairSet()
{
    bool populated = false;
    std::shared_ptr<Kivo::ParameterSet> set =
        KivoTest::populatedSet(Kivo::Napis::vosk2NapiTable(), {}, nullptr, &populated);
    return populated ? set : nullptr;
}

} // namespace

TEST(GuiThreadReads, TheForceToFunctionQueryRunsBesideRulesEdits)
{
    using namespace RulesFixtures;
    const std::shared_ptr<Kivo::ParameterSet> set = chairSet();
    ASSERT_TRUE(set);
    const std::shared_ptr<Kivo::Parameter> rules = set->findParameter(PId(0x800008, 1, false));
    ASSERT_TRUE(rules);
    const Kivo::TreeNodeSource* function =
        Kivo::TreeNodeSource::findNavEntity(set->treeSource()->root(), 1, true);
    ASSERT_TRUE(function);
    const unsigned uid = function->uid();
    // 29953 forces user function 1, 29954 function 2.
    const QByteArray forcing = blobOf(model({andRule(29953, {plain(1028)})}));
    const QByteArray other = blobOf(model({andRule(29954, {plain(1028)})}));

    std::atomic<bool> done{false};
    std::atomic<int> asked{0};
    std::thread gui([&] {
        while (!done.load()) {
            (void)set->hasForceToFunctionRuleForThisFunction(uid);
            asked.fetch_add(1);
        }
    });
    // Each assignment replaces the blob's buffer while the query may copy it.
    for (int round = 0; round < rounds || asked.load() < 50; ++round)
        rules->setBlobValue(round % 2 == 0 ? forcing : other);
    rules->setBlobValue(forcing);
    done = true;
    gui.join();
    EXPECT_TRUE(set->hasForceToFunctionRuleForThisFunction(uid));
}

TEST(GuiThreadReads, WrittenValuesAreReadBesideTheirWrites)
{
    const std::shared_ptr<Kivo::ParameterSet> set = chairSet();
    ASSERT_TRUE(set);
    // A word parameter, looked up by id as the live-diagnostics stream choice does.
    const auto parameters = set->parameters();
    const auto word = std::find_if(parameters.begin(), parameters.end(), [](const auto& parameter) {
        return parameter && !parameter->pid().isBlob() && parameter->hasWordValue();
    });
    ASSERT_NE(word, parameters.end());
    const PId id = (*word)->pid();
    const Kivo::ScalarValue value = (*word)->wordValue();

    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::thread gui([&] {
        while (!done.load()) {
            if (const std::shared_ptr<Kivo::Parameter> parameter = set->findParameter(id)) {
                const Kivo::ScalarValue written = parameter->writtenWordValue();
                EXPECT_TRUE(written.isNull() || written == value);
            }
            reads.fetch_add(1);
        }
    });
    for (int round = 0; round < rounds || reads.load() < 50; ++round) {
        (*word)->clearWrittenValue();
        (*word)->markWritten();
    }
    done = true;
    gui.join();
    EXPECT_EQ((*word)->writtenWordValue(), value);
}

// The engineer's text dump of a document: which sections a choice of flags
// writes, what stands in for a missing program, the chair-configuration
// configs and the lines of chosen parameter ids.
#include "engine/diagnostics/SystemTextDump.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/ChairConfigSlot.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"

#include <gtest/gtest.h>

namespace {

// Takes a pointer to member, so one helper can switch on whichever single flag a test names;
// everything else keeps its default.
KivoEngine::ShowOptions only(bool KivoEngine::ShowOptions::*flag)
{
    KivoEngine::ShowOptions options;
    options.*flag = true;
    return options;
}

} // namespace

TEST(SystemTextDump, TheNodesFlagAloneWritesOnlyTheNodes)
{
    const auto system = Kivo::System::create();
    system->addNode(KivoTest::node(1, 1001));
    system->addNode(KivoTest::node(2, 1002));
    const auto nodes = system->nodeSnapshot();
    ASSERT_EQ(nodes.size(), 2u);
    // The whole text is compared, so a line from any other section would fail the test. The node
    // summaries are asked from the nodes themselves: the test fixes the heading and the order, not
    // the wording of a summary.
    EXPECT_EQ(SystemTextDump::text(*system, only(&KivoEngine::ShowOptions::nodes)),
              QStringLiteral("\nNodes\n==========\n") + nodes[0]->hardwareParametersSummary() + "\n"
                  + nodes[1]->hardwareParametersSummary() + "\n");
}

TEST(SystemTextDump, EverySectionWithoutAProgramSaysSoAndListsTheSlots)
{
    const auto system = Kivo::System::create();
    std::vector<std::shared_ptr<Kivo::ChairConfigSlot>> configs;
    // The two slots cover both forms of a line: slot 1 prints its name, slot 3 has the flag set
    // and no name and prints as empty.
    configs.push_back(std::make_shared<Kivo::ChairConfigSlot>(1, false, QStringLiteral("Workshop")));
    configs.push_back(std::make_shared<Kivo::ChairConfigSlot>(3, true, QString()));
    system->updateChairConfigs(std::move(configs));
    KivoEngine::ShowOptions options;
    options.all = true;
    // Without a program the chosen id leaves no trace: the expected text ends with the chair
    // configs and has no line about parameter 5.
    options.parameterIds = {5};
    EXPECT_EQ(SystemTextDump::text(*system, options),
              QStringLiteral("\nParameters\n==========\nno parameters\n"
                             "\nDirty Parameters\n==========\nno parameters in set\n"
                             "\nInvalid Parameters\n==========\nno parameters in set\n"
                             "\nEvent Log\n==========\n"
                             "\nActive Errors\n=============\n"
                             "\nStatistics\n==========\n"
                             "\nNodes\n==========\n"
                             "\nChair Configs\n=============\n1: Workshop\n3: -- empty --\n"));
}

// An id names a parameter only with its own prefix: one the set would find
// at another prefix does not count.
TEST(SystemTextDump, ChosenIdsFollowTheSectionsAndMissingOnesAreNamed)
{
    const auto system = Kivo::System::create();
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
    ASSERT_TRUE(set && !set->parameters().empty());
    system->setParameterSet(set);
    const std::shared_ptr<Kivo::Parameter> known = set->parameters().front();
    const uint32_t id = known->pid().fullId();
    // Keeps the lower 24 bits and replaces the prefix in the top byte. The sum is cut to 8 bits
    // before the shift, so prefix 0x01 becomes 0x78 and 0xF0 wraps to 0x67; adding 0x77 can never
    // give the old prefix back.
    const uint32_t otherPrefix = (id & 0xFFFFFFu) | (uint32_t(uint8_t(known->pid().prefix() + 0x77)) << 24);
    // The line for a missing id is only tested if the sample program really has no parameter 7.
    ASSERT_FALSE(set->findParameter(Kivo::PId::fromFullId(7, false)));
    KivoEngine::ShowOptions options;
    // The ids are passed as int, so one with its top bit set turns negative. The expected text
    // below formats the same cast value and therefore agrees in that case too.
    options.parameterIds = {int(id), 7, int(otherPrefix)};
    EXPECT_EQ(SystemTextDump::text(*system, options),
              known->debugString() + "\nparameter 7 does not exist\nparameter " + QString::number(int(otherPrefix))
                  + " does not exist\n");

    // The program is valid or not, and every parameter has its line.
    const QStringList lines = SystemTextDump::text(*system, only(&KivoEngine::ShowOptions::parameters)).split('\n');
    // Guards the indexing below, which reads up to lines[3].
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[1], QStringLiteral("Parameters"));
    EXPECT_TRUE(lines[3] == QStringLiteral("Parameter set is valid") || lines[3] == QStringLiteral("Parameter set is invalid"));
    // Five lines besides the parameters: the empty one before the heading, the heading, its rule,
    // the validity, and the empty string that split leaves after the last newline.
    EXPECT_EQ(lines.size(), int(set->parameters().size()) + 5);
}

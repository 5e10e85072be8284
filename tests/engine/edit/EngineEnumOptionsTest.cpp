// An enumerated parameter set to an option by number, on a set, a document
// or every configuration of the open bundle, and the words it is reported in.
#include "tests/engine/edit/EditRig.h"

#include "tests/fixtures/chair/ChairValueGenerator.h"

#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <gtest/gtest.h>

namespace {

using Kivo::PId;

// In the sample program: "Display units" offers 0 to 6 and only Metric (0)
// is valid here; parameter 13 offers four, of which 0 and 2 are valid;
// "Seating motion" (744) is a motion's.
const PId DisplayUnits(209, 1, false);
const PId Mode(13, 1, false);
const PId SeatingMotion(744, 1, false);

std::shared_ptr<Kivo::ParameterSet> program()
{
    return KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
}

class EngineEnumOptions : public ::testing::Test
{
protected:
    struct Set
    {
        bool result = false;
        EngineRig::TaskOutcome outcome;
    };
    Set set(const std::function<bool(KivoEngine*)>& call)
    {
        Set done;
        done.outcome = edit.run([&](KivoEngine* e) { done.result = call(e); });
        return done;
    }
    static uint value(const std::shared_ptr<Kivo::ParameterSet>& set, PId id)
    {
        return set->findParameter(id)->wordValue().toUInt();
    }

    EditRig edit;
};

} // namespace

TEST_F(EngineEnumOptions, AnOptionIsSetAndReportedInItsWords)
{
    const QString offered = QStringLiteral(" Please provide either the number or the text from one of the following "
                                           "values which are valid for this configuration:\n");
    const struct
    {
        PId id;
        uint value;
        bool ok;
        QString message; // the command-line message, or the task's error text
    } cases[] = {
        {DisplayUnits, 0, true, QStringLiteral("Updated Display units parameter to value 0|Metric")},
        {DisplayUnits, 1, false,
         QStringLiteral("1|Imperial is not a valid value for Display units parameter in this configuration.") + offered
             + QStringLiteral("0|Metric\n")},
        {DisplayUnits, 9, false,
         QStringLiteral("9|Invalid is not a valid value for Display units parameter in this configuration.") + offered
             + QStringLiteral("0|Metric\n")},
        {Mode, 1, false,
         QStringLiteral("1|Legacy is not a valid value for Control mode parameter in this configuration.") + offered
             + QStringLiteral("0|Standard\n2|Extended\n")},
        {Mode, 2, true, QStringLiteral("Updated Control mode parameter to value 2|Extended")},
        // Missing: Display units is skipped, anything else is a failure.
        {PId(209, 7, false), 0, true,
         QStringLiteral("Configuration has no Display units parameter, skipping setting this parameter")},
        {PId(13, 7, false), 0, false, QStringLiteral("Control mode parameter was not found.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id.baseId() << "/" << int(c.id.prefix()) << " = " << c.value);
        const std::shared_ptr<Kivo::ParameterSet> pset = program();
        const int messages = edit.messages().size();
        const Set done = set([&](KivoEngine* e) { return e->setEnumParameterOption(pset, c.id, c.value); });
        EXPECT_EQ(done.result, c.ok);
        EXPECT_EQ(done.outcome.failed, !c.ok);
        if (c.ok) {
            ASSERT_EQ(edit.messages().size(), messages + 1);
            EXPECT_EQ(edit.messages().back(), c.message);
        } else {
            EXPECT_EQ(done.outcome.text, c.message);
            EXPECT_EQ(edit.messages().size(), messages);
        }
        // A value that is not valid here stays set.
        if (const std::shared_ptr<Kivo::Parameter> parameter = pset->findParameter(c.id)) {
            EXPECT_EQ(parameter->wordValue().toUInt(), c.value);
        }
    }
}

TEST_F(EngineEnumOptions, ADocumentIsFoundByItsHandle)
{
    const uint handle = edit.addDocument(program);
    Set done = set([&](KivoEngine* e) { return e->setEnumParameterOption(size_t(handle), Mode, 2); });
    EXPECT_TRUE(done.result);
    EXPECT_EQ(value(edit.set(handle), Mode), 2u);
    // No document: false, and nothing recorded.
    done = set([&](KivoEngine* e) { return e->setEnumParameterOption(size_t(4242), Mode, 2); });
    EXPECT_FALSE(done.result);
    EXPECT_FALSE(done.outcome.failed);
    EXPECT_EQ(done.outcome.code, 0);
}

TEST_F(EngineEnumOptions, ABundleStopsAtTheFirstConfigurationThatFails)
{
    Set done = set([](KivoEngine* e) { return e->setEnumParameterOptionInBundle(Mode, 2); });
    EXPECT_FALSE(done.result);
    EXPECT_EQ(done.outcome.code, EngineError::FileOpenFailed);

    const auto empty = std::make_shared<Kivo::Bundle>();
    done = set([&](KivoEngine* e) {
        e->addBundle(empty);
        return e->setEnumParameterOptionInBundle(Mode, 2);
    });
    EXPECT_TRUE(done.result);
    EXPECT_EQ(edit.messages().back(),
              QStringLiteral("Bundle file contains no configurations, skipping setting Control mode parameter"));

    // The second of three configurations lacks the motion's parameter.
    const auto bundle = std::make_shared<Kivo::Bundle>();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(bundle->addConfiguration(program()));
    const std::vector<Kivo::Bundle::Configuration> configurations = bundle->configs();
    ASSERT_EQ(configurations.size(), 3u);
    configurations.at(1).parameterSet->removeAndForget(configurations.at(1).parameterSet->findParameter(SeatingMotion));
    done = set([&](KivoEngine* e) {
        e->addBundle(bundle);
        return e->setEnumParameterOptionInBundle(SeatingMotion, 2);
    });
    EXPECT_FALSE(done.result);
    EXPECT_TRUE(done.outcome.failed);
    EXPECT_EQ(value(configurations.at(0).parameterSet, SeatingMotion), 2u);
    EXPECT_EQ(value(configurations.at(2).parameterSet, SeatingMotion), 0u);

    // Display units missing everywhere: one skip per configuration.
    for (const Kivo::Bundle::Configuration& configuration : configurations)
        configuration.parameterSet->removeAndForget(configuration.parameterSet->findParameter(DisplayUnits));
    const int messages = edit.messages().size();
    done = set([](KivoEngine* e) { return e->setEnumParameterOptionInBundle(DisplayUnits, 1); });
    EXPECT_TRUE(done.result);
    EXPECT_FALSE(done.outcome.failed);
    EXPECT_EQ(edit.messages().size(), messages + 3);
}

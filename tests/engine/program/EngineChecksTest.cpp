// The checks made before a program goes to a chair and when one arrives,
// against the simulated chair with its program read into the remote system
// and a document holding the sample chair's program.
#include "tests/engine/EngineRig.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"
#include "comms/generators/ParamsSearchV2Generator.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using Kivo::PId;
using Kivo::WriteCompatibility;
using KivoChairSim::SimulatedChair;

namespace {

constexpr int Dealer = 16;
// Sample parameters: one the dealer sees (level 16), one above (level 64).
const PId Visible(0x00000A, 1, false);
const PId Hidden(0x000015, 1, false);
// A plain blob the store counts by its length.
const PId FreeBlob(0x800002, 1, false);

class EngineChecks : public ::testing::Test
{
protected:
    EngineChecks()
        : level(Dealer)
        , rig(false)
    {
        chair = std::make_shared<SimulatedChair>();
        EXPECT_TRUE(rig.startWith(chair));
        rig.runTask([this](KivoEngine* e) {
            // The read ladder's node information, as a read leaves it.
            e->init_versionInfoNAPI();
            remote = e->remoteSystem();
            remoteSet = Kivo::ParameterSet::create(KivoTest::sampleChairNapiTable());
            EXPECT_TRUE(e->readProgramWithGenerator(
                std::make_unique<KivoComms::ParamsSearchV2Generator>(chair->store().directory()), remoteSet));
            remote->setParameterSet(remoteSet);
            document = Kivo::System::create();
            document->setIsFile(true);
            documentSet = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
            document->setParameterSet(documentSet);
            e->addDocument(document);
        });
    }

    struct Writable
    {
        bool ok = false;
        bool failed = false;
        int code = 0;
        QVariant answer;
        int compatibility = -1;
    };

    // checkWritable and checkWriteCompatibility of the handle, as one task.
    Writable check(uint handle)
    {
        Writable w;
        rig.runTask([&](KivoEngine* e) {
            w.ok = e->checkWritable(handle);
            w.failed = e->taskFailed();
            w.code = e->taskErrorCode();
            w.answer = e->taskResult();
            w.compatibility = e->checkWriteCompatibility(handle);
        });
        return w;
    }

    void onEngine(const std::function<void(KivoEngine*)>& step) { rig.runTask(step); }

    KivoTest::AccessLevelScope level;
    EngineRig rig;
    std::shared_ptr<SimulatedChair> chair;
    std::shared_ptr<Kivo::System> remote;
    std::shared_ptr<Kivo::ParameterSet> remoteSet;
    std::shared_ptr<Kivo::System> document;
    std::shared_ptr<Kivo::ParameterSet> documentSet;
};

// A raw word far above any limit of the sample's parameters.
void putOutOfRange(Kivo::ParameterSet& set, PId id)
{
    const auto parameter = set.findParameter(id);
    ASSERT_TRUE(parameter);
    parameter->setWordValue(Kivo::ScalarValue::fromRaw(0x7FFF0000));
    ASSERT_EQ(parameter->validity(), Kivo::Validity::OutOfRange);
}

// A profiled parameter of the one function copied to a second function: the
// functions no longer hold the same parameters.
void breakFunctions(Kivo::ParameterSet& set)
{
    for (const auto& parameter : std::vector(set.parameters())) {
        if (parameter->pid().isStored() && !parameter->pid().isBlob() && parameter->metaData().profiled) {
            ASSERT_TRUE(set.addParameterById(PId(parameter->pid().baseId(), 2, false)));
            set.finalise();
            ASSERT_NE(set.firstWellFormednessIssue(), Kivo::ParameterSet::WellFormed::Ok);
            return;
        }
    }
    FAIL() << "no profiled parameter";
}

} // namespace

TEST_F(EngineChecks, WritabilityAndCompatibilityOfADocument)
{
    const struct
    {
        const char* what;
        std::function<void(Kivo::ParameterSet&)> change;
        int writable;
        int compatibility;
    } cases[] = {
        {"the sample program", {}, WriteCompatibility::Ok, WriteCompatibility::Ok},
        {"a program that is not well formed", breakFunctions, WriteCompatibility::ParametersInvalid,
         WriteCompatibility::NotWellFormed},
        {"a program with an invalid parameter", [](Kivo::ParameterSet& set) { putOutOfRange(set, Visible); },
         WriteCompatibility::ParametersInvalid, WriteCompatibility::ParametersInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Kivo::System> file;
        onEngine([&](KivoEngine* e) {
            file = Kivo::System::create();
            file->setIsFile(true);
            auto set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
            file->setParameterSet(set);
            if (c.change)
                c.change(*set);
            e->addDocument(file);
        });
        const Writable w = check(file->handle());
        EXPECT_TRUE(w.ok);
        EXPECT_EQ(w.answer, QVariant(c.writable));
        EXPECT_EQ(w.compatibility, c.compatibility);
        EXPECT_EQ(remote->parameterSet(), remoteSet);
        EXPECT_EQ(file->parameterSet()->validationSystem(), file->setOwner());
    }

    // The chair's own program is judged by the chair's modules alone.
    const Writable own = check(remote->handle());
    EXPECT_TRUE(own.ok);
    EXPECT_EQ(own.answer, QVariant(int(WriteCompatibility::Ok)));
}

TEST_F(EngineChecks, WithoutADocumentOrAProgramTheCheckFailsAndWithoutAChairItIsUnknown)
{
    const Writable none = check(document->handle() + 1000);
    EXPECT_FALSE(none.ok);
    EXPECT_TRUE(none.failed);
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.compatibility, WriteCompatibility::Unknown);

    std::shared_ptr<Kivo::System> empty;
    onEngine([&](KivoEngine* e) {
        empty = Kivo::System::create();
        e->addDocument(empty);
    });
    const Writable noProgram = check(empty->handle());
    EXPECT_FALSE(noProgram.ok);
    EXPECT_EQ(noProgram.compatibility, WriteCompatibility::Unknown);

    onEngine([](KivoEngine* e) { e->setRemoteSystem(nullptr); });
    const Writable noChair = check(document->handle());
    EXPECT_TRUE(noChair.ok);
    EXPECT_EQ(noChair.answer, QVariant(int(WriteCompatibility::Unknown)));
    EXPECT_EQ(noChair.compatibility, WriteCompatibility::Unknown);
}

TEST_F(EngineChecks, EachSystemHasItsOwnProgramBackAfterTheCheckAlsoWhenItThrows)
{
    const auto ownSystems = [this] {
        EXPECT_EQ(remote->parameterSet(), remoteSet);
        EXPECT_EQ(remoteSet->validationSystem(), remote->setOwner());
        EXPECT_EQ(document->parameterSet(), documentSet);
        // The document's program is judged by its own system again.
        EXPECT_EQ(documentSet->validationSystem(), document->setOwner());
    };
    EXPECT_EQ(check(document->handle()).answer, QVariant(int(WriteCompatibility::Ok)));
    ownSystems();

    // A receiver that throws while the document's program is in the chair's
    // system.
    bool thrown = false;
    QObject::connect(
        remote.get(), &Kivo::System::parameterSetChanged, remote.get(),
        [this, &thrown] {
            if (!thrown && remote->parameterSet() == documentSet) {
                thrown = true;
                throw std::runtime_error("receiver failed");
            }
        },
        Qt::DirectConnection);
    bool caught = false;
    onEngine([&](KivoEngine* e) {
        try {
            e->checkWritable(document->handle());
        } catch (const std::runtime_error&) {
            caught = true;
        }
    });
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(caught);
    ownSystems();
}

TEST_F(EngineChecks, AnOversizedProgramIsRefusedOnlyByTheSetCheckAndToldToTheUser)
{
    // The store fits 446 blocks: the free blob grows to take the rest of them,
    // then one byte more.
    int blocks = 0;
    int blobBlocks = 0;
    onEngine([&](KivoEngine*) {
        const QJsonObject size = KivoQDX::instance().storeSize(documentSet->napiTable().encode(), documentSet->parameters());
        blocks = size.value(QStringLiteral("storeBlockCount")).toInt();
        const auto blob = documentSet->findParameter(FreeBlob);
        ASSERT_TRUE(blob);
        blobBlocks = int(std::ceil((8 + blob->blobValue().size()) / 128.0));
    });
    ASSERT_GT(blocks, 0);
    const int fullBlob = (KivoEngine::MaxStoreBlocks - blocks + blobBlocks) * 128 - 8;
    for (const int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        bool oversized = !extra;
        int setCheck = -1;
        onEngine([&](KivoEngine* e) {
            documentSet->findParameter(FreeBlob)->setBlobValue(QByteArray(fullBlob + extra, 'k'));
            oversized = e->isConfigOverSized(documentSet);
            setCheck = e->checkPsetWriteCompatibility(documentSet);
        });
        EXPECT_EQ(oversized, bool(extra));
        EXPECT_EQ(setCheck, extra ? WriteCompatibility::OversizedConfig : WriteCompatibility::Ok);
    }
    // The document check does not look at the size.
    EXPECT_EQ(check(document->handle()).answer, QVariant(int(WriteCompatibility::Ok)));

    rig.answerDialogs({});
    QVariantList told;
    QObject::connect(&rig.engine(), &KivoEngine::cliTaskMessage, &rig.engine(),
                     [&told](QVariant message) { told << message; }, Qt::DirectConnection);
    onEngine([this](KivoEngine* e) {
        e->setCliMode(false);
        e->checkIfConfigOversized(document->handle() + 1000);
        e->checkIfConfigOversized(document->handle());
        e->setCliMode(true);
    });
    EXPECT_EQ(told, (QVariantList{false, true}));
    EXPECT_EQ(rig.count(QStringLiteral("notification gui.error.config_too_big.title")), 1);
}

TEST(EngineStoreLimits, ReportsOverTheChairsLimits)
{
    const auto report = [](QJsonObject o) { return o; };
    const struct
    {
        const char* what;
        QJsonObject size;
        bool over;
    } cases[] = {
        {"at both limits", report({{"centralDirectoryCount", 294}, {"storeBlockCount", 446}}), false},
        {"one entry more", report({{"centralDirectoryCount", 295}, {"storeBlockCount", 446}}), true},
        {"one block more", report({{"centralDirectoryCount", 294}, {"storeBlockCount", 447}}), true},
        {"no block count", report({{"centralDirectoryCount", 900}, {"storeDetail", 1}}), false},
        {"one member", report({{"centralDirectoryCount", 900}}), false},
        {"no report", QJsonObject(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KivoEngine::storeSizeOverLimits(c.size), c.over) << c.what;
}

TEST_F(EngineChecks, TheStatusOfAProgramFromTheSetItself)
{
    const struct
    {
        const char* what;
        std::function<void(Kivo::ParameterSet&)> change;
        ConfigurationLoadStatus status;
    } cases[] = {
        {"the sample program", {}, ConfigurationLoadStatus::Ok},
        {"an invalid parameter the dealer sees", [](Kivo::ParameterSet& set) { putOutOfRange(set, Visible); },
         ConfigurationLoadStatus::Invalid},
        {"an out-of-range parameter above the dealer",
         [](Kivo::ParameterSet& set) {
             putOutOfRange(set, Visible);
             putOutOfRange(set, Hidden);
         },
         ConfigurationLoadStatus::Unreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigurationLoadStatus status = ConfigurationLoadStatus::TooManyRules;
        onEngine([&](KivoEngine* e) {
            // Judged once installed, as after a read or an open.
            const auto file = Kivo::System::create();
            auto set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
            file->setParameterSet(set);
            if (c.change)
                c.change(*set);
            status = e->checkConfigurationStatus(set);
        });
        EXPECT_EQ(status, c.status);
    }
}

TEST(ConfigurationStatus, FindingsByKindLevelAndOrder)
{
    using Kivo::Validity;
    using S = ConfigurationLoadStatus;
    const ConfigurationParameterFacts plain{10, 16, Validity::Valid, {}};
    const auto rules = [](std::vector<int32_t> issues, Validity validity = Validity::None) {
        return ConfigurationParameterFacts{0x800008, 16, validity, std::move(issues)};
    };
    const ConfigurationParameterFacts hiddenOutOfRange{20, 64, Validity::OutOfRange, {}};
    const ConfigurationParameterFacts hiddenInvalid{21, 64, Validity::IssueUpstream, {}};
    const ConfigurationParameterFacts visibleInvalid{22, 16, Validity::OutOfRange, {}};
    const ConfigurationParameterFacts profileTable{0x80002A, 64, Validity::OutOfRange, {}};
    const struct
    {
        const char* what;
        std::vector<ConfigurationParameterFacts> facts;
        bool invalidFlag;
        S status;
    } cases[] = {
        {"nothing to report", {plain}, false, S::Ok},
        {"a visible invalid parameter", {plain, visibleInvalid}, true, S::Invalid},
        {"too many expressions", {rules({1})}, false, S::TooManyRules},
        {"too many inputs beats a malformed blob", {rules({11, 2})}, false, S::TooManyRules},
        {"too many outputs", {rules({3})}, false, S::TooManyRules},
        {"a malformed rules blob", {rules({11})}, false, S::Unreachable},
        {"invalid rules", {rules({6})}, false, S::RulesInvalid},
        {"valid rules with no issue", {rules({}, Validity::Valid)}, true, S::Invalid},
        {"a hidden invalid parameter", {hiddenInvalid}, true, S::NonEditable},
        {"the last finding wins", {hiddenInvalid, rules({1})}, true, S::TooManyRules},
        {"a hidden out-of-range parameter ends the walk", {rules({1}), hiddenOutOfRange, rules({6})}, true,
         S::Unreachable},
        {"the profile table is not judged", {profileTable}, false, S::Ok},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyConfiguration(c.facts, 16, c.invalidFlag), c.status) << c.what;
}

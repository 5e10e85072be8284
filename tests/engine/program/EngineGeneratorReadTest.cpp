// The program read with a parameter-search generator against the simulated
// chair: the populated set, what each way of failing leaves, the progress
// relayed, and the wait's end when the link goes.
#include "tests/engine/EngineRig.h"

#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/LogCapture.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "comms/generators/ParamsSearchV2Generator.h"
#include "comms/messages/ParameterStoreChairSide.h"
#include "comms/messages/ParameterStoreMessages.h"


#include <gtest/gtest.h>

using KivoChairSim::ChairFault;
using KivoChairSim::SimulatedChair;
using KivoComms::ParamsSearchV2Generator;

namespace {

constexpr int ReadParamsV2Type = KivoComms::ReadParamsV2::Type;

// Each test gets its own rig and a chair that is already connected. A test sets faults on the
// chair first and then calls read(), which runs one program read as an engine task and hands back
// what it left behind.
class EngineGeneratorRead : public ::testing::Test
{
protected:
    // EXPECT rather than ASSERT, because googletest's fatal assertions cannot be used in a
    // constructor. A failed start is therefore reported, but the test body still runs.
    EngineGeneratorRead()
        : rig(false)
    {
        chair = std::make_shared<SimulatedChair>();
        EXPECT_TRUE(rig.startWith(chair));
    }

    struct Outcome
    {
        bool read = false;
        int code = 0;
        // The read takes this pointer by reference and may reset it: null afterwards means that
        // the set was dropped, the same pointer as given that it was kept.
        std::shared_ptr<Kivo::ParameterSet> set;
        // The set the read was given (kept when the read dropped it).
        std::shared_ptr<Kivo::ParameterSet> given;
        // Measured on the radio's clock, not the wall clock, so it can be compared with the wait
        // limit.
        qint64 ms = 0;
    };

    // One read as a task, over the store's own directory unless told
    // otherwise, into a new set for the sample chair's NAPI table.
    Outcome read(std::function<std::unique_ptr<ParamsSearchV2Generator>()> generator = {},
                 int notify = QueueNotify::NOTIFY, int waitLimitMs = KivoEngine::ProgramReadWaitMs)
    {
        // The directory is looked up when the factory is called inside the task, so it is the one
        // the store has at that moment.
        if (!generator)
            generator = [this] { return std::make_unique<ParamsSearchV2Generator>(chair->store().directory()); };
        Outcome outcome;
        // The task writes into locals through reference captures, so runTask must not return
        // before the task has ended.
        rig.runTask(
            [&](KivoEngine* e) {
                outcome.given = Kivo::ParameterSet::create(KivoTest::sampleChairNapiTable());
                outcome.set = outcome.given;
                // The read's wait and limit run on the link's clock.
                const qint64 start = rig.radio().clock->nowMs();
                // The generator is handed over as a unique_ptr and used up by the read, which is
                // why read() takes a factory and not a generator.
                outcome.read = e->readProgramWithGenerator(generator(), outcome.set, waitLimitMs);
                outcome.ms = rig.radio().clock->nowMs() - start;
                outcome.code = e->taskErrorCode();
            },
            notify);
        return outcome;
    }

    EngineRig rig;
    std::shared_ptr<SimulatedChair> chair;
};

} // namespace

TEST_F(EngineGeneratorRead, TheStoreBecomesAPopulatedSetAndTheProgressIsPassedOn)
{
    const Outcome outcome = read();
    ASSERT_TRUE(outcome.read) << outcome.code;
    EXPECT_EQ(outcome.code, 0);
    ASSERT_TRUE(outcome.set);
    EXPECT_TRUE(outcome.set->isPopulated());
    EXPECT_EQ(outcome.set->centralDirectory(), chair->store().directory());
    // The generator gives no estimate: -1 goes out as it is.
    EXPECT_GE(rig.count(QStringLiteral("progressUpdate -1")), 1);

    // A muted task relays nothing.
    const int before = rig.count(QStringLiteral("progressUpdate -1"));
    ASSERT_TRUE(read({}, QueueNotify::MUTE).read);
    // The count runs on over both reads of this test, so an unchanged total shows that the muted
    // one added nothing.
    EXPECT_EQ(rig.count(QStringLiteral("progressUpdate -1")), before);
}

TEST_F(EngineGeneratorRead, AKeyListReadPopulatesWithAnEmptyDirectory)
{
    std::vector<uint32_t> ids;
    const KivoChairSim::ParameterStore store = chair->store();
    // Generated only for the ids; the values themselves are not compared with what was read.
    const KivoTest::ChairValues values =
        KivoTest::generateChairValues(KivoTest::sampleChairNapiTable(), KivoTest::sampleChairOptions());
    for (const auto& value : values.scalars)
        ids.push_back(value.pid.fullId());
    for (const auto& value : values.blobs)
        ids.push_back(value.pid.fullId());
    const Outcome outcome = read([ids] { return std::make_unique<ParamsSearchV2Generator>(ids); });
    ASSERT_TRUE(outcome.read) << outcome.code;
    // A generator made from bare ids has no directory to pass on, whereas in the test above the
    // set ends up with the one its generator was built from.
    EXPECT_TRUE(outcome.set->centralDirectory().blobs.empty());
    EXPECT_TRUE(outcome.set->centralDirectory().idObjects.empty());
}

TEST_F(EngineGeneratorRead, EachWayOfFailingHasItsCodeAndLeavesTheSetAsSaid)
{
    // A well-formed reply that names one failed object. It decodes, so the failure is a parameter
    // error and not the decode error of the general status case.
    KivoComms::ReadParamsReplyV2 refused;
    refused.failedObjects.push_back({1, 0x01000001});
    const struct
    {
        const char* what;
        ChairFault fault;
        int code;
        // True when the caller's pointer must still be the given set, false when it must have
        // become null.
        bool setKept;
    } cases[] = {
        {"the generator gives up on a failed object", ChairFault::replyInstead(ReadParamsV2Type,
                                                                              KivoComms::ReadParamsReplyV2::Type,
                                                                              *KivoComms::encodeReply(refused)),
         EngineError::ReadFailedParameterError, true},
        {"the reply is a general status", ChairFault::generalStatus(ReadParamsV2Type, 1),
         EngineError::ReadFailedDecodeError, true},
        {"the link drops", ChairFault::dropLink(ReadParamsV2Type), EngineError::GenericCommsError, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig and chair for each case, so that a dropped link or a leftover fault cannot
        // reach the next one.
        EngineRig local(false);
        auto localChair = std::make_shared<SimulatedChair>();
        local.plugInChair(localChair);
        local.start();
        ASSERT_TRUE(local.connectChair());
        // Added only after connecting, so the connection is made with an unfaulted chair and the
        // read is what meets the fault.
        localChair->addFault(c.fault);
        std::shared_ptr<Kivo::ParameterSet> given;
        std::shared_ptr<Kivo::ParameterSet> set;
        // Starts as true so that a task that never ran fails the check below instead of passing as
        // a failed read.
        bool ok = true;
        int code = 0;
        local.runTask([&](KivoEngine* e) {
            given = Kivo::ParameterSet::create(KivoTest::sampleChairNapiTable());
            set = given;
            ok = e->readProgramWithGenerator(
                std::make_unique<ParamsSearchV2Generator>(localChair->store().directory()), set);
            code = e->taskErrorCode();
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(set == given, c.setKept);
        if (c.setKept) {
            // A kept set is still as it was created: not populated and without parameters.
            EXPECT_FALSE(given->isPopulated());
            EXPECT_TRUE(given->parameters().empty());
        } else {
            EXPECT_FALSE(set);
        }
    }
}

TEST_F(EngineGeneratorRead, ValuesThatDoNotMakeAProgramAreRefused)
{
    // A user profile table that does not decode.
    constexpr uint32_t ProfileTableId = 0x0180002A;
    KivoComms::ReadParamsReplyV2 reply;
    // The reply answers the one id asked for, so the refusal comes from the blob's content and not
    // from a missing or failed object.
    reply.blobs.push_back({ProfileTableId, {0x01, 0x02}});
    chair->addFault(ChairFault::replyInstead(ReadParamsV2Type, KivoComms::ReadParamsReplyV2::Type,
                                             *KivoComms::encodeReply(reply)));
    const Outcome outcome
        = read([] { return std::make_unique<ParamsSearchV2Generator>(std::vector<uint32_t>{ProfileTableId}); });
    EXPECT_FALSE(outcome.read);
    EXPECT_EQ(outcome.code, EngineError::ConnectedStoreIsIncompatible);
    EXPECT_EQ(outcome.set, outcome.given);
}

TEST_F(EngineGeneratorRead, TheWaitEndsAtItsLimitWhenTheChairStaysSilent)
{
    // Ten silences and not one, so that a request repeated within the wait goes unanswered too.
    chair->addFault(ChairFault::silence(ReadParamsV2Type).times(10));
    LogCapture log("log.engine");
    const Outcome outcome = read({}, QueueNotify::NOTIFY, 300);
    EXPECT_FALSE(outcome.read);
    EXPECT_EQ(outcome.code, EngineError::GenericCommsError);
    EXPECT_FALSE(outcome.set);
    // The limit of 300 ms must be used up in full; the upper bound is loose and only shows that
    // the wait did not run on far beyond it.
    EXPECT_GE(outcome.ms, 300);
    EXPECT_LT(outcome.ms, 5000);
    // A dropped link gives the same code and also a null set, so this log line is what tells that
    // the limit ended the wait.
    EXPECT_EQ(log.count(QStringLiteral("@3644 the read did not end in time")), 1);
}

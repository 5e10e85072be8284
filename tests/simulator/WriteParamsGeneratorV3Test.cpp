// The V3 parameter write against the simulated chair's store, over the real
// link on virtual time.
#include "ChairRig.h"
#include "WriteTestSupport.h"

#include "comms/generators/WriteParamsGeneratorV3.h"
#include "comms/messages/ParameterStoreChairSide.h"
#include "comms/messages/TimeStamp.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>

using namespace KivoComms;
using KivoChairSim::ChairFault;
using Strings = std::vector<std::string>;

namespace {

// The name that m_core publishes for the running tool and that programSet records by default, so a
// default set counts as last written by this tool.
const QString CurrentTool = QStringLiteral("Tool A 1.0");

// Turns Qt bytes into the store's vector type, so that gtest can compare the two directly.
ByteVector bytesOf(const QByteArray& bytes)
{
    return ByteVector(bytes.begin(), bytes.end());
}

// The time is fixed, so two calls give equal bytes. The test of the kept origin stamp relies on
// this when it compares the chair's stamp with a fresh call.
QByteArray validStamp()
{
    const ByteVector stamp = TimeStamp::fromUnixSeconds(1600000000).encode();
    return QByteArray(reinterpret_cast<const char*>(stamp.data()), int(stamp.size()));
}

// Prints upper-case hex without leading zeros, the form storeRequests uses: 0x01800006 gives
// "1800006".
std::string hexId(uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", id);
    return text;
}

// The ReadParams reply of a blob read: status, the id, the bytes.
ByteVector blobReply(uint8_t status, uint32_t id, const ByteVector& bytes)
{
    // Id and length go high byte first: blobReply(0, 0x0180002F, {1, 2, 3}) is 01 00, then 01 80
    // 00 2F, then 00 03 and the three bytes. The length has 16 bits, so more than 65,535 bytes
    // would not fit.
    const uint8_t head[] = {1, status, uint8_t(id >> 24), uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id),
                            uint8_t(bytes.size() >> 8), uint8_t(bytes.size())};
    ByteVector payload(std::begin(head), std::end(head));
    payload.resize(sizeof head + bytes.size());
    std::copy(bytes.begin(), bytes.end(), payload.begin() + sizeof head);
    return payload;
}

// The tests share one path: programSet builds a set, chairHolding derives a chair's store from it,
// and write runs the generator against that chair. What differs is what happens to the set or the
// chair in between.
class WriteParamsGeneratorV3Test : public ::testing::Test
{
protected:
    // The core is published as a plain pointer to a member, so TearDown has to withdraw it before
    // the fixture is destroyed.
    void SetUp() override { publishKivoCoreApi(&m_core); }
    void TearDown() override { publishKivoCoreApi(nullptr); }

    // Three scalars, a blob, and the stamps as a set last written by the
    // tool named; the write stamp empty when writeStamp is false.
    std::shared_ptr<Kivo::ParameterSet> programSet(const QString& writtenBy = CurrentTool, bool writeStamp = true)
    {
        std::vector<Kivo::PId> ids = KivoTest::writableScalars(3);
        const std::vector<Kivo::PId> blobs = KivoTest::writableBlobs(1);
        EXPECT_EQ(blobs.size(), 1u);
        ids.insert(ids.end(), blobs.begin(), blobs.end());
        // With prefix 1 these become the full ids 0x01800002, 0x01800003 and 0x01800005 that the
        // tests look up in the store.
        ids.emplace_back(0x800002, 1, false);
        ids.emplace_back(0x800003, 1, false);
        ids.emplace_back(0x800005, 1, false);
        const auto set = KivoTest::setOf(ids, Kivo::Napis::vosk2NapiTable());
        EXPECT_TRUE(set);
        if (!set)
            return nullptr;
        set->findParameter(Kivo::PId(0x800002, 1, false))->setBlobValue(writtenBy.toUtf8());
        set->findParameter(Kivo::PId(0x800003, 1, false))->setBlobValue(writeStamp ? validStamp() : QByteArray());
        set->findParameter(Kivo::PId(0x800005, 1, false))->setBlobValue(validStamp());
        // The member is set as a side effect, so a test has to call programSet before it uses
        // blob.
        blob = blobs.front();
        return set;
    }

    // Runs one V3 write to its end over a rig that is already connected, and returns the
    // transaction's error. An empty planner leaves the generator with its own planning.
    int write(ChairRig& rig, const std::shared_ptr<Kivo::ParameterSet>& set, const WriteOptions& options = {},
              WriteParamsGeneratorV3::Planner planner = {})
    {
        // Values from an earlier write would otherwise mix with the ones of this run.
        progress.clear();
        auto transaction = std::make_shared<KivoTransaction>();
        transaction->setReplyHandler([this](const Packet&, int value) {
            progress.push_back(value);
            return false;
        });
        auto generator = std::make_unique<WriteParamsGeneratorV3>(KivoTest::connectionRecord(true, 3), set, options);
        if (planner)
            generator->setPlanner(std::move(planner));
        EXPECT_TRUE(transaction->setGenerator(std::move(generator)));
        EXPECT_TRUE(rig.runToEnd(transaction));
        // Lets events that are still queued run before the error is read.
        QCoreApplication::processEvents();
        return transaction->error();
    }

    KivoTest::IdentifierCore m_core{CurrentTool};
    // The one blob in the set that is neither the tool's name nor a stamp, so it is due for
    // writing only when a test changes it or the store lacks it.
    Kivo::PId blob;
    // The values handed to the reply handler during the latest write, in order.
    std::vector<int> progress;
};

} // namespace

// In the expected texts the first write has flag 01 and the number of writes as its total, the
// last has flag 02, and blob writes have 04. Two blobs therefore give 05 with total 2, then 06
// with total 0. With a third one due the total is 3 and the middle write has 04 alone.
TEST_F(WriteParamsGeneratorV3Test, AnUnchangedSetSendsOnlyTheMandatoryBlobsThatAreDue)
{
    const struct
    {
        const char* what;
        QString writtenBy;
        bool writeStamp;
        Strings requests;
    } cases[] = {
        {"written by this tool", CurrentTool, true, {"vb 1800006 flags 05 total 2", "vb 1800003 flags 06 total 0"}},
        {"written by another tool",
         QStringLiteral("Tool B 2.0"),
         true,
         {"vb 1800006 flags 05 total 3", "vb 1800003 flags 04 total 0", "vb 1800002 flags 06 total 0"}},
        // A set never written before gets its origin stamp with its first write.
        {"never written",
         CurrentTool,
         false,
         {"vb 1800006 flags 05 total 3", "vb 1800003 flags 04 total 0", "vb 1800005 flags 06 total 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto set = programSet(c.writtenBy, c.writeStamp);
        ASSERT_TRUE(set);
        // The chair is built from the filled set, so both sides agree and no ordinary value is
        // due.
        ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairHolding(*set));
        ASSERT_TRUE(rig.connect());
        // Gives the set the chair's directory. Without it the generator would first send a read,
        // as ASetWithoutDirectoryReadsTheChairsOnce shows.
        KivoTest::markReadFrom(*set, *rig.chair);
        EXPECT_EQ(write(rig, set), KivoTransaction::NoError);
        EXPECT_EQ(KivoTest::storeRequests(*rig.chair), c.requests);
        const KivoChairSim::ParameterStore store = rig.chair->store();
        // Holds in all three cases: the name was in the store from the start or, after the other
        // tool, was replaced by this write.
        EXPECT_EQ(store.blob(0x01800002), bytesOf(CurrentTool.toUtf8()));
        // In the last case the chair started with an empty blob here, so a full-size stamp shows
        // that the write supplied one.
        EXPECT_EQ(store.blob(0x01800003)->size(), TimeStamp::Size);
        EXPECT_EQ(store.blob(0x01800006), bytesOf(*set->napiTable().writableBytes()));
    }
}

TEST_F(WriteParamsGeneratorV3Test, OnlyTheChangedScalarAndBlobAreWritten)
{
    const auto set = programSet();
    ASSERT_TRUE(set);
    ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairHolding(*set));
    ASSERT_TRUE(rig.connect());
    KivoTest::markReadFrom(*set, *rig.chair);
    // A copy from before the write, so that the loop at the end can tell untouched values from
    // changed ones.
    const KivoChairSim::ParameterStore before = rig.chair->store();

    // writableScalars hands out ids in a fixed order, so the first of one is also the first of the
    // three that programSet took.
    const std::shared_ptr<Kivo::Parameter> scalar = set->findParameter(KivoTest::writableScalars(1).front());
    scalar->setToMax();
    // If the scalar already stood at its maximum, setToMax changed nothing, and the minimum gives
    // a real modification instead.
    if (!scalar->isModified())
        scalar->setToMin();
    ASSERT_TRUE(scalar->isModified());
    const std::shared_ptr<Kivo::Parameter> changedBlob = set->findParameter(blob);
    changedBlob->setBlobValue(QByteArray("changed"));
    ASSERT_TRUE(changedBlob->isModified());

    EXPECT_EQ(write(rig, set), KivoTransaction::NoError);
    const Strings requests = KivoTest::storeRequests(*rig.chair);
    // One scalar and three blobs: the changed one, the table and the write stamp. The lines below
    // index the list, so a wrong size has to end the test here.
    ASSERT_EQ(requests.size(), 4u);
    // The first WriteParamsV2 carries 0x01 and the count of everything sent.
    EXPECT_EQ(requests[0].substr(0, 8), "v1 napi ");
    // 09 lacks the blob bit 04, which is why this text opens with a parameter count, "v1", and not
    // with "vb".
    EXPECT_NE(requests[0].find("flags 09 total 4"), std::string::npos) << requests[0];
    // The changed blob and the table are now in the middle of the sequence, so both have 04 alone
    // and total 0. The table has 05 only when it comes first.
    EXPECT_EQ(requests[1], "vb " + hexId(blob.fullId()) + " flags 04 total 0");
    EXPECT_EQ(requests[2], "vb 1800006 flags 04 total 0");
    EXPECT_EQ(requests[3], "vb 1800003 flags 06 total 0");

    const KivoChairSim::ParameterStore after = rig.chair->store();
    for (const auto& parameter : set->parameters()) {
        const uint32_t id = parameter->pid().fullId();
        if (parameter->pid().isBlob()) {
            // This write sends a new stamp, so the value the set was built with is no measure for
            // it.
            if (id != 0x01800003) {
                EXPECT_EQ(after.blob(id), bytesOf(parameter->blobValue())) << hexId(id);
            }
            if (id != blob.fullId() && id != 0x01800003) {
                EXPECT_EQ(after.blob(id), before.blob(id)) << hexId(id);
            }
        } else {
            EXPECT_EQ(after.scalar(id), uint32_t(parameter->wordValue().raw())) << hexId(id);
            // Compares two booleans, so it fails both when the chosen scalar stayed the same and
            // when another one moved.
            EXPECT_EQ(after.scalar(id) != before.scalar(id), parameter == scalar) << hexId(id);
        }
    }
}

// The answer to the one read decides the kind of write. Blob status 1 or bytes that do not decode
// lead to a cleared store, while a well-formed directory is accepted even when it has no entries,
// and no clear is sent.
TEST_F(WriteParamsGeneratorV3Test, ASetWithoutDirectoryReadsTheChairsOnce)
{
    const ByteVector versionOnly{0x00, 0x03, 0x10, 0x01, 0x00, 0x00}; // a directory that lists nothing
    const struct
    {
        const char* what;
        std::optional<ByteVector> reply; // in place of the chair's directory
        bool fullWrite;
    } cases[] = {
        {"the chair's directory", std::nullopt, false},
        {"blob status 1", blobReply(1, 0x0180002F, {}), true},
        {"bytes that are no directory", blobReply(0, 0x0180002F, {1, 2, 3}), true},
        {"a valid empty directory", blobReply(0, 0x0180002F, versionOnly), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto set = programSet();
        ASSERT_TRUE(set);
        ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairHolding(*set));
        ASSERT_TRUE(rig.connect());
        // This also drops the modification marks, so what gets written follows from the directory
        // and not from changed values.
        set->markAllSaved(); // as a document leaves it: no directory
        if (c.reply)
            rig.chair->addFault(ChairFault::replyInstead(ReadParams::Type, ReadParamsReply::Type, *c.reply));
        EXPECT_EQ(write(rig, set), KivoTransaction::NoError);
        const Strings requests = KivoTest::storeRequests(*rig.chair);
        ASSERT_GE(requests.size(), 3u);
        EXPECT_EQ(requests[0], "read 180002F");
        EXPECT_EQ(rig.chair->requestCount(ReadParams::Type), 1u);
        // One comparison covers both directions: the clear must follow the read in a full write
        // and must not do so otherwise.
        EXPECT_EQ(requests[1] == "clear", c.fullWrite);
        if (!c.reply) {
            EXPECT_EQ(requests, (Strings{"read 180002F", "vb 1800006 flags 05 total 2", "vb 1800003 flags 06 total 0"}));
        }
        // Whatever the chair said, it now holds the set.
        const KivoChairSim::ParameterStore store = rig.chair->store();
        // After a clear these values can be in the store only because they were sent again,
        // although no parameter is marked as modified.
        for (const auto& parameter : set->parameters())
            if (!parameter->pid().isBlob()) {
                EXPECT_EQ(store.scalar(parameter->pid().fullId()), uint32_t(parameter->wordValue().raw()));
            }
        EXPECT_EQ(store.blob(blob.fullId()), bytesOf(set->findParameter(blob)->blobValue()));
    }
}

// Removals go out as blobs, then value objects, then id objects. A status that counts as a failure
// ends the write, so neither the remaining removals nor the mandatory blobs follow it.
TEST_F(WriteParamsGeneratorV3Test, RemovalsGoByWireIdAndTheirStatusDecides)
{
    const struct
    {
        const char* what;
        std::optional<int> status; // of the second removal, in place of the chair's
        int error;
        std::size_t removals;
    } cases[] = {
        {"missing objects (0x34) are no failure", std::nullopt, KivoTransaction::NoError, 4},
        {"0x35", 0x35, KivoTransaction::RunFailed, 2},
        {"the store is full (0x36)", 0x36, KivoTransaction::StoreFull, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto set = programSet();
        ASSERT_TRUE(set);
        ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairHolding(*set));
        ASSERT_TRUE(rig.connect());
        KivoTest::markReadFrom(*set, *rig.chair);
        // The chair's directory, as the set remembers it, lists objects the
        // set no longer needs (and the chair no longer has).
        Blobs::CentralDirectory present = set->centralDirectory();
        // The blob keeps its id on the wire. The other ids are put together from 01, a kind byte,
        // the name and the last number: {0x2A, 3} gives 1032A03, the per-function 0x2B with 4
        // gives 1022B04, and the chair-wide 0x2C with 5 gives 1012C05.
        present.blobs.push_back(0x01800ABC);
        present.valueObjects.push_back({0x2A, 3});
        present.idObjects.push_back({{Blobs::NapiName(0x2B), 4}, Blobs::IdObject::PerFunction});
        present.idObjects.push_back({{Blobs::NapiName(0x2C), 5}, Blobs::IdObject::ChairWide});
        // Has to come after markReadFrom, which would replace this directory with the chair's own.
        set->setCentralDirectory(present);
        // The first removal still gets the chair's own answer, so a refused second one leaves
        // exactly two requests.
        if (c.status)
            rig.chair->addFault(ChairFault::programmingStatus(RemoveParamObject::Type, *c.status).nth(2));
        EXPECT_EQ(write(rig, set), c.error);
        Strings removals{"remove 1800ABC", "remove 1032A03", "remove 1022B04", "remove 1012C05"};
        removals.resize(c.removals);
        Strings requests = KivoTest::storeRequests(*rig.chair);
        // The total stays 2 after four removals, so removals are not counted in it.
        if (c.error == KivoTransaction::NoError) {
            removals.insert(removals.end(), {"vb 1800006 flags 05 total 2", "vb 1800003 flags 06 total 0"});
        }
        EXPECT_EQ(requests, removals);
    }
}

TEST_F(WriteParamsGeneratorV3Test, IdGroupsAreAddedAndAnEmptyOneIsPassedOver)
{
    const struct
    {
        const char* what;
        std::optional<int> status; // in place of the chair's
        int error;
    } cases[] = {
        {"accepted or already there (0x30)", std::nullopt, KivoTransaction::NoError},
        {"refused (0x34)", 0x34, KivoTransaction::RunFailed},
        {"the store is full (0x36)", 0x36, KivoTransaction::StoreFull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto set = programSet();
        ASSERT_TRUE(set);
        ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairHolding(*set));
        ASSERT_TRUE(rig.connect());
        KivoTest::markReadFrom(*set, *rig.chair);
        const Blobs::CentralDirectory present = set->centralDirectory();
        ASSERT_FALSE(present.idObjects.empty());
        const Blobs::IdObject existing = present.idObjects.front();
        // The planner ignores both directories and returns a fixed plan, so the id groups sent do
        // not depend on how the set and the chair differ.
        const auto planner = [existing](const Blobs::CentralDirectory&, const Blobs::CentralDirectory&) {
            Kivo::WriteV3Plan plan;
            plan.idsToAdd.push_back({{Blobs::NapiName(40), 1}, Blobs::IdObject::ChairWide, {0, 5}});
            plan.idsToAdd.push_back({existing.napi, existing.kind, {10, 11}});
            plan.idsToAdd.push_back({{Blobs::NapiName(41), 2}, Blobs::IdObject::PerFunction, {7}});
            return plan;
        };
        // The refusal meets the first group sent, after which neither group 41.2 nor the mandatory
        // blobs go out.
        if (c.status)
            rig.chair->addFault(ChairFault::programmingStatus(AddV3ParamIDs::Type, *c.status));
        EXPECT_EQ(write(rig, set, {}, planner), c.error);
        // The kind on the wire is one less than the directory's: PerFunction is 2 there and "kind
        // 1" in the text for 41.2.
        const std::string first = "addv3 " + std::to_string(uint32_t(existing.napi.name)) + "."
            + std::to_string(existing.napi.version) + " kind " + std::to_string(existing.kind - 1) + " ids 2";
        Strings expected{first};
        if (c.error == KivoTransaction::NoError)
            expected.insert(expected.end(),
                            {"addv3 41.2 kind 1 ids 1", "vb 1800006 flags 05 total 2", "vb 1800003 flags 06 total 0"});
        EXPECT_EQ(KivoTest::storeRequests(*rig.chair), expected);
    }
}

TEST_F(WriteParamsGeneratorV3Test, AFullWriteClearsTheStoreAndMayKeepTheOriginStamp)
{
    // programSet puts this stamp into the set and chairHolding copies it to the chair, so equality
    // with these bytes means that the chair's stamp was kept.
    const ByteVector kept = bytesOf(validStamp());
    WriteOptions full, fullKeep, keepOnly;
    full.fullWrite = true;
    fullKeep.fullWrite = fullKeep.keepOriginStamp = true;
    keepOnly.keepOriginStamp = true; // without a full write nothing is read
    const struct
    {
        const char* what;
        WriteOptions options;
        std::string first;
        bool stampKept;
    } cases[] = {
        {"fullWrite", full, "clear", false},
        {"fullWrite and keepOriginStamp", fullKeep, "read 1800005", true},
        {"keepOriginStamp alone", keepOnly, "vb 1800006 flags 05 total 2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto set = programSet();
        ASSERT_TRUE(set);
        ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairHolding(*set));
        ASSERT_TRUE(rig.connect());
        KivoTest::markReadFrom(*set, *rig.chair);
        EXPECT_EQ(write(rig, set, c.options), KivoTransaction::NoError);
        const Strings requests = KivoTest::storeRequests(*rig.chair);
        ASSERT_FALSE(requests.empty());
        // A stamp to be kept has to be read before the clear, which removes it from the chair.
        // That is why the read comes first in the second case.
        EXPECT_EQ(requests.front(), c.first);
        EXPECT_EQ(rig.chair->store().blob(0x01800005) == kept, c.stampKept);
        if (c.options.fullWrite) {
            // After a clear even the tool's name is due, although this tool wrote the set before.
            // It ends the sequence and so has 06.
            EXPECT_EQ(requests.back(), "vb 1800002 flags 06 total 0");
            EXPECT_EQ(rig.chair->requestCount(ClearParamStore::Type), 1u);
            // The clear takes the id groups with it, so they have to be added again for the
            // scalars to have a place.
            EXPECT_GT(rig.chair->requestCount(AddV3ParamIDs::Type), 0u);
            for (const auto& parameter : set->parameters())
                if (!parameter->pid().isBlob()) {
                    EXPECT_EQ(rig.chair->store().scalar(parameter->pid().fullId()),
                              uint32_t(parameter->wordValue().raw()));
                }
        }
    }
}

// Past 65,535 bytes a blob's length would wrap while every byte is still sent.
TEST_F(WriteParamsGeneratorV3Test, ABlobTooLongForItsFieldIsRefusedBeforeAnythingChanges)
{
    const auto set = programSet();
    ASSERT_TRUE(set);
    ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairHolding(*set));
    ASSERT_TRUE(rig.connect());
    KivoTest::markReadFrom(*set, *rig.chair);
    // One byte past the limit: a length of 65,536 in a 16-bit field would become 0.
    set->findParameter(blob)->setBlobValue(QByteArray(65536, 'x'));
    // Makes sure that the set took the whole value, since a shortened blob would not test the
    // limit.
    ASSERT_EQ(set->findParameter(blob)->blobValue().size(), 65536);
    EXPECT_EQ(write(rig, set), KivoTransaction::RunFailed);
    // The refusal has to come before the first request, or a clear or a removal could already have
    // altered the store.
    EXPECT_EQ(rig.chair->requestCount(), 0u);
}

TEST_F(WriteParamsGeneratorV3Test, ProgressIsZeroUntilSetupAndCountsRepliesAfter)
{
    const auto set = programSet();
    ASSERT_TRUE(set);
    // This generator is not given to a transaction, so it shows the values from before setup.
    WriteParamsGeneratorV3 generator(KivoTest::connectionRecord(true, 3), set, {});
    EXPECT_EQ(generator.progress(), 0);
    EXPECT_EQ(generator.totalPacketCount(), 0u);

    ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairHolding(*set));
    ASSERT_TRUE(rig.connect());
    set->markAllSaved();
    // Shares are cut to whole percent: 1 of 3 gives 33 and 2 of 3 gives 66. The last reply is
    // still reported as 2 of 3, so 100 does not appear.
    EXPECT_EQ(write(rig, set), KivoTransaction::NoError);
    // Each reply is reported before it is handled: the directory's before
    // setup, then 1 and 2 of 3 units (the read and the two mandatory blobs).
    EXPECT_EQ(progress, (std::vector<int>{0, 33, 66}));
}

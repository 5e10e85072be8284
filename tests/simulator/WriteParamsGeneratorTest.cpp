// The first-generation parameter write against the simulated chair's store,
// over the real link on virtual time.
#include "ChairRig.h"
#include "WriteTestSupport.h"
#include "tests/comms/HexBytes.h"

#include "comms/generators/WriteParamsGenerator.h"
#include "comms/messages/AccessCertificateMessages.h"
#include "comms/messages/ParameterStoreChairSide.h"
#include "comms/messages/TimeStamp.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>

using namespace KivoComms;
using KivoChairSim::ChairFault;
using Strings = std::vector<std::string>;

namespace {

ByteVector operator+(ByteVector a, const ByteVector& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A valid origin stamp as another key wrote it: 5 bytes and an identity.
ByteVector keptStamp()
{
    ByteVector stamp = TimeStamp::fromUnixSeconds(1600000000).encode();
    for (uint8_t i = 0; i < 20; ++i)
        stamp.push_back(static_cast<uint8_t>(0xA0 + i));
    return stamp;
}

std::string hexId(const Kivo::PId& id)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", id.fullId());
    return text;
}

using KivoTest::IdentifierCore;

class WriteParamsGeneratorTest : public ::testing::Test
{
protected:
    // What the set records as written before the write; no default is it.
    static constexpr int32_t NeverWritten = 0x5A5A5A5A;

    // Runs one write on the rig; the transaction's error, with the progress
    // of every finished packet in progress. Values the set was told of
    // arrive once the queued calls have run.
    int write(ChairRig& rig, const std::shared_ptr<Kivo::ParameterSet>& set,
              const std::shared_ptr<Kivo::Connection>& connection, const WriteOptions& options = {})
    {
        progress.clear();
        auto transaction = std::make_shared<KivoTransaction>();
        transaction->setReplyHandler([this](const Packet&, int value) {
            progress.push_back(value);
            return false;
        });
        EXPECT_TRUE(transaction->setGenerator(std::make_unique<WriteParamsGenerator>(connection, set, options)));
        EXPECT_TRUE(rig.runToEnd(transaction));
        QCoreApplication::processEvents();
        return transaction->error();
    }

    std::shared_ptr<Kivo::ParameterSet> scalarSet(std::size_t count)
    {
        const std::vector<Kivo::PId> ids = KivoTest::writableScalars(count);
        EXPECT_EQ(ids.size(), count);
        const auto set = KivoTest::setOf(ids, Kivo::Napis::vosk2NapiTable());
        if (set)
            for (const auto& parameter : set->parameters())
                parameter->setWrittenWordValue(Kivo::ScalarValue::fromRaw(NeverWritten));
        return set;
    }

    std::size_t writtenCount(const Kivo::ParameterSet& set) const
    {
        std::size_t count = 0;
        for (const auto& parameter : set.parameters())
            count += parameter->writtenWordValue().raw() == NeverWritten ? 0 : 1;
        return count;
    }

    std::vector<int> progress;
};

} // namespace

TEST_F(WriteParamsGeneratorTest, ScalarsThenFinalsAndTheChairsValidStampStays)
{
    const auto set = scalarSet(31);
    ASSERT_TRUE(set);
    ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairFor(*set, keptStamp()));
    ASSERT_TRUE(rig.connect());
    EXPECT_EQ(write(rig, set, KivoTest::connectionRecord(true, 2)), KivoTransaction::NoError);
    EXPECT_EQ(KivoTest::storeRequests(*rig.chair),
              (Strings{"read 1800005", "w15 flags 01 total 33", "w15 flags 00 total 0", "w1 flags 00 total 0",
                       "wb 1800002 flags 04 total 0", "wb 1800003 flags 06 total 0"}));
    // The chair holds every value, and its origin stamp as it was.
    const KivoChairSim::ParameterStore store = rig.chair->store();
    for (const auto& parameter : set->parameters())
        EXPECT_EQ(store.scalar(parameter->pid().fullId()), uint32_t(parameter->wordValue().raw()));
    EXPECT_EQ(store.blob(0x01800005), keptStamp());
    EXPECT_EQ(store.blob(0x01800003)->size(), TimeStamp::Size);
    EXPECT_EQ(writtenCount(*set), 31u);
    // The wire form: counts, flags, then the pairs or the blob's id and length.
    const auto requests = rig.chair->requests();
    ASSERT_EQ(requests.size(), 6u);
    const uint32_t firstId = set->parameters().front()->pid().fullId();
    const ByteVector firstPacket(requests[1].payload.begin(), requests[1].payload.begin() + 10);
    const ByteVector firstPair{uint8_t(firstId >> 24), uint8_t(firstId >> 16), uint8_t(firstId >> 8), uint8_t(firstId)};
    EXPECT_EQ(firstPacket, hexBytes("00 21 00 00 01 0F") + firstPair);
    const ByteVector lastPacket(requests[5].payload.begin(), requests[5].payload.begin() + 12);
    EXPECT_EQ(lastPacket, hexBytes("00 00 00 00 06 01 01 80 00 03 00 05"));
    // Units: 2 finals and 31 / 15 + 1 scalar packets.
    EXPECT_EQ(progress, (std::vector<int>{0, 40, 60, 60, 80, 100}));
}

TEST_F(WriteParamsGeneratorTest, AnUnreadableStampIsReplacedLast)
{
    const auto set = scalarSet(31);
    const struct
    {
        const char* what;
        ByteVector stamp;
    } cases[] = {{"shorter than 5 bytes", {1, 2, 3}}, {"missing", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairFor(*set, c.stamp));
        ASSERT_TRUE(rig.connect());
        EXPECT_EQ(write(rig, set, KivoTest::connectionRecord(true, 2)), KivoTransaction::NoError);
        EXPECT_EQ(KivoTest::storeRequests(*rig.chair),
                  (Strings{"read 1800005", "w15 flags 01 total 34", "w15 flags 00 total 0", "w1 flags 00 total 0",
                           "wb 1800002 flags 04 total 0", "wb 1800003 flags 04 total 0",
                           "wb 1800005 flags 06 total 0"}));
        EXPECT_EQ(rig.chair->store().blob(0x01800005)->size(), TimeStamp::Size);
    }
}

TEST_F(WriteParamsGeneratorTest, ASetOfOnlyVirtualParametersSendsNothing)
{
    const auto set = KivoTest::setOf({}, Kivo::Napis::vosk2NapiTable());
    ASSERT_TRUE(set);
    const auto derived = std::find_if(set->store().metaParameters.begin(), set->store().metaParameters.end(),
                                      [](const auto& m) { return m->isVirtual(); });
    ASSERT_NE(derived, set->store().metaParameters.end());
    ASSERT_TRUE(set->addParameterById(Kivo::PId((*derived)->virtualBaseId(), 1, true)));
    ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairFor(*set, keptStamp()));
    ASSERT_TRUE(rig.connect());
    EXPECT_EQ(write(rig, set, KivoTest::connectionRecord(true, 2)), KivoTransaction::NoError);
    EXPECT_EQ(rig.chair->requestCount(), 0u);
}

TEST_F(WriteParamsGeneratorTest, OptionsChooseTheRequests)
{
    std::vector<Kivo::PId> ids = KivoTest::writableScalars(2);
    const std::vector<Kivo::PId> blobs = KivoTest::writableBlobs(1);
    ASSERT_EQ(blobs.size(), 1u);
    ids.push_back(blobs.front());
    const std::string first = "add " + hexId(ids[0]);
    const std::string second = "add " + hexId(ids[1]);
    const std::string addBlob = "add " + hexId(blobs.front());
    const std::string blob = "wb " + hexId(blobs.front());

    WriteOptions none, full, fullKeep, renew;
    full.fullWrite = true;
    fullKeep.fullWrite = fullKeep.keepOriginStamp = true;
    renew.renewOriginStamp = true;
    const struct
    {
        const char* what;
        WriteOptions options;
        bool vosk1;
        Strings requests;
        bool stampKept;
    } cases[] = {
        {"none", none, false,
         {"read 1800005", "w2 flags 01 total 5", blob + " flags 04 total 0", "wb 1800002 flags 04 total 0",
          "wb 1800003 flags 06 total 0"},
         true},
        {"fullWrite", full, false,
         {"clear", "add 1800006", first, second, addBlob, "w2 flags 01 total 7", "wb 1800006 flags 04 total 0",
          blob + " flags 04 total 0", "wb 1800002 flags 04 total 0", "wb 1800003 flags 04 total 0",
          "wb 1800005 flags 06 total 0"},
         false},
        {"fullWrite of a VOSK1 set", full, true,
         {"clear", first, second, addBlob, "w2 flags 01 total 6", blob + " flags 04 total 0",
          "wb 1800002 flags 04 total 0", "wb 1800003 flags 04 total 0", "wb 1800005 flags 06 total 0"},
         false},
        {"fullWrite and keepOriginStamp", fullKeep, false,
         {"read 1800005", "clear", "add 1800006", first, second, addBlob, "w2 flags 01 total 7",
          "wb 1800006 flags 04 total 0", blob + " flags 04 total 0", "wb 1800002 flags 04 total 0",
          "wb 1800003 flags 04 total 0", "wb 1800005 flags 06 total 0"},
         true},
        {"renewOriginStamp", renew, false,
         {"w2 flags 01 total 6", blob + " flags 04 total 0", "wb 1800002 flags 04 total 0",
          "wb 1800003 flags 04 total 0", "wb 1800005 flags 06 total 0"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto set = KivoTest::setOf(ids, c.vosk1 ? Kivo::Napis::vosk1NapiTable() : Kivo::Napis::vosk2NapiTable());
        ASSERT_TRUE(set);
        ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairFor(*set, keptStamp()));
        ASSERT_TRUE(rig.connect());
        EXPECT_EQ(write(rig, set, KivoTest::connectionRecord(true, 2), c.options), KivoTransaction::NoError);
        EXPECT_EQ(KivoTest::storeRequests(*rig.chair), c.requests);
        EXPECT_EQ(rig.chair->store().blob(0x01800005) == keptStamp(), c.stampKept);
        EXPECT_EQ(progress.back(), 100);
    }
}

TEST_F(WriteParamsGeneratorTest, ARefusedPacketGoesAgainAsV2AndLaterWritesStartWithV2)
{
    const auto set = scalarSet(31);
    ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairFor(*set, keptStamp()));
    ASSERT_TRUE(rig.connect());
    const auto connection = KivoTest::connectionRecord(true, 2);
    {
        auto heartbeat = std::make_shared<HeartbeatReply>();
        heartbeat->functionIndex = 3;
        *connection->lockedHeartbeatReply() = heartbeat;
    }
    // The chair's count (3) is not what goes again: the whole packet is.
    rig.chair->addFault(ChairFault::replyInstead(WriteParams::Type, WriteParamsReply::Type, {0x03, 0x50}).nth(2));
    EXPECT_EQ(write(rig, set, connection), KivoTransaction::NoError);
    EXPECT_EQ(KivoTest::storeRequests(*rig.chair),
              (Strings{"read 1800005", "w15 flags 01 total 33", "w15 flags 00 total 0", "v15 flags 00 total 0",
                       "v1 flags 00 total 0", "vb 1800002 flags 04 total 0", "vb 1800003 flags 06 total 0"}));
    EXPECT_EQ(connection->writeVersion.load(), Kivo::Connection::WriteParamsV2Version);
    for (const auto& parameter : set->parameters())
        EXPECT_EQ(rig.chair->store().scalar(parameter->pid().fullId()), uint32_t(parameter->wordValue().raw()));
    EXPECT_EQ(writtenCount(*set), 31u);
    for (const auto& request : rig.chair->requests()) {
        if (request.type != WriteParamsV2::Type)
            continue;
        WriteParamsV2 v2;
        ASSERT_TRUE(decodeRequest(request.payload, v2));
        EXPECT_EQ(v2.functionIndex, 3);
        EXPECT_EQ(int(v2.flowControl), 1);
    }

    ChairRig again(ChairRig::Time::Virtual, KivoTest::chairFor(*set, keptStamp()));
    ASSERT_TRUE(again.connect());
    EXPECT_EQ(write(again, set, connection), KivoTransaction::NoError);
    EXPECT_EQ(KivoTest::storeRequests(*again.chair)[1], "v15 flags 01 total 33");
}

TEST_F(WriteParamsGeneratorTest, RefusalsEndTheWriteAndOnlyAcknowledgedValuesCount)
{
    const struct
    {
        const char* what;
        int nth;              // of the WriteParams requests
        ByteVector reply;     // in place of the chair's
        bool programming;
        int32_t writeVersion; // after the run
        std::size_t written;
    } cases[] = {
        {"0x50 to a final", 4, {0x00, 0x50}, true, 2, 31},
        {"0x50 through a key without programming", 1, {0x00, 0x50}, false, 1, 0},
        {"the store is full at the third packet", 3, {0x00, 0x36}, true, 2, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto set = scalarSet(31);
        ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairFor(*set, keptStamp()));
        ASSERT_TRUE(rig.connect());
        rig.chair->addFault(ChairFault::replyInstead(WriteParams::Type, WriteParamsReply::Type, c.reply).nth(c.nth));
        const auto connection = KivoTest::connectionRecord(c.programming, 2);
        EXPECT_EQ(write(rig, set, connection), KivoTransaction::RunFailed);
        EXPECT_EQ(connection->writeVersion.load(), c.writeVersion);
        EXPECT_EQ(rig.chair->requestCount(WriteParams::Type), std::size_t(c.nth));
        EXPECT_EQ(rig.chair->requestCount(WriteParamsV2::Type), 0u);
        EXPECT_EQ(writtenCount(*set), c.written);
    }
}

TEST_F(WriteParamsGeneratorTest, NoWriteVersionSendsNothing)
{
    const auto set = scalarSet(3);
    ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairFor(*set, keptStamp()));
    ASSERT_TRUE(rig.connect());
    EXPECT_EQ(write(rig, set, KivoTest::connectionRecord(true, 1)), KivoTransaction::RunFailed);
    EXPECT_EQ(rig.chair->requestCount(), 0u);
    EXPECT_EQ(rig.logs.count(QStringLiteral("no write versions, aborting")), 1);
}

TEST_F(WriteParamsGeneratorTest, TheToolIdIsCutTo56Units)
{
    const struct
    {
        const char* what;
        QString identifier;
        QString written;
    } cases[] = {
        {"short", QStringLiteral("Tool 1.0"), QStringLiteral("Tool 1.0")},
        {"60 units", QString(60, QLatin1Char('a')), QString(56, QLatin1Char('a'))},
        // The 56th and 57th units are one surrogate pair, which is not split.
        {"a pair across the cut", QString(55, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "bcd",
         QString(55, QLatin1Char('a'))},
    };
    const auto set = scalarSet(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IdentifierCore core(c.identifier);
        publishKivoCoreApi(&core);
        ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairFor(*set, keptStamp()));
        ASSERT_TRUE(rig.connect());
        const int error = write(rig, set, KivoTest::connectionRecord(true, 2));
        publishKivoCoreApi(nullptr);
        EXPECT_EQ(error, KivoTransaction::NoError);
        const QByteArray utf8 = c.written.toUtf8();
        EXPECT_EQ(rig.chair->store().blob(0x01800002), ByteVector(utf8.begin(), utf8.end()));
    }
}

TEST_F(WriteParamsGeneratorTest, FinalsCarryTheKeysIdentityAndTheKeptStampAsRead)
{
    const auto set = scalarSet(2);
    ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairFor(*set, keptStamp()));
    ASSERT_TRUE(rig.connect());
    const auto connection = KivoTest::connectionRecord(true, 3);
    auto certificate = std::make_shared<Certificate>();
    certificate->certificate.description = "Test key 0001   ";
    certificate->certificate.serial = 0x12345;
    *connection->lockedCertificate() = certificate;
    WriteOptions keep;
    keep.keepOriginStamp = true;
    EXPECT_EQ(write(rig, set, connection, keep), KivoTransaction::NoError);

    const KivoChairSim::ParameterStore store = rig.chair->store();
    const ByteVector stamp = *store.blob(0x01800003);
    ASSERT_EQ(stamp.size(), TimeStamp::Size + Certificate::IdSize);
    EXPECT_EQ(ByteVector(stamp.begin() + TimeStamp::Size, stamp.end()), certificateId(*certificate));
    // Written back as read, the other key's identity with it.
    EXPECT_EQ(store.blob(0x01800005), keptStamp());
    EXPECT_EQ(KivoTest::storeRequests(*rig.chair).back(), "vb 1800005 flags 06 total 0");
}

TEST_F(WriteParamsGeneratorTest, AStoreEditNotReadyIsSentThreeTimesAtMost)
{
    const struct
    {
        const char* what;
        uint8_t type;
        int notReady;
        int error;
        std::size_t sends;
    } cases[] = {
        {"clear, ready at the third send", ClearParamStore::Type, 2, KivoTransaction::NoError, 3},
        {"clear, never ready", ClearParamStore::Type, 3, KivoTransaction::ReplyNotAcceptable, 3},
        {"an id, ready at the second send", AddParamID::Type, 1, KivoTransaction::NoError, 0},
        {"an id, never ready", AddParamID::Type, 3, KivoTransaction::ReplyNotAcceptable, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto set = scalarSet(2);
        ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairFor(*set, keptStamp()));
        ASSERT_TRUE(rig.connect());
        rig.chair->addFault(ChairFault::programmingStatus(c.type, 49).times(c.notReady));
        WriteOptions full;
        full.fullWrite = true;
        EXPECT_EQ(write(rig, set, KivoTest::connectionRecord(true, 2), full), c.error);
        if (c.type == ClearParamStore::Type) {
            EXPECT_EQ(rig.chair->requestCount(ClearParamStore::Type), c.sends);
        } else if (c.error != KivoTransaction::NoError) {
            EXPECT_EQ(rig.chair->requestCount(AddParamID::Type), c.sends);
        }
        EXPECT_EQ(rig.chair->requestCount(WriteParams::Type) > 0, c.error == KivoTransaction::NoError);
    }
}

// Past 65,535 items the first packet's count would wrap, and past 65,535
// bytes a blob's length, while every byte is still sent.
TEST_F(WriteParamsGeneratorTest, WritesTooLargeForTheirFieldsAreRefusedBeforeSending)
{
    const auto many = scalarSet(64);
    ASSERT_TRUE(many);
    // The same parameters over and over: the count is what matters here.
    const Kivo::ParameterSet::Parameters once = many->parameters();
    for (std::size_t i = once.size(); i < 65536 - 2; ++i)
        many->add(once[i % once.size()]);
    ASSERT_EQ(many->parameters().size(), 65534u);

    const std::vector<Kivo::PId> blobIds = KivoTest::writableBlobs(1);
    const auto longBlob = KivoTest::setOf(blobIds, Kivo::Napis::vosk2NapiTable());
    ASSERT_TRUE(longBlob);
    longBlob->parameters().front()->setBlobValue(QByteArray(65536, 'x'));
    ASSERT_EQ(longBlob->parameters().front()->blobValue().size(), 65536);

    for (const auto& set : {many, longBlob}) {
        ChairRig rig(ChairRig::Time::Virtual, KivoTest::chairFor(*set, keptStamp()));
        ASSERT_TRUE(rig.connect());
        WriteOptions renew; // nothing read first
        renew.renewOriginStamp = true;
        EXPECT_EQ(write(rig, set, KivoTest::connectionRecord(true, 2), renew), KivoTransaction::RunFailed);
        EXPECT_EQ(rig.chair->requestCount(), 0u);
    }
}

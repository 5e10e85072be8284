// The engine's record of one session with a chair: its values at creation
// and its guards.
#include "comms/link/Connection.h"

#include "KivoCommon/ReadyFlag.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Kivo::Connection;

TEST(ConnectionRecord, ANewRecordKnowsNothingYet)
{
    const Connection record;
    EXPECT_EQ(record.mode, 255);
    EXPECT_EQ(record.writeVersion.load(), 0);
    EXPECT_FALSE(record.hardwareParametersRead.load());
    EXPECT_FALSE(record.napiRead.load());
    EXPECT_FALSE(record.featuresRead.load());
    EXPECT_FALSE(record.liveDiagnosticsRead.load());
    EXPECT_FALSE(record.clockSynchronised.load());
    EXPECT_FALSE(record.version);
    EXPECT_FALSE(record.keyNode);
    EXPECT_TRUE(record.nodeNames.empty());
    EXPECT_TRUE(record.chairName.empty());
    EXPECT_TRUE(record.chairAddress.empty());
}

TEST(ConnectionRecord, GuardsLeadToTheirMembersAndStartEmpty)
{
    Connection record;
    {
        auto reply = record.lockedHeartbeatReply();
        ASSERT_TRUE(reply);
        EXPECT_FALSE(*reply);
        auto heartbeat = std::make_shared<KivoComms::HeartbeatReply>();
        heartbeat->functionIndex = 4;
        *reply = heartbeat;
    }
    {
        auto certificate = record.lockedCertificate();
        EXPECT_FALSE(*certificate);
    }
    EXPECT_FALSE(*record.lockedHeartbeatTransaction());
    EXPECT_FALSE(*record.lockedLiveDiagnosticsTransaction());
    EXPECT_EQ((*record.lockedHeartbeatReply())->functionIndex, 4);
}

// Another thread takes the certificate while this one holds the heartbeat,
// and has to wait for the heartbeat until it is released.
TEST(ConnectionRecord, HeartbeatAndCertificateGuardsLockIndependently)
{
    Connection record;
    ReadyFlag certificateTaken;
    ReadyFlag heartbeatTaken;
    auto held = std::make_unique<Connection::Guard<std::shared_ptr<const KivoComms::HeartbeatReply>>>(
        record.lockedHeartbeatReply());
    std::thread other([&] {
        { auto certificate = record.lockedCertificate(); }
        certificateTaken.set();
        { auto transaction = record.lockedHeartbeatTransaction(); }
        heartbeatTaken.set();
    });
    EXPECT_TRUE(certificateTaken.wait(std::chrono::seconds(30)));
    EXPECT_FALSE(heartbeatTaken.isSet());
    held.reset();
    EXPECT_TRUE(heartbeatTaken.wait(std::chrono::seconds(30)));
    other.join();
}

TEST(ConnectionRecordDeathTest, TakingTheSecondHeartbeatGuardWhileHoldingTheFirstStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Connection record;
    EXPECT_DEATH(
        {
            auto reply = record.lockedHeartbeatReply();
            auto transaction = record.lockedHeartbeatTransaction();
        },
        "already held on this thread");
}

// The write-version probe against the simulated chair.
#include "ChairRig.h"
#include "tests/comms/HexBytes.h"
#include "WriteTestSupport.h"

#include "comms/generators/CheckWriteVersionGenerator.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <gtest/gtest.h>

using namespace KivoComms;
using KivoChairSim::ChairFault;

namespace {

const QString NoV2Warning = QStringLiteral(
    "The system does not support writing, probably because the power module supports V2 write and the KSK does not.");

} // namespace

TEST(CheckWriteVersionGenerator, TheProbesReplyDecidesTheWriteVersion)
{
    const struct
    {
        const char* what;
        bool v2Only;
        std::optional<ByteVector> reply; // WriteParamsReply payload in place of the chair's
        bool programming;
        int32_t before;
        int32_t after;
        bool warned;
    } cases[] = {
        {"no such parameter", false, std::nullopt, true, 0, 2, false},
        {"V2 only, key with programming", true, std::nullopt, true, 0, 3, false},
        {"V2 only, key without programming", true, std::nullopt, false, 0, 1, true},
        {"any other code", false, ByteVector{0x01, 0x00}, true, 2, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
        profile.store.writeParamsV2Only = c.v2Only;
        ChairRig rig(ChairRig::Time::Virtual, profile);
        ASSERT_TRUE(rig.connect());
        if (c.reply)
            rig.chair->addFault(ChairFault::replyInstead(WriteParams::Type, WriteParamsReply::Type, *c.reply));
        const auto connection = KivoTest::connectionRecord(c.programming, c.before);
        auto transaction = std::make_shared<KivoTransaction>();
        ASSERT_TRUE(transaction->setGenerator(std::make_unique<CheckWriteVersionGenerator>(connection)));
        ASSERT_TRUE(rig.runToEnd(transaction));
        EXPECT_EQ(transaction->error(), KivoTransaction::NoError);
        EXPECT_EQ(connection->writeVersion.load(), c.after);
        EXPECT_EQ(rig.logs.count(NoV2Warning), c.warned ? 1 : 0) << rig.logs.joined().toStdString();

        // One probe: first and last packet, the scalar 0x017FFFFF = 0.
        const auto requests = rig.chair->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].type, WriteParams::Type);
        EXPECT_EQ(requests[0].payload, hexBytes("00 01 00 00 03 01 01 7F FF FF 00 00 00 00"));
    }
}

TEST(CheckWriteVersionGenerator, NoReplyFailsTheRun)
{
    ChairRig rig;
    ASSERT_TRUE(rig.connect());
    // A general status in place of the write reply leaves no reply to read.
    rig.chair->addFault(ChairFault::generalStatus(WriteParams::Type, 1).times(3));
    const auto connection = KivoTest::connectionRecord(true, 0);
    auto transaction = std::make_shared<KivoTransaction>();
    ASSERT_TRUE(transaction->setGenerator(std::make_unique<CheckWriteVersionGenerator>(connection)));
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_NE(transaction->error(), KivoTransaction::NoError);
    EXPECT_EQ(connection->writeVersion.load(), 0);
}

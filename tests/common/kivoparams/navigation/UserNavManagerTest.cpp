/*
 * Checks how the navigation manager ties the decoded profile table to the blob parameter that
 * stores it. An edit of the table is encoded into the blob at once, unless the last decoding
 * failed; without a blob parameter the edit stays in memory. The tests therefore decode first,
 * edit through the table or the manager and then compare the blob's bytes.
 */
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"

#include <gtest/gtest.h>

namespace {

const Kivo::PId tableId(0x80002A, 1, false);

} // namespace

TEST(UserNavManager, KeepsTheTableBlobInStepButNeverWritesAPartialTable)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::vosk2Set();
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->addParameterById(tableId));
    const std::shared_ptr<Kivo::Parameter> blob = set->findParameter(tableId);
    Kivo::UserNavManager& manager = set->userNavManager();
    Kivo::UserProfileTable& table = manager.userProfileTable();
    EXPECT_EQ(set->userProfileTable(), &table);
    EXPECT_EQ(manager.tableParameter(), blob);

    ASSERT_TRUE(table.fromBytes(QByteArray::fromHex("01 01 01 01 01 00 00 01 00 02")));
    // Flag 0 is bit 0x02 of the function's last byte, so 02 becomes 00.
    table.setFlag(0, 1, false);
    EXPECT_EQ(blob->blobValue(), QByteArray::fromHex("01 01 01 01 01 00 00 01 00 00"));

    // Two profiles announced, one complete: the profile read stays for the
    // views, but no edit writes the truncated table over the chair's blob.
    const QByteArray chairBlob = QByteArray::fromHex("02 01 01 01 01 00 00 01 00 02");
    blob->setBlobValue(chairBlob);
    EXPECT_FALSE(table.fromBytes(chairBlob));
    EXPECT_EQ(table.profiles().size(), 1u);
    table.setFlag(0, 1, false);
    table.setEntryValue(1, 3);
    EXPECT_EQ(blob->blobValue(), chairBlob);

    // A table decoded afresh is written again.
    ASSERT_TRUE(table.fromBytes(QByteArray::fromHex("00")));
    // With no function there is no cue to set, but the call still signals a change, and that
    // signal is what replaces the old chair bytes with 00.
    table.setAudibleCueIdentifierForAll(1);
    EXPECT_EQ(blob->blobValue(), QByteArray::fromHex("00"));
}

TEST(UserNavManager, WithoutTheBlobParameterEditsStayInTheTable)
{
    Kivo::UserNavManager manager(nullptr, {Kivo::UserProfileTable::Profile{1, 0, {}}});
    EXPECT_EQ(manager.tableParameter(), nullptr);
    manager.userProfileTable().setFlag(3, 1, true);
    // One profile: id 1, flags 01 from flag 3, and a function count of 0.
    EXPECT_EQ(manager.userProfileTable().toBytes(), QByteArray::fromHex("01 01 01 00"));
}

TEST(UserNavManager, SetsTheThreeBitFieldOfEveryFunctionAndKeepsTheOtherBits)
{
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::vosk2Set();
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->addParameterById(tableId));
    Kivo::UserNavManager& manager = set->userNavManager();
    // Two profiles, functions with flags 0xFF and 0x00.
    ASSERT_TRUE(manager.userProfileTable().fromBytes(
        QByteArray::fromHex("02 01 00 01 01 00 00 01 00 ff 02 00 01 02 00 01 02 00 00")));

    // The field is bits 2 to 4 of the flags byte: clearing 0x1C turns ff into e3 and leaves 00
    // alone.
    manager.setFunctionField3ForAll(0);
    EXPECT_EQ(set->findParameter(tableId)->blobValue(),
              QByteArray::fromHex("02 01 00 01 01 00 00 01 00 e3 02 00 01 02 00 01 02 00 00"));
    // 0x0D & 7 is 5, and 5 << 2 is 0x14: e3 becomes f7 and 00 becomes 14.
    manager.setFunctionField3ForAll(0x0D); // masked to 5
    EXPECT_EQ(set->findParameter(tableId)->blobValue(),
              QByteArray::fromHex("02 01 00 01 01 00 00 01 00 f7 02 00 01 02 00 01 02 00 14"));
}

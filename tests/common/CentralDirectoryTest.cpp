/*
 * Checks the decoder that turns six-byte entries into sorted lists of blobs, ID objects and value
 * objects, plus a version. The tests write entries as hex text and mostly decode them through one
 * helper, which also checks the success flag. They cover the layout of the entry kinds, the stop
 * at an unknown entry, wrong lengths, the sort order, clearing and the text form.
 */
#include "KivoCommon/CentralDirectory.h"

#include "tests/support/LogCapture.h"

#include <QByteArray>

#include <gtest/gtest.h>

using namespace KivoComms::Blobs;

namespace {

// fromHex skips the spaces, so the entries can be written in readable groups.
std::vector<uint8_t> bytes(const char* hex)
{
    const QByteArray raw = QByteArray::fromHex(hex);
    return std::vector<uint8_t>(raw.begin(), raw.end());
}

CentralDirectory decoded(const char* hex, bool expectOk = true)
{
    // Starts as the opposite of the expected answer, so a decode that leaves the flag unwritten
    // fails the check.
    bool ok = !expectOk;
    CentralDirectory directory = CentralDirectory::decode(bytes(hex), &ok);
    EXPECT_EQ(ok, expectOk) << hex;
    return directory;
}

} // namespace

TEST(CentralDirectory, ReadsEachKindOfEntry)
{
    // The first four bytes are a little-endian number: 2F 00 80 01 gives 0x0180002F, and the 80 is
    // bit 23, which marks a blob.
    const CentralDirectory blob = decoded("2F 00 80 01 00 00");
    EXPECT_EQ(blob.blobs, (std::vector<uint32_t>{0x0180002F}));

    // Byte 0 gives the 5 and byte 1 the 0x17; byte 2 tells the kind, 01 for chair-wide and 02 for
    // per function.
    const CentralDirectory id = decoded("05 17 01 01 AA BB"); // bytes 4-5 are not read
    ASSERT_EQ(id.idObjects.size(), 1u);
    EXPECT_EQ(id.idObjects[0], (IdObject{NapiData{NapiName(0x17), 5}, IdObject::ChairWide}));

    const CentralDirectory perFunction = decoded("05 17 02 01 00 00");
    ASSERT_EQ(perFunction.idObjects.size(), 1u);
    EXPECT_EQ(perFunction.idObjects[0].kind, IdObject::PerFunction);

    const CentralDirectory value = decoded("02 17 03 01 00 00");
    EXPECT_EQ(value.valueObjects, (std::vector<ValueObject>{{0x17, 2}}));

    // In a version entry the minor number comes first, so 09 08 is version 8.9.
    const CentralDirectory version = decoded("03 02 10 01 00 00 09 08 10 01 00 00"); // the last one wins
    EXPECT_EQ(version.versionMajor, 8);
    EXPECT_EQ(version.versionMinor, 9);
    // A version does not count as content: with 8.9 read and no list entries, the directory is
    // still empty.
    EXPECT_TRUE(version.isEmpty());
}

TEST(CentralDirectory, UnrecognisedEntryStopsTheDecodeWithAWarning)
{
    LogCapture log("log.packet");
    // Entries in descending order, so a sort on the way out would show. Bit
    // 23 clear and no known indicator: the entries after it are not read.
    const CentralDirectory directory = decoded("2F 00 80 01 00 00  06 00 80 01 00 00  01 18 03 01 00 00"
                                               "02 17 03 01 00 00  00 00 20 01 00 00  01 00 80 01 00 00",
                                               false);
    // Entries before the unknown one are kept, but the final sort is skipped.
    EXPECT_EQ(directory.blobs, (std::vector<uint32_t>{0x0180002F, 0x01800006})) << "in the order read";
    EXPECT_EQ(directory.valueObjects, (std::vector<ValueObject>{{0x18, 1}, {0x17, 2}})) << "in the order read";
    // 18874368 is 0x01200000, the fifth entry's bytes 00 00 20 01 read as one number.
    EXPECT_EQ(log.messages(QtWarningMsg),
              QStringList{"KivoComms::Blobs::CentralDirectory::decode@266 Failed to recognize a typeIndicator: 18874368"});
}

TEST(CentralDirectory, LengthMustBeAWholeNumberOfEntries)
{
    // Zero bytes are refused too, although zero is a multiple of six; the others are one short and
    // one over.
    for (const char* hex : {"", "2F 00 80 01 00", "2F 00 80 01 00 00 00"}) {
        SCOPED_TRACE(hex);
        const CentralDirectory directory = decoded(hex, false);
        EXPECT_TRUE(directory.isEmpty());
    }
    bool ok = true;
    CentralDirectory::decode(nullptr, 6, &ok);
    EXPECT_FALSE(ok);
}

TEST(CentralDirectory, ListsComeOutSorted)
{
    const CentralDirectory directory = decoded("2F 00 80 01 00 00  06 00 80 01 00 00"
                                               "04 18 02 01 00 00  05 17 02 01 00 00  05 17 01 01 00 00  03 17 01 01 00 00"
                                               "01 18 03 01 00 00  02 17 03 01 00 00  01 17 03 01 00 00");
    EXPECT_EQ(directory.blobs, (std::vector<uint32_t>{0x01800006, 0x0180002F}));
    // Ordered by name, then number, then kind: 0x17 with 5 is listed with kind 1 before kind 2.
    const std::vector<IdObject> ids = {{NapiData{NapiName(0x17), 3}, 1},
                                       {NapiData{NapiName(0x17), 5}, 1},
                                       {NapiData{NapiName(0x17), 5}, 2},
                                       {NapiData{NapiName(0x18), 4}, 2}};
    EXPECT_EQ(directory.idObjects, ids);
    EXPECT_EQ(directory.valueObjects, (std::vector<ValueObject>{{0x17, 1}, {0x17, 2}, {0x18, 1}}));
}

TEST(CentralDirectory, ClearEmptiesListsAndVersion)
{
    CentralDirectory directory = decoded("2F 00 80 01 00 00 03 02 10 01 00 00");
    EXPECT_FALSE(directory.isEmpty());
    directory.clear();
    EXPECT_TRUE(directory.isEmpty());
    // Comparing with a fresh object also catches a version left behind, which isEmpty() would not
    // show.
    EXPECT_EQ(directory, CentralDirectory());
}

TEST(CentralDirectory, TextListsEveryEntryUnderItsHeading)
{
    const CentralDirectory directory = decoded("2F 00 80 01 00 00 05 17 02 01 00 00 05 C8 01 01 00 00"
                                               "02 17 03 01 00 00 03 02 10 01 00 00");
    // Numbers are printed in decimal: 25165871 is 0x0180002F, 23 is 0x17 and 200 is 0xC8. F stands
    // for per function and C for chair-wide.
    EXPECT_EQ(CentralDirectory::toString(&directory), "CentralDirectory:\nBlobs:\n 25165871\nID objs:\n F 23:5\n"
                                                      " C 200:5\nVal objs:\n 23:2\nVersion: 2.3\n");
    CentralDirectory cleared = directory;
    cleared.clear();
    EXPECT_EQ(CentralDirectory::toString(&cleared), "CentralDirectory:\nBlobs:\nID objs:\nVal objs:\nVersion: 0.0\n");
    EXPECT_EQ(CentralDirectory::toString(nullptr), "");
}

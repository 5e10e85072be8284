#include "comms/messages/ByteScanner.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

#include <type_traits>

TEST(ByteScanner, ReadsBigEndianFieldsInOrder)
{
    const KivoComms::ByteVector bytes = hexBytes("01 02 03 04 05 06 07 08 09 FF FF FF FE 2F 00 80 01 AA BB");
    ByteScanner scanner(bytes);
    EXPECT_EQ(scanner.readUInt8(), 0x01);
    EXPECT_EQ(scanner.readUInt16(), 0x0203);
    EXPECT_EQ(scanner.readUInt32(), 0x04050607u);
    EXPECT_EQ(scanner.peekUInt8(1), 0x09);
    scanner.skip(2);
    EXPECT_EQ(scanner.readInt32(), -2);
    EXPECT_EQ(scanner.readUInt32LittleEndian(), 0x0180002Fu);
    EXPECT_EQ(scanner.remaining(), 2u);
    EXPECT_EQ(scanner.readRest(), hexBytes("AA BB"));
    EXPECT_TRUE(scanner.atEnd());
    EXPECT_TRUE(scanner.readRest().empty());
}

TEST(ByteScanner, ReadPastTheEndThrowsAndKeepsTheCursor)
{
    const KivoComms::ByteVector bytes = hexBytes("01 02 03");
    ByteScanner scanner(bytes);
    scanner.skip(1);
    EXPECT_THROW(scanner.readUInt32(), ByteScanner::UnexpectedEOF);
    EXPECT_THROW(scanner.readBytes(3), ByteScanner::UnexpectedEOF);
    EXPECT_THROW(scanner.skip(3), ByteScanner::UnexpectedEOF);
    EXPECT_THROW(scanner.peekUInt8(2), ByteScanner::UnexpectedEOF);
    EXPECT_THROW(scanner.readBytes(std::size_t(-1)), ByteScanner::UnexpectedEOF);
    EXPECT_EQ(scanner.position(), 1u);
    EXPECT_EQ(scanner.readUInt16(), 0x0203);
    EXPECT_THROW(scanner.readUInt8(), ByteScanner::UnexpectedEOF);
}

TEST(ByteScanner, SubScannerIsBoundedByItsOwnRange)
{
    const KivoComms::ByteVector bytes = hexBytes("02 AA BB CC");
    ByteScanner scanner(bytes);
    ByteScanner entry = scanner.readScanner(scanner.readUInt8());
    EXPECT_EQ(entry.readUInt16(), 0xAABB);
    EXPECT_THROW(entry.readUInt8(), ByteScanner::UnexpectedEOF);
    EXPECT_EQ(scanner.readUInt8(), 0xCC);
}

TEST(ByteScanner, EmptyBufferAndExceptionType)
{
    ByteScanner empty(nullptr, 10);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_TRUE(empty.atEnd());
    EXPECT_TRUE(empty.readBytes(0).empty());
    EXPECT_THROW(empty.readUInt8(), ByteScanner::UnexpectedEOF);
    static_assert(std::is_base_of_v<std::exception, ByteScanner::UnexpectedEOF>);
    static_assert(std::is_default_constructible_v<ByteScanner::UnexpectedEOF>);
    static_assert(std::is_copy_constructible_v<ByteScanner::UnexpectedEOF>);
}

// The socket's growable front-read byte buffer.
#include "bluetooth/socket/LinearBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using KivoBluetooth::LinearBuffer;

namespace {
// Asks for up to size bytes and cuts the result to the number that read() returned, so a short
// read shows as a shorter string.
std::string take(LinearBuffer& buffer, std::size_t size)
{
    std::string out(size, '\0');
    out.resize(buffer.read(out.data(), size));
    return out;
}
} // namespace

TEST(LinearBuffer, ReadsInOrderAcrossAppendsAndPartialReads)
{
    LinearBuffer buffer;
    buffer.append("hello ", 6);
    EXPECT_EQ(take(buffer, 3), "hel");
    buffer.append("world", 5);
    // Three bytes left over from "hello " plus the five new ones.
    EXPECT_EQ(buffer.size(), 8u);
    EXPECT_EQ(take(buffer, 100), "lo world");
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(take(buffer, 4), "");
}

TEST(LinearBuffer, StartsAt16KiBDoublesWhenNeededAndNeverShrinks)
{
    LinearBuffer buffer;
    // No memory is taken before the first append.
    EXPECT_EQ(buffer.capacity(), 0u);
    buffer.append("x", 1);
    EXPECT_EQ(buffer.capacity(), 16384u);
    const std::vector<char> big(40000, 'b');
    buffer.append(big.data(), big.size()); // 40001 needed: 16384 -> 32768 -> 65536
    EXPECT_EQ(buffer.capacity(), 65536u);
    std::vector<char> sink(40001);
    EXPECT_EQ(buffer.read(sink.data(), sink.size()), 40001u);
    buffer.clear();
    buffer.append("y", 1);
    // Neither reading everything nor clear() gives the memory back, so the next append reuses it.
    EXPECT_EQ(buffer.capacity(), 65536u);
}

TEST(LinearBuffer, UnreadBytesMoveToTheFrontInsteadOfGrowing)
{
    LinearBuffer buffer;
    const std::string chunk(10000, 'a');
    // 16 KiB of room: after reading most of it, appending more must reuse it.
    buffer.append(chunk.data(), chunk.size());
    EXPECT_EQ(take(buffer, 9000).size(), 9000u);
    const std::string next = std::string(10000, 'c');
    // The write position stands at 10000, and 10000 more would end at 20000, past the 16384 bytes.
    // Only 1000 bytes are unread, so once they move to the front the 11000 in use fit without
    // growth.
    buffer.append(next.data(), next.size());
    EXPECT_EQ(buffer.capacity(), 16384u);
    EXPECT_EQ(take(buffer, 1000), std::string(1000, 'a'));
    EXPECT_EQ(take(buffer, 20000), next);
}

TEST(LinearBuffer, FindsALineFeedOnlyAmongUnreadBytes)
{
    LinearBuffer buffer;
    buffer.append("a\nb", 3);
    EXPECT_TRUE(buffer.contains('\n'));
    // Takes "a" and the line feed, so only "b" is unread. A byte that was already read must not
    // count, even if it is still in memory.
    take(buffer, 2);
    EXPECT_FALSE(buffer.contains('\n'));
}

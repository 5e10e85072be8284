#include "KivoCommon/files/PageCodec.h"
#include "KivoCommon/files/PageKeystreamLanes.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

// Forces the portable path for one scope.
class Fallback
{
public:
    explicit Fallback(bool on) { PageKeystreamLanes::forceFallback(on); }
    ~Fallback() { PageKeystreamLanes::forceFallback(false); }
};

class NarrowLanes
{
public:
    explicit NarrowLanes(bool on) { PageKeystreamLanes::forceNarrowLanes(on); }
    ~NarrowLanes() { PageKeystreamLanes::forceNarrowLanes(false); }
};

QByteArray randomKeyString(std::mt19937& random, bool aes256)
{
    QByteArray key(aes256 ? "aes256:" : "aes128:");
    for (int i = 0; i < (aes256 ? 32 : 16); ++i)
        key.append(char(random() & 0xFF));
    return key;
}

std::vector<uint8_t> randomBytes(std::mt19937& random, size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes)
        b = uint8_t(random() & 0xFF);
    return bytes;
}

// Runs of random pages until 10,000 are compared.
void agreeOnRandomPages(std::mt19937& random)
{
    const uint32_t pageSizes[] = {512, 1024, 2048, 4096, 4096, 8192, 65536};
    int pages = 0;
    for (int run = 0; pages < 10000; ++run) {
        const bool aes256 = (run / 256) % 2 == 1; // every reserved-byte count under both
        const int reserved = run % 256;
        uint32_t pageSize = pageSizes[random() % 7];
        if (pageSize == 65536 && run % 5 != 0)
            pageSize = 4096; // a few large pages, not a slow test
        const int count = 1 + int(random() % 16);
        const uint32_t firstPage = random() % 3 == 0 ? 1 : 1 + random() % 100000;
        SCOPED_TRACE(testing::Message() << "run " << run << " aes256 " << aes256 << " R " << reserved << " P "
                                        << pageSize << " pages " << firstPage << "+" << count);

        const QByteArray key = randomKeyString(random, aes256);
        PageCodec codec;
        codec.setKey(key.constData(), key.size());
        codec.setGeometry(pageSize, reserved);
        const std::vector<uint8_t> plain = randomBytes(random, size_t(count) * pageSize);

        std::vector<uint8_t> reference(plain.size());
        std::vector<uint8_t> laned(plain.size());
        for (int i = 0; i < count; ++i) {
            const size_t at = size_t(i) * pageSize;
            const uint8_t* nonce = plain.data() + at + codec.usableSize();
            {
                Fallback portable(true);
                codec.encodeWithNonce(codec.writeKey(), plain.data() + at, firstPage + uint32_t(i), nonce,
                                      reference.data() + at);
            }
            codec.encodeWithNonce(codec.writeKey(), plain.data() + at, firstPage + uint32_t(i), nonce,
                                  laned.data() + at);
        }
        ASSERT_EQ(laned, reference);
        ASSERT_NE(reference, plain);

        // Runs laid out back to back, and as the read-ahead lays out sixteen.
        const size_t stagger = run % 3 == 0 ? 0 : PageKeystreamLanes::setStagger;
        std::vector<uint8_t> buffer(reference.size() + stagger);
        std::vector<uint8_t*> pagesOfRun;
        for (int i = 0; i < count; ++i)
            pagesOfRun.push_back(buffer.data() + size_t(i) * pageSize + (i >= 8 ? stagger : 0));
        auto decodeRun = [&] {
            for (int i = 0; i < count; ++i)
                std::memcpy(pagesOfRun[size_t(i)], reference.data() + size_t(i) * pageSize, pageSize);
            if (!codec.decodePages(pagesOfRun.data(), firstPage, count))
                return std::vector<uint8_t>();
            std::vector<uint8_t> decoded;
            for (uint8_t* page : pagesOfRun)
                decoded.insert(decoded.end(), page, page + pageSize);
            return decoded;
        };
        ASSERT_EQ(decodeRun(), plain);
        {
            Fallback portable(true);
            ASSERT_EQ(decodeRun(), plain);
        }
        pages += count;
    }
}

} // namespace

// The lanes against the Crypto++ path: random keys, pages, page numbers and
// nonces, AES-128 and AES-256, every reserved-byte count, runs of 1 to 16
// pages, both ways (encoding a page and decoding a run read ahead), for both
// lane widths.
TEST(PageKeystreamLanes, AgreeWithThePortablePathOnTenThousandRandomPages)
{
    if (!PageKeystreamLanes::active())
        GTEST_SKIP() << "no AES instructions on this processor";
    std::mt19937 random(20261227);
    // Two pages per register where the processor has VAES, one otherwise.
    for (const bool narrow : {false, true}) {
        SCOPED_TRACE(narrow ? "one page per register" : "widest lanes");
        NarrowLanes width(narrow);
        agreeOnRandomPages(random);
    }
}

// What the lanes refuse, the caller does the portable way.
TEST(PageKeystreamLanes, DeclineRc4NoKeyAndTheForcedFallback)
{
    uint8_t iv[16] = {};
    uint8_t page[64] = {};
    const PageKeystreamLanes::Page lane{iv, page, page};
    CodecKey rc4;
    rc4.set("rc4:secret", 10);
    EXPECT_FALSE(PageKeystreamLanes::apply(rc4, &lane, 1, sizeof page));
    EXPECT_FALSE(PageKeystreamLanes::apply(CodecKey(), &lane, 1, sizeof page));
    CodecKey aes;
    aes.set("aes256:0123456789abcdef0123456789abcdef", 39);
    {
        Fallback portable(true);
        EXPECT_FALSE(PageKeystreamLanes::active());
        EXPECT_FALSE(PageKeystreamLanes::apply(aes, &lane, 1, sizeof page));
    }
    for (uint8_t b : page)
        EXPECT_EQ(b, 0);
}

// Pages written in sequence take keystreams made ahead; each still encodes as
// the portable path does with the nonce it carries, and no nonce repeats,
// also where the sequence breaks, restarts or changes key.
TEST(PageKeystreamLanes, PagesWrittenInSequenceEncodeAsThePortablePathWithFreshNonces)
{
    std::mt19937 random(68);
    const uint32_t pageSize = 4096;
    const std::vector<uint32_t> order = [] {
        std::vector<uint32_t> pages;
        for (uint32_t n = 1; n <= 40; ++n)
            pages.push_back(n);
        for (uint32_t n : {7u, 8u, 3u, 4u, 5u, 6u, 100u, 101u, 50u})
            pages.push_back(n);
        for (uint32_t n = 200; n < 260; ++n)
            pages.push_back(n);
        return pages;
    }();
    for (const bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "journal images" : "file pages");
        const QByteArray key = randomKeyString(random, true);
        PageCodec codec;
        codec.setKey(key.constData(), key.size());
        codec.setGeometry(pageSize, 12);
        PageCodec reference;
        reference.setKey(key.constData(), key.size());
        reference.setGeometry(pageSize, 12);
        std::set<std::vector<uint8_t>> nonces;
        for (size_t i = 0; i < order.size(); ++i) {
            const uint32_t number = order[i];
            SCOPED_TRACE(number);
            const std::vector<uint8_t> plain = randomBytes(random, pageSize);
            const uint8_t* encoded =
                journal ? codec.encodeForJournal(plain.data(), number) : codec.encodeForFile(plain.data(), number);
            ASSERT_TRUE(encoded);
            const std::vector<uint8_t> stored(encoded, encoded + pageSize);
            const std::vector<uint8_t> nonce(stored.end() - 12, stored.end());
            EXPECT_TRUE(nonces.insert(nonce).second);
            std::vector<uint8_t> expected(pageSize);
            {
                Fallback portable(true);
                reference.encodeWithNonce(reference.writeKey(), plain.data(), number, nonce.data(), expected.data());
            }
            ASSERT_EQ(stored, expected);
            if (i == 60) {
                // A new key in the middle of a run: what was made ahead is not used.
                const QByteArray other = randomKeyString(random, true);
                codec.setKey(other.constData(), other.size());
                reference.setKey(other.constData(), other.size());
            }
        }
    }
}

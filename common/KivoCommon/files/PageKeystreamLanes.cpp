/*
 * Encrypts or decrypts several database pages at once with the processor's AES instructions. In
 * output feedback each keystream block is the encryption of the one before, so a single page
 * cannot be split up; the speed comes from running separate pages side by side. apply expands the
 * key once, then hands the pages to narrow, with one page per 128-bit register, or to wide, with
 * two per 256-bit register. Both split the pages into groups whose size is fixed at compile time.
 * A false result means that nothing was written and the caller must use another path.
 */
#include "KivoCommon/files/PageKeystreamLanes.h"

#include <cryptopp/misc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define KIVO_LANES 1
// Only these functions use the instructions; the rest of the program stays
// baseline x86-64.
#define KIVO_AES_TARGET __attribute__((target("aes,sse4.1")))
#define KIVO_VAES_TARGET __attribute__((target("aes,sse4.1,avx2,vaes")))
#endif
// The lane and round loops are unrolled in full so that every lane's state
// stays in a register.

namespace {

// Relaxed access is enough for both switches: they guard no other data, and each path gives the
// same bytes, so a late change affects only speed.
std::atomic<bool> g_forceFallback{false};
std::atomic<bool> g_forceNarrow{false};

#ifdef KIVO_LANES

using Page = PageKeystreamLanes::Page;

bool cpuHasAes()
{
    static const bool has = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    return has;
}

// CPUID leaf 7, ECX bit 9; asked directly because older compilers (clang 14)
// do not know "vaes" as a __builtin_cpu_supports feature.
bool cpuReportsVaes()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ecx & (1u << 9)) != 0;
}

bool cpuHasVaes()
{
    // The avx2 test is needed beside the CPUID bit, since the wide code also uses plain AVX2
    // instructions to load, split and store its registers.
    static const bool has = cpuHasAes() && __builtin_cpu_supports("avx2") && cpuReportsVaes();
    return has;
}

// --- key expansion (FIPS-197 schedule with the key-generation assist)

KIVO_AES_TARGET inline __m128i expandStep(__m128i key, __m128i assist)
{
    // Words a, b, c, d become a, a^b, b^c, c^d here, and the next shift completes them to a, a^b,
    // a^b^c, a^b^c^d. This replaces the schedule's word-by-word chain.
    key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
    key = _mm_xor_si128(key, _mm_slli_si128(key, 8)); // now a prefix XOR of the four words
    return _mm_xor_si128(key, assist);
}

// The constant is a template argument because the assist instruction takes it as an immediate.
// Shuffle 0xff spreads the rotated and substituted last word over all four positions.
template <int Rcon>
KIVO_AES_TARGET inline __m128i nextWords(__m128i previous, __m128i last)
{
    return expandStep(previous, _mm_shuffle_epi32(_mm_aeskeygenassist_si128(last, Rcon), 0xff));
}

// The second half of an AES-256 pair: SubWord without rotation or constant.
KIVO_AES_TARGET inline __m128i nextWords256(__m128i previous, __m128i last)
{
    return expandStep(previous, _mm_shuffle_epi32(_mm_aeskeygenassist_si128(last, 0), 0xaa));
}

// Gives 11 round keys, one for the initial XOR and one for each of the 10 rounds. Each depends on
// the one before, so the order is fixed.
KIVO_AES_TARGET void expand128(const uint8_t* key, __m128i* rk)
{
    rk[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
    rk[1] = nextWords<0x01>(rk[0], rk[0]);
    rk[2] = nextWords<0x02>(rk[1], rk[1]);
    rk[3] = nextWords<0x04>(rk[2], rk[2]);
    rk[4] = nextWords<0x08>(rk[3], rk[3]);
    rk[5] = nextWords<0x10>(rk[4], rk[4]);
    rk[6] = nextWords<0x20>(rk[5], rk[5]);
    rk[7] = nextWords<0x40>(rk[6], rk[6]);
    rk[8] = nextWords<0x80>(rk[7], rk[7]);
    rk[9] = nextWords<0x1b>(rk[8], rk[8]);
    rk[10] = nextWords<0x36>(rk[9], rk[9]);
}

// Gives 15 round keys. Each is built from the key two places back and the key just before it, and
// the two step kinds alternate; the last step makes only the first half of a pair because 14
// rounds need no more.
KIVO_AES_TARGET void expand256(const uint8_t* key, __m128i* rk)
{
    rk[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
    rk[1] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 16));
    rk[2] = nextWords<0x01>(rk[0], rk[1]);
    rk[3] = nextWords256(rk[1], rk[2]);
    rk[4] = nextWords<0x02>(rk[2], rk[3]);
    rk[5] = nextWords256(rk[3], rk[4]);
    rk[6] = nextWords<0x04>(rk[4], rk[5]);
    rk[7] = nextWords256(rk[5], rk[6]);
    rk[8] = nextWords<0x08>(rk[6], rk[7]);
    rk[9] = nextWords256(rk[7], rk[8]);
    rk[10] = nextWords<0x10>(rk[8], rk[9]);
    rk[11] = nextWords256(rk[9], rk[10]);
    rk[12] = nextWords<0x20>(rk[10], rk[11]);
    rk[13] = nextWords256(rk[11], rk[12]);
    rk[14] = nextWords<0x40>(rk[12], rk[13]);
}

// --- one page per 128-bit lane

template <int N, int Rounds>
KIVO_AES_TARGET inline void encryptLanes(const __m128i* rk, __m128i* s)
{
    #pragma GCC unroll 16
    // s is both input and output: it enters as the previous keystream block, or the IV at first,
    // and leaves as the next one. Callers must not change it between blocks.
    for (int l = 0; l < N; ++l)
        s[l] = _mm_xor_si128(s[l], rk[0]);
    #pragma GCC unroll 16
    for (int r = 1; r < Rounds; ++r) {
        #pragma GCC unroll 16
        for (int l = 0; l < N; ++l)
            s[l] = _mm_aesenc_si128(s[l], rk[r]);
    }
    #pragma GCC unroll 16
    for (int l = 0; l < N; ++l)
        s[l] = _mm_aesenclast_si128(s[l], rk[Rounds]);
}

KIVO_AES_TARGET inline void xorBlock(const Page& page, size_t at, __m128i keystream)
{
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(page.source + at));
    // The source block is loaded before the store, so decoding in place works.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(page.destination + at), _mm_xor_si128(in, keystream));
}

void xorTail(const Page& page, size_t at, const uint8_t* keystream, uint32_t rest)
{
    // Touches exactly rest bytes. A full 16-byte store would run past the usable size into the
    // nonce in the page's tail.
    for (uint32_t i = 0; i < rest; ++i)
        page.destination[at + i] = uint8_t(page.source[at + i] ^ keystream[i]);
}

template <int N, int Rounds>
KIVO_AES_TARGET void runLanes(const __m128i* rk, const Page* pages, uint32_t length)
{
    __m128i s[N];
    #pragma GCC unroll 16
    for (int l = 0; l < N; ++l)
        s[l] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pages[l].iv));
    // With 4084 usable bytes there are 255 full blocks, 4080 bytes, and a rest of 4 that takes one
    // more encryption of which 4 bytes are used.
    const uint32_t blocks = length / 16;
    for (uint32_t b = 0; b < blocks; ++b) {
        encryptLanes<N, Rounds>(rk, s);
        #pragma GCC unroll 16
        for (int l = 0; l < N; ++l)
            xorBlock(pages[l], size_t(b) * 16, s[l]);
    }
    if (const uint32_t rest = length % 16) {
        encryptLanes<N, Rounds>(rk, s);
        alignas(16) uint8_t block[16];
        #pragma GCC unroll 16
        for (int l = 0; l < N; ++l) {
            _mm_store_si128(reinterpret_cast<__m128i*>(block), s[l]);
            xorTail(pages[l], size_t(blocks) * 16, block, rest);
        }
        CryptoPP::SecureWipeBuffer(block, sizeof block);
    }
}

template <int Rounds>
KIVO_AES_TARGET void narrow(const __m128i* rk, const Page* pages, int count, uint32_t length)
{
    // The lane count must be known at compile time for the loops to unroll, hence one case for
    // each remainder. Thirteen pages run as 8 and then 5.
    for (; count >= 8; pages += 8, count -= 8)
        runLanes<8, Rounds>(rk, pages, length);
    switch (count) {
    case 7: runLanes<7, Rounds>(rk, pages, length); break;
    case 6: runLanes<6, Rounds>(rk, pages, length); break;
    case 5: runLanes<5, Rounds>(rk, pages, length); break;
    case 4: runLanes<4, Rounds>(rk, pages, length); break;
    case 3: runLanes<3, Rounds>(rk, pages, length); break;
    case 2: runLanes<2, Rounds>(rk, pages, length); break;
    case 1: runLanes<1, Rounds>(rk, pages, length); break;
    default: break;
    }
}

// --- two pages per 256-bit lane (VAES)

template <int N, int Rounds>
KIVO_VAES_TARGET void runWideLanes(const __m256i* rk, const Page* pages, uint32_t length)
{
    __m256i s[N];
    #pragma GCC unroll 16
    // Register l carries page 2l in its low half and page 2l + 1 in its high half; the intrinsic
    // takes the high half first. The stores below rely on this order.
    for (int l = 0; l < N; ++l) {
        s[l] = _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pages[2 * l + 1].iv)),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(pages[2 * l].iv)));
    }
    const uint32_t blocks = length / 16;
    // One turn more than there are full blocks, so the same round code serves the tail. With 4084
    // bytes, turn 255 has a rest of 4; with 4096 bytes, turn 256 has a rest of 0 and stops before
    // encrypting.
    for (uint32_t b = 0; b <= blocks; ++b) {
        const uint32_t rest = b < blocks ? 16 : length % 16;
        if (rest == 0)
            break;
        #pragma GCC unroll 16
        for (int l = 0; l < N; ++l)
            s[l] = _mm256_xor_si256(s[l], rk[0]);
        #pragma GCC unroll 16
        for (int r = 1; r < Rounds; ++r) {
            #pragma GCC unroll 16
            for (int l = 0; l < N; ++l)
                s[l] = _mm256_aesenc_epi128(s[l], rk[r]);
        }
        #pragma GCC unroll 16
        for (int l = 0; l < N; ++l)
            s[l] = _mm256_aesenclast_epi128(s[l], rk[Rounds]);
        const size_t at = size_t(b) * 16;
        if (rest == 16) {
            #pragma GCC unroll 16
            for (int l = 0; l < N; ++l) {
                xorBlock(pages[2 * l], at, _mm256_castsi256_si128(s[l]));
                xorBlock(pages[2 * l + 1], at, _mm256_extracti128_si256(s[l], 1));
            }
        } else {
            alignas(32) uint8_t block[32];
            #pragma GCC unroll 16
            for (int l = 0; l < N; ++l) {
                // The low page's keystream lands in bytes 0..15 and the high page's in 16..31, so
                // each tail reads its own half.
                _mm256_store_si256(reinterpret_cast<__m256i*>(block), s[l]);
                xorTail(pages[2 * l], at, block, rest);
                xorTail(pages[2 * l + 1], at, block + 16, rest);
            }
            CryptoPP::SecureWipeBuffer(block, sizeof block);
        }
    }
}

// Whether sixteen pages' streams spread over the level-1 cache sets: pages
// one page size apart share a set, and more than eight streams in a set
// would evict each other at every block.
bool spreadOverSets(const Page* pages)
{
    // The set index is address bits 6 to 11, which repeat every 4096 bytes. Sixteen adjacent
    // 4096-byte pages decoded in place all fall into one set, and the ninth makes this false;
    // 1024-byte pages spread over four sets with four streams each and pass.
    int perSet[64] = {};
    auto add = [&perSet](const uint8_t* stream) {
        return ++perSet[(reinterpret_cast<uintptr_t>(stream) >> 6) & 63] <= 8;
    };
    for (int i = 0; i < 16; ++i) {
        // A page decoded in place counts as one stream, because source and destination share the
        // same lines.
        if (!add(pages[i].source) || (pages[i].destination != pages[i].source && !add(pages[i].destination)))
            return false;
    }
    return true;
}

template <int Rounds>
KIVO_VAES_TARGET void wide(const __m128i* narrowKeys, const Page* pages, int count, uint32_t length)
{
    __m256i rk[Rounds + 1];
    #pragma GCC unroll 16
    // Each round key is copied into both halves of a wide register, since the two pages in it use
    // the same key.
    for (int r = 0; r <= Rounds; ++r)
        rk[r] = _mm256_broadcastsi128_si256(narrowKeys[r]);
    for (; count >= 16; pages += 16, count -= 16) {
        if (spreadOverSets(pages)) {
            runWideLanes<8, Rounds>(rk, pages, length);
        } else {
            // The same sixteen pages in two groups of eight, which keeps fewer streams open at a
            // time; the result does not depend on the split.
            runWideLanes<4, Rounds>(rk, pages, length);
            runWideLanes<4, Rounds>(rk, pages + 8, length);
        }
    }
    for (; count >= 8; pages += 8, count -= 8)
        runWideLanes<4, Rounds>(rk, pages, length);
    // At most 7 pages are left. With 5, two wide registers take four of them and the narrow code
    // takes the last.
    switch (count / 2) {
    case 3: runWideLanes<3, Rounds>(rk, pages, length); break;
    case 2: runWideLanes<2, Rounds>(rk, pages, length); break;
    case 1: runWideLanes<1, Rounds>(rk, pages, length); break;
    default: break;
    }
    CryptoPP::SecureWipeBuffer(reinterpret_cast<uint8_t*>(rk), sizeof rk);
    // Uses the caller's narrow keys, which apply wipes only after this returns; the wide copies
    // are already gone.
    if (count % 2)
        narrow<Rounds>(narrowKeys, pages + (count - 1), 1, length);
}

#endif // KIVO_LANES

} // namespace

bool PageKeystreamLanes::active()
{
#ifdef KIVO_LANES
    // Read anew at every call, so a forced fallback takes effect from the next call on.
    return cpuHasAes() && !g_forceFallback.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

void PageKeystreamLanes::forceFallback(bool on)
{
    g_forceFallback.store(on, std::memory_order_relaxed);
}

void PageKeystreamLanes::forceNarrowLanes(bool on)
{
    g_forceNarrow.store(on, std::memory_order_relaxed);
}

void PageKeystreamLanes::aesIv(uint32_t pageNumber, const uint8_t* nonce, int reserved, uint8_t* iv)
{
    // The zero fill pads a short nonce: with R = 4 it takes bytes 4..7, and 8..15 stay zero.
    // Beyond 12 reserved bytes only the first 12 are used.
    std::memset(iv, 0, CodecKey::aesIvLength);
    iv[0] = uint8_t(pageNumber);
    iv[1] = uint8_t(pageNumber >> 8);
    iv[2] = uint8_t(pageNumber >> 16);
    iv[3] = uint8_t(pageNumber >> 24);
    std::memcpy(iv + 4, nonce, size_t(std::min(reserved, 12)));
}

bool PageKeystreamLanes::apply(const CodecKey& key, const Page* pages, int count, uint32_t length)
{
#ifdef KIVO_LANES
    if (!active() || !key.hasKey() || key.cipher() == CodecKey::Cipher::Rc4)
        return false;
    // Nothing to do counts as done, so the caller does not start its fallback.
    if (count <= 0 || length == 0)
        return true;
    // Room for the 15 round keys of AES-256; AES-128 fills the first 11.
    __m128i rk[15];
    const bool aes256 = key.cipher() == CodecKey::Cipher::Aes256;
    if (aes256)
        expand256(key.keyBytes(), rk);
    else
        expand128(key.keyBytes(), rk);
    // A single page cannot fill a wide register, so it goes to the narrow code. The template
    // argument in the calls below is the number of rounds, 14 or 10, and must match the expansion
    // chosen above.
    const bool useWide = count >= 2 && cpuHasVaes() && !g_forceNarrow.load(std::memory_order_relaxed);
    if (useWide && aes256)
        wide<14>(rk, pages, count, length);
    else if (useWide)
        wide<10>(rk, pages, count, length);
    else if (aes256)
        narrow<14>(rk, pages, count, length);
    else
        narrow<10>(rk, pages, count, length);
    CryptoPP::SecureWipeBuffer(reinterpret_cast<uint8_t*>(rk), sizeof rk);
    return true;
#else
    (void)key;
    (void)pages;
    (void)count;
    (void)length;
    return false;
#endif
}

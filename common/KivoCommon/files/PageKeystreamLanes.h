#pragma once

#include "KivoCommon/files/CodecKey.h"

#include <cstddef>
#include <cstdint>

// The AES page transform of several pages at once. One page's keystream is an
// output-feedback chain and so serial, but pages are independent: their
// chains run side by side in interleaved lanes (AES-NI, two pages per
// register with VAES), each block XORed into its page as it comes out, so
// the keystream never passes through memory.
//
// Compiled for the instructions through target attributes and chosen at run
// time; without them (or with forceFallback) apply() declines and the caller
// takes the portable path (CodecKey::keystream), which is also the reference.
//
// The expanded key schedule lives on the stack for one call and is wiped.
// Stateless apart from the process-wide fallback switch; reentrant.
class PageKeystreamLanes
{
public:
    struct Page
    {
        const uint8_t* iv;    // the 16-byte IV block
        const uint8_t* source;
        uint8_t* destination; // source XOR keystream; may be source itself
    };

    // Whether apply() runs: the processor has AES-NI and no fallback is forced.
    static bool active();
    // Tests: the portable path for every page from now on (false: back).
    static void forceFallback(bool on);
    // Tests: one page per 128-bit register even where VAES would take two.
    static void forceNarrowLanes(bool on);

    // The IV block of page pageNumber: the number (uint32 little-endian),
    // then the first 12 nonce bytes, zero-padded when reserved < 12.
    static void aesIv(uint32_t pageNumber, const uint8_t* nonce, int reserved, uint8_t* iv);

    // Sixteen pages run side by side only when their streams spread over
    // the cache sets; pages one page size apart do not, so callers with
    // sixteen offset the second eight by this much.
    static constexpr size_t setStagger = 256;

    // destination = source XOR keystream for length bytes of each page.
    // False, with nothing written, when not active or the key is not AES.
    static bool apply(const CodecKey& key, const Page* pages, int count, uint32_t length);
};

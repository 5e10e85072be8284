#pragma once

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

#include <cstdint>

// Keeps SQLite's temporary files (statement journals, temporary tables and
// indices, VACUUM's copy) out of the clear: every byte is XORed with AES-256
// in counter mode at its own file offset, under a random key made when the
// file is opened and forgotten when it closes. The files never outlive their
// connection, so nothing needs to read them back later.
//
// Not thread-safe: one temporary file belongs to one connection.
class TempFileCipher
{
public:
    TempFileCipher();
    TempFileCipher(const TempFileCipher&) = delete;
    TempFileCipher& operator=(const TempFileCipher&) = delete;

    // XORs length bytes that sit at the given file offset, in place.
    void apply(uint8_t* data, int64_t length, int64_t offset);

private:
    CryptoPP::CTR_Mode<CryptoPP::AES>::Encryption m_stream;
};

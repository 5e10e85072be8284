#include "KivoCommon/files/TempFileCipher.h"

#include <cryptopp/secblock.h>
#include <sqlite3.h>

TempFileCipher::TempFileCipher()
{
    CryptoPP::SecByteBlock key(32);
    CryptoPP::SecByteBlock iv(16);
    sqlite3_randomness(int(key.size()), key.data());
    sqlite3_randomness(8, iv.data()); // the low half counts blocks
    m_stream.SetKeyWithIV(key, key.size(), iv, iv.size());
}

void TempFileCipher::apply(uint8_t* data, int64_t length, int64_t offset)
{
    if (length <= 0)
        return;
    m_stream.Seek(CryptoPP::lword(offset));
    m_stream.ProcessData(data, data, size_t(length));
}

// Fuzzes reading an application log file: the header check and the
// decryption must agree, a file is either read whole or refused with
// nothing, and nothing may crash or read out of bounds.
// Input: a log file's bytes, read with the key of the seeds (KivoFuzz::logKeyText).
#include "tests/fuzz/support/FuzzEnvironment.h"

#include "KivoCommon/logging/LogCipher.h"
#include "KivoCommon/logging/LogFileFormat.h"

#include <cstdint>
#include <cstdlib>

using namespace Kivo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QByteArray key = LogCipher::deriveKey(KivoFuzz::logKeyText());
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));

    QByteArray nonce;
    const LogFileFormat::Status header = LogFileFormat::decodeHeader(file, key, &nonce);
    QByteArray plainText;
    const LogFileFormat::Status whole = LogFileFormat::decrypt(file, key, &plainText);
    if (header != whole || LogFileFormat::statusText(whole).isEmpty())
        std::abort();
    if (whole == LogFileFormat::Status::Ok) {
        if (nonce.size() != LogCipher::kNonceSize || plainText.size() != file.size() - LogFileFormat::kHeaderSize)
            std::abort();
        // Encrypting is the same operation: the plain text gives the file back.
        LogCipher cipher(key, nonce);
        if (LogFileFormat::encodeHeader(key, nonce) + cipher.processed(plainText) != file)
            std::abort();
    } else if (!plainText.isEmpty()) {
        std::abort();
    }
    return 0;
}

// Fuzzes inflating a stored firmware image: damaged, cut and oversized
// streams must be told apart without crashing, reading out of bounds or
// growing past the limit, and decompress() must agree with inflate().
// Input: the stored stream (zlib) as a bundle or firmware image file holds it.
#include "tests/fuzz/support/FuzzEnvironment.h"

#include "KivoCommon/files/ImageCompression.h"

#include <cstdint>
#include <cstdlib>

using Kivo::ImageCompression;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KivoFuzz::prepareProcess(); // decompress() logs what it refuses
    const QByteArray stream = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));

    // Small, so that the fuzzer spends its time on the format, not on zlib bombs.
    constexpr int limit = 1 << 20;
    const ImageCompression::Result result = ImageCompression::inflate(stream, limit);
    switch (result.status) {
    case ImageCompression::Status::Ok:
        if (result.bytes.size() > limit || !result.error.isEmpty())
            std::abort();
        // What compress() writes inflates to the same image.
        if (ImageCompression::decompress(stream) != result.bytes
            || ImageCompression::inflate(ImageCompression::compress(result.bytes), limit).bytes != result.bytes)
            std::abort();
        break;
    case ImageCompression::Status::Damaged:
        if (!result.bytes.isEmpty() || result.error.isEmpty() || !ImageCompression::decompress(stream).isEmpty())
            std::abort();
        break;
    case ImageCompression::Status::TooLarge:
        if (!result.bytes.isEmpty() || result.error.isEmpty())
            std::abort();
        break;
    }
    return 0;
}

/*
 * Converts the user navigation table between bytes and structs. The layout is a profile count,
 * then for each profile a 3-byte header with the function count last, followed by its 6-byte
 * function records. decode() checks lengths before it reads and accepts no bytes left over, so
 * encode() writes a decoded table back to the same bytes.
 */
#include "sqlext/UserNavigationCodec.h"

namespace KivoSql {

namespace {
constexpr size_t kProfileHeaderBytes = 3;
constexpr size_t kFunctionRecordBytes = 6;
} // namespace

CodecResult<UserNavigationTable> UserNavigationCodec::decode(ByteSpan bytes)
{
    using Result = CodecResult<UserNavigationTable>;
    UserNavigationTable table;
    ByteReader reader(bytes);
    uint8_t profileCount = 0;
    // A single zero byte is a valid table without profiles; no bytes at all is an error.
    if (!reader.readU8(profileCount))
        return Result::failure(table, QStringLiteral("user navigation table is empty"));

    for (unsigned p = 0; p < profileCount; ++p) {
        // Kept so that both errors below name the place where the profile begins.
        const size_t start = reader.offset();
        // After this check the three reads cannot run short, so their results are not tested.
        if (reader.remaining() < kProfileHeaderBytes)
            return Result::failure(table, QStringLiteral("profile %1 at offset %2: header needs 3 bytes, %3 remain")
                                              .arg(p)
                                              .arg(start)
                                              .arg(reader.remaining()));
        UserNavigationProfile profile;
        uint8_t functionCount = 0;
        reader.readU8(profile.id);
        reader.readU8(profile.flags);
        reader.readU8(functionCount);
        // Checked before the resize and for all records at once: 2 functions need 12 bytes, so a
        // table with one such profile takes 1 + 3 + 12 = 16. A count of 0 passes and gives an
        // empty list.
        if (reader.remaining() < kFunctionRecordBytes * functionCount)
            return Result::failure(table, QStringLiteral("profile %1 at offset %2 announces %3 functions, %4 bytes remain")
                                              .arg(p)
                                              .arg(start)
                                              .arg(functionCount)
                                              .arg(reader.remaining()));
        profile.functions.resize(functionCount);
        for (UserNavigationFunction& function : profile.functions) {
            reader.readU8(function.id);
            reader.readU8(function.input);
            reader.readU8(function.purpose);
            reader.readU8(function.prefix);
            reader.readU8(function.reserved);
            reader.readU8(function.flags);
        }
        table.profiles.push_back(std::move(profile));
    }
    if (!reader.atEnd())
        return Result::failure(table, QStringLiteral("%1 bytes after the last of %2 profiles")
                                          .arg(reader.remaining())
                                          .arg(profileCount));
    return Result::success(std::move(table));
}

QByteArray UserNavigationCodec::encode(const UserNavigationTable& table)
{
    QByteArray out;
    // Each count has one byte, so a table must hold at most 255 profiles and a profile at most 255
    // functions.
    appendU8(out, static_cast<uint8_t>(table.profiles.size() & 0xFF));
    for (const UserNavigationProfile& profile : table.profiles) {
        appendU8(out, profile.id);
        appendU8(out, profile.flags);
        appendU8(out, static_cast<uint8_t>(profile.functions.size() & 0xFF));
        for (const UserNavigationFunction& function : profile.functions) {
            // The order must match the reads in decode().
            appendU8(out, function.id);
            appendU8(out, function.input);
            appendU8(out, function.purpose);
            appendU8(out, function.prefix);
            appendU8(out, function.reserved);
            appendU8(out, function.flags);
        }
    }
    return out;
}

} // namespace KivoSql

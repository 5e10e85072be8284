#pragma once

#include <QByteArray>
#include <QString>

// Codec of one application log file (".kvo0" ... ".kvo9"), version 1.
//
//   offset  size  meaning
//   0       4     magic "KVO1" (ASCII)
//   4       8     Salsa20 nonce, random for every file
//   12      4     key check: the first 4 bytes of SHA-256("kvo-key-check" || key)
//   16      ...   body: UTF-8 lines, each ending in LF (0x0A), XORed with the
//                 Salsa20 keystream of (key, nonce) from keystream position 0
//
// The writer appends to the body line by line, continuing the keystream, so a
// file cut anywhere in its body (a crash, a full disk) still decrypts to the
// prefix that reached the disk. Outcome of bad input:
//   - fewer than 16 bytes                      -> TruncatedHeader
//   - the first 4 bytes are not "KVO1"         -> NotALogFile
//   - the key check differs from the key's     -> WrongKey
// Reentrant free functions.
namespace Kivo::LogFileFormat {

constexpr int kHeaderSize = 16;
constexpr char kMagic[] = "KVO1";

enum class Status { Ok, TruncatedHeader, NotALogFile, WrongKey };

// The 16 header bytes for a file encrypted with key (32 bytes) and nonce (8 bytes).
QByteArray encodeHeader(const QByteArray& key, const QByteArray& nonce);

// Checks the header of `file` against key; on Ok, *nonce receives the nonce.
Status decodeHeader(const QByteArray& file, const QByteArray& key, QByteArray* nonce);

// Checks the header and decrypts the whole body into *plainText.
Status decrypt(const QByteArray& file, const QByteArray& key, QByteArray* plainText);

// A short English text for a status, for messages that name the file.
QString statusText(Status status);

} // namespace Kivo::LogFileFormat

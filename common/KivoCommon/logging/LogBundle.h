#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace Kivo {

// One log file inside an exported bundle: its file name and its bytes as stored.
struct LogBundleMember
{
    QString name;
    QByteArray data;
};

// Codec of the exported log bundle ("kspc_logs_<stamp>.kvo"), version 1.
// The file is the gzip (RFC 1952) of this container; integers big-endian:
//
//   offset  size  meaning
//   0       4     magic "KVOB" (ASCII)
//   4       1     version, 1
//   5       2     member count
//   then for each member, oldest log file first:
//           2     name length n
//           n     file name, UTF-8 ("kspc.kvo3")
//           4     data length d
//           d     the log file's bytes as stored (still encrypted)
//
// Limits: the container is at most 1 GiB (checked while gunzipping, so a gzip
// bomb stops early); a name is 1..65535 bytes of a plain file name: no "/" or
// "\", no control character, not "." or "..", unique in the bundle (the names
// become output file names). Outcome of bad input:
//   - not gzip, damaged deflate data, CRC or length mismatch -> BadCompression
//   - more than the limit after gunzip                       -> TooLarge
//   - other magic                                            -> NotABundle
//   - version other than 1                                   -> UnsupportedVersion
//   - a field or member running past the end                 -> Truncated
//   - bytes after the last member                            -> TrailingBytes
//   - a name that breaks the rules above                     -> BadName
// Reentrant free functions.
namespace LogBundle {

constexpr char kMagic[] = "KVOB";
constexpr quint8 kVersion = 1;
constexpr qint64 kMaxContainerBytes = qint64(1) << 30;

enum class Status { Ok, BadCompression, TooLarge, NotABundle, UnsupportedVersion, Truncated, TrailingBytes, BadName };

// True for a name that may stand in a bundle (see the rules above).
bool isValidMemberName(const QString& name);

// The uncompressed container. Precondition: at most 65535 members with valid
// names and data below 4 GiB each (encode checks them).
QByteArray encodeContainer(const std::vector<LogBundleMember>& members);
Status decodeContainer(const QByteArray& container, std::vector<LogBundleMember>* members);

// The bundle file: the gzipped container. False when a member breaks a rule
// or the container would exceed maxContainerBytes (the reader would refuse it).
[[nodiscard]] bool encode(const std::vector<LogBundleMember>& members, QByteArray* file,
                          qint64 maxContainerBytes = kMaxContainerBytes);
Status decode(const QByteArray& file, std::vector<LogBundleMember>* members,
              qint64 maxContainerBytes = kMaxContainerBytes);

QString statusText(Status status);

} // namespace LogBundle
} // namespace Kivo

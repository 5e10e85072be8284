#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Kivo {

// Turns log files and exported bundles back into text. Every output is written
// through a temporary file, so a failure leaves no output behind.
//
// Reentrant; touches neither the settings nor a running log (the key is given).
class LogDecryption
{
public:
    // Inputs larger than this are refused rather than read whole.
    static constexpr qint64 kMaxInputBytes = qint64(1) << 30;

    // One log file into `path` + ".txt". 0 on success, -1 and *error on failure
    // (unreadable, not a log file, cut header, another key). A body cut short
    // gives the text up to where it stops.
    static int decryptFile(const QString& path, const QByteArray& key, QString* error = nullptr);

    // An exported bundle. combine: one text `path` + ".txt" with
    // "===== <name> =====" before each member's text; otherwise one
    // `path` + "_" + <name> + ".txt" per member. Returns the number of members,
    // or -1 and *error on any malformed input or member that fails to decrypt.
    static int decryptBundle(const QString& path, bool combine, const QByteArray& key, QString* error = nullptr);

    // The lines of one log file, split at LF with only the empty piece after
    // the last LF dropped. False when the file cannot be read or decrypted.
    [[nodiscard]] static bool readLines(const QString& path, const QByteArray& key, QStringList* lines);
};

} // namespace Kivo

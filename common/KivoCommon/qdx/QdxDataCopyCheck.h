#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Whether a qdx.db in the user-writable data directory may replace the
// program's copy. A copy there can be a download or any file a user (or
// anything running as the user) put there, and the database carries SQL that
// the program runs and the access levels it enforces, so a newer version
// alone is not enough: the file must be the one a verified download wrote.
//
// The default check compares the file's SHA-256 with the hex digest recorded
// in the setting "Database/QdxSha256", which the update download writes after
// it has verified the file. Without a recorded digest no data-directory copy
// is used.
//
// Free functions; the verifier is set before the metadata database opens.
namespace QdxDataCopyCheck {

using Verifier = std::function<bool(const QString& path)>;

QString recordedHashSetting();

// True when the copy at path may be used.
bool isTrusted(const QString& path);

// Replaces the check (an empty function restores the default).
void setVerifier(Verifier verifier);

// The default check.
bool matchesRecordedHash(const QString& path);

// SHA-256 of the file's whole content; empty when it cannot be read.
QByteArray sha256OfFile(const QString& path);

} // namespace QdxDataCopyCheck

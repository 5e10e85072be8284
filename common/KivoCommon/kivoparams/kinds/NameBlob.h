#pragma once

#include <QByteArray>
#include <QString>

// Name blobs: user-visible texts of at most 56 bytes of UTF-8. A name that
// the user never set is stored as the default name followed by the marker
// bytes 00 1E; such a blob is shown as an empty field with the default as
// placeholder. A blob without a valid marker (also one that starts with
// 00 1E) is the user's own text.
//
// Free functions, reentrant.
namespace Kivo {

constexpr int maxNameBytes = 56;

// The bytes as UTF-8 text, zero bytes included (they do not end the text).
QString utf8Text(const QByteArray& bytes);

// At most 56 characters, then whole characters are dropped from the end
// until the UTF-8 form fits in 56 bytes. A character is a code point: a
// surrogate pair is never split.
QString truncateName(const QString& text);

// The index of the first 00 byte when it is > 0 and < size - 1 and is
// followed by 1E; -1 otherwise.
int defaultMarkerIndex(const QByteArray& blob);

// Empty for a default-name blob; otherwise the blob as UTF-8, truncated.
QString textFromBlob(const QByteArray& blob);
// The default name before a valid marker; empty when there is none.
QString textBeforeMarker(const QByteArray& blob);
// The blob of a default name: its truncated UTF-8 and the marker; empty
// (without marker) for an empty name.
QByteArray defaultNameBlobFromText(const QString& name);

} // namespace Kivo

#pragma once

#include <QByteArray>

// The longest start of a UTF-8 text that fits in maxBytes and ends on a
// character boundary (no code point is split). A text that fits comes back
// whole; maxBytes below 1 gives an empty text. Reentrant.
QByteArray cutUtf8(const QByteArray& utf8, int maxBytes);

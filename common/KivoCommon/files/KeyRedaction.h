#pragma once

#include <QString>

// Hides key material in SQL text before it goes to a log or a message: the
// values of the key pragmas (key, textkey, hexkey and their re-key forms),
// the key URI parameters (key=, textkey=, hexkey=) and the KEY value of
// ATTACH become "***". Everything else stays as it was.
//
// Free function, reentrant.
namespace KeyRedaction {

QString redact(const QString& sql);

} // namespace KeyRedaction

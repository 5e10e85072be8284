#pragma once

#include <QString>
#include <QStringList>

namespace Kivo {

// A translated text with its placeholders filled: the translation of id
// (plural form for n when n >= 0) with %1, %2, ... replaced by args. A
// missing or placeholder-less translation (the id itself) keeps the values
// visible after it instead of dropping them.
//
// Free function, reentrant.
QString translatedText(const char* id, const QStringList& args, int n = -1);

} // namespace Kivo

#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

#include <QString>
#include <QStringList>

// The words the parameter search finds a tree node by.
//
// Thread affinity: none (pure functions).
namespace SearchWords {

// Which text of a node a word came from.
enum class Kind { Name = 0, HelpText = 1 };

// text without markup ("<...>") and without ( ) . , and double quotes.
QString stripMarkup(const QString& text);
// The parts of text between runs of blanks (space, tab, line breaks, vertical
// tab, form feed); no empty part.
QStringList split(const QString& text);
// The distinct parts of text, sorted, each then lower-cased (so two words
// that differ only in case give two equal entries).
QStringList indexWords(const QString& text);
// The words of a node's Name and of its HelpText without markup.
QStringList nameWords(const Kivo::ParameterProperties& properties);
QStringList helpTextWords(const Kivo::ParameterProperties& properties);

} // namespace SearchWords

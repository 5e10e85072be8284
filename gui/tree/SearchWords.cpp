#include "gui/tree/SearchWords.h"

#include <algorithm>

namespace SearchWords {

namespace {

bool isBlank(QChar c)
{
    switch (c.unicode()) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
        return true;
    default:
        return false;
    }
}

QString textOf(const Kivo::ParameterProperties& properties, Kivo::ParameterPropertyRole role)
{
    const auto found = properties.find(role);
    return found == properties.end() ? QString() : found->second.toString();
}

} // namespace

QString stripMarkup(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<')) {
            const int close = text.indexOf(QLatin1Char('>'), i + 1);
            if (close >= 0) {
                i = close;
                continue;
            }
        }
        if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('.') || c == QLatin1Char(',')
            || c == QLatin1Char('"'))
            continue;
        out.append(c);
    }
    return out;
}

QStringList split(const QString& text)
{
    QStringList parts;
    int start = -1;
    for (int i = 0; i <= text.size(); ++i) {
        const bool blank = i == text.size() || isBlank(text.at(i));
        if (blank && start >= 0) {
            parts.append(text.mid(start, i - start));
            start = -1;
        } else if (!blank && start < 0) {
            start = i;
        }
    }
    return parts;
}

QStringList indexWords(const QString& text)
{
    QStringList words = split(text);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    for (QString& word : words)
        word = word.toLower();
    return words;
}

QStringList nameWords(const Kivo::ParameterProperties& properties)
{
    return indexWords(textOf(properties, Kivo::ParameterPropertyRole::Name));
}

QStringList helpTextWords(const Kivo::ParameterProperties& properties)
{
    return indexWords(stripMarkup(textOf(properties, Kivo::ParameterPropertyRole::HelpText)));
}

} // namespace SearchWords

#include "engine/edit/QuotedCsvLine.h"

QStringList splitQuotedCsvLine(const QString& line)
{
    const QChar quote(QLatin1Char('"'));
    const QChar comma(QLatin1Char(','));
    const int quotes = line.count(quote);
    QStringList fields;
    int seen = 0;
    int start = 0;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == quote) {
            ++seen;
        } else if (c == comma && (quotes - seen) % 2 == 0) {
            fields << line.mid(start, i - start);
            start = i + 1;
        }
    }
    fields << line.mid(start);
    return fields;
}

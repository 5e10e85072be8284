#pragma once

#include <QString>
#include <QStringList>

// The fields of one data line of a language table. A comma separates two
// fields only outside double-quoted text: it is a separator when the rest
// of the line after it holds an even number of double quotes. The fields
// keep their quotes; the caller removes what it must.
//
// One pass over the line (the quotes behind each comma follow from the
// total and those before it), so long lines cost no more than their length.
// Free function, reentrant.
QStringList splitQuotedCsvLine(const QString& line);

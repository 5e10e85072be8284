#pragma once

#include "KivoCommon/files/KivoSQL.h"

#include <QString>
#include <QStringList>

// The OEM restrictions database ("restrictions.oem") opened as a document:
// a keyed, read-only private copy, probed at opening. Its queries take
// their values as bound parameters, never spliced into the SQL text.
//
// Thread affinity: the one thread that creates, uses and destroys it.
class OemRestrictionsFile : public KivoSQL
{
    Q_OBJECT
public:
    explicit OemRestrictionsFile(const QString& path);

    // The first column of every row of one read-only query, as text (NULL
    // as empty), parameters bound in order from 1. False when the query
    // cannot be prepared or run; values is then left as it was.
    bool texts(const QString& sql, const QStringList& parameters, QStringList& values);
};

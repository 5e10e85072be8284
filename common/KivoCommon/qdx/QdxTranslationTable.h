#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class KivoQDX;

// The metadata database's texts in the preferred language of the moment and
// in English, read in one query, for readers that translate many keys at
// once (the definition lists, the module catalogue). translate() answers as
// the SQL function tr() does: the preferred language's text, else the
// English one, else the key itself; a NULL key gives the empty text.
//
// Value type; reentrant once loaded.
class QdxTranslationTable
{
public:
    static QdxTranslationTable load(KivoQDX& qdx);
    // Only the texts of the keys that keysSql, a query of one column and no
    // parameters, selects.
    static QdxTranslationTable loadKeys(KivoQDX& qdx, const char* keysSql);

    QString translate(const QVariant& key) const;

private:
    static QdxTranslationTable fromQuery(KivoQDX& qdx, const QString& sql);

    QHash<QString, QString> m_texts;
};

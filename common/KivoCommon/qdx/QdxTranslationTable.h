#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class KivoQDX;

// The metadata database's texts in the preferred language of the moment and
// in English, read in one query, for readers that translate many keys at
// once (the definition lists). translate() answers as the SQL function tr()
// does: the preferred language's text, else the English one, else the key
// itself; a NULL key gives the empty text.
//
// Value type; reentrant once loaded.
class QdxTranslationTable
{
public:
    static QdxTranslationTable load(KivoQDX& qdx);

    QString translate(const QVariant& key) const;

private:
    QHash<QString, QString> m_texts;
};

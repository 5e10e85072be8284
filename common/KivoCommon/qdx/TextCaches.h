#pragma once

#include <QHash>
#include <QPair>
#include <QString>

#include <cstdint>

// The translated texts one KivoQDX reader has answered, in the language they
// were read for: the default locale's, which may change while the program
// runs (the texts go when it does). Names are asked for every entity and
// channel of a parameter set each time one is built.
//
// Thread affinity: none of its own; read and written under the reader's
// metadata lock.
struct TextCaches
{
    // Forgets every text when language is not the one they were read for.
    void follow(const QString& language)
    {
        if (language == this->language)
            return;
        *this = TextCaches();
        this->language = language;
    }

    QString language;
    QHash<QString, QString> translations;                   // by key
    QHash<QPair<int32_t, uint8_t>, QString> channelNames;    // by (channel reason, prefix)
    bool channelNamesLoaded = false;                         // every channel's name is in channelNames
    QHash<uint32_t, QString> metaProfileNames;               // by metaprofile id
    // Answers of the prepared one-key lookups (variant and application
    // names), the empty ones of a missing row included.
    QHash<QPair<int, int64_t>, QString> lookups;             // by (statement, key)
};

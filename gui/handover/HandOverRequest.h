#pragma once

#include <QByteArray>
#include <QString>

// What a second instance handed over, checked before anything is done with
// it: the bytes are the UTF-8 name of one file, without framing. Only an
// absolute name (or a local file URL) of an existing regular file with a
// suffix the engine opens is taken; the name is never trusted for logging
// (printable() strips control and format characters).
//
// Thread affinity: value type, reentrant.
class HandOverRequest
{
public:
    static HandOverRequest fromBytes(const QByteArray& data);

    // The bytes named a file that may be opened.
    bool isAcceptable() const { return m_reason.isEmpty(); }
    // The canonical path of that file; empty when not acceptable.
    const QString& fileName() const { return m_fileName; }
    // The name as decoded, for the log only after printable().
    const QString& receivedName() const { return m_receivedName; }
    // Why it was refused (an untranslated log text); empty when acceptable.
    const QString& reason() const { return m_reason; }

    // The text without control, format and other unprintable characters.
    static QString printable(const QString& text);

private:
    QString m_receivedName;
    QString m_fileName;
    QString m_reason;
};

#pragma once

#include <QByteArray>
#include <QString>

namespace Kivo {

// The tag that stands for a module's serial number in crash reports:
// HMAC-SHA-256 of the serial text under a key of this installation, as 64
// lower-case hex digits. A plain hash of the few billion possible serials
// could be reversed by trying them all; the keyed form cannot without the
// key, yet stays the same for one module across this installation's reports.
//
// The key is the user setting "serialNumberHashKey" (hex); where it is absent
// 32 random bytes are made once and stored. It is never logged or shown.
//
// Reentrant: every call reads the settings afresh on the calling thread.
class SerialNumberHash
{
public:
    static constexpr char kSettingName[] = "serialNumberHashKey";

    static QString hash(const QString& serialNumberText);
    // The key, making the setting first when absent or unreadable.
    static QByteArray key();
};

} // namespace Kivo

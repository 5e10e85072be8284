#pragma once

#include <QByteArray>

namespace Kivo {

// The application log's key, from the user setting "loggingKey" (text).
//
// Installations that share the value can decrypt each other's exported logs,
// so deployments set the same text everywhere. Where the setting is absent a
// random key text is made once and stored, so the log always runs; bundles of
// that installation then decrypt only there. The key text is never logged or
// shown. Anyone holding the program and the setting can decrypt, so this keeps
// logs from casual reading only.
//
// Reentrant: every call reads the settings afresh on the calling thread.
class LogKeySetting
{
public:
    static constexpr char kSettingName[] = "loggingKey";

    // The 32-byte key derived from the setting, making the setting first when absent.
    static QByteArray key();
};

} // namespace Kivo

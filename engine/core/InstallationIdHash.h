#pragma once

#include <QString>

// Identifiers (a chair's serial number, the machine's id) leave the program
// only as an HMAC-SHA256 under a random key made once per installation and
// kept in the settings ("Tracing/InstallationKey"), so reports of one
// installation can be matched without revealing the identifier. Any thread.
class InstallationIdHash
{
public:
    // Lower-case hexadecimal text.
    static QString hash(const QString& id);

    static constexpr const char* kSettingsKey = "Tracing/InstallationKey";
};

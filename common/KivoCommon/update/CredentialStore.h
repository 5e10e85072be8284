#pragma once

#include <QString>

// Secrets by target name (the proxy password under "Kivo Studio").
//
// Kept by the desktop's Secret Service (libsecret) when one answers on the
// session bus; otherwise in this process's memory only, so a secret never
// lands in a file of ours. Values are UTF-8 text.
//
// Thread affinity: any thread; the memory store is guarded and the Secret
// Service calls are synchronous.
class CredentialStore
{
public:
    enum class Backend { SecretService, Memory };

    // Which store this process uses; decided once, on first use.
    static Backend backend();
    // Tests and tools that must not touch the user's keyring.
    static void forceMemoryBackend();

    [[nodiscard]] bool write(const QString& target, const QString& secret);
    // Empty when nothing is stored.
    QString read(const QString& target) const;
    bool remove(const QString& target);
};

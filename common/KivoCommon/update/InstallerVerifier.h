#pragma once

#include <QByteArray>
#include <QString>

// Decides whether a downloaded installer may be launched at exit.
//
// An installer is trusted only with a detached Ed25519 signature beside it
// ("<installer>.sig") that verifies under the public key of the setting
// "Installer/PublicKey" (32 bytes, hex) and names the signer of the setting
// "Installer/SignerName" exactly (letter case counts). Both settings are read
// from the system scope only (QSettings::SystemScope, a file that only an
// administrator writes): whoever can write the user's settings, which name
// what runs at exit, must not be able to add a key of his own. The signature
// file:
//     signer: <name>
//     signature: <64 bytes, base64>
// over signedMessage(name, SHA-256 of the installer). Without a key set
// nothing is trusted, so out of the box only this program relaunches.
//
// Reentrant; reads the settings afresh on every call.
class InstallerVerifier
{
public:
    enum Status { Valid = 0, NoKey = 1, NoSignature = 2, BadSignature = 3, Unreadable = 4 };

    // Valid when the signature file verifies under the configured key.
    static int verifyFileSignature(const QString& path);
    // The signer named by a valid signature; empty otherwise.
    static QString installerSignerName(const QString& path);
    // verifyFileSignature is Valid and the signer is the configured one.
    static bool isTrusted(const QString& path);

    // What the maker signs: a label, the signer name and the file's digest.
    static QByteArray signedMessage(const QString& signerName, const QByteArray& sha256);
    static QString signatureFilePath(const QString& path) { return path + QStringLiteral(".sig"); }

    // Installs the exit launcher's trust check and a launch that checks
    // again right before QProcess::startDetached(path, {}) (no shell, no
    // arguments); this program's own binary needs no signature.
    static void installExitHooks();
    // The launch of installExitHooks; true when the process started.
    static bool launchChecked(const QString& path);

    static constexpr const char* kPublicKeySetting = "Installer/PublicKey";
    static constexpr const char* kSignerNameSetting = "Installer/SignerName";
};

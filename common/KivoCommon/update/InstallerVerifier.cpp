#include "KivoCommon/update/InstallerVerifier.h"

#include "KivoCommon/ExitLauncher.h"
#include "KivoCommon/LogCategories.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <cryptopp/sha.h>
#include <cryptopp/xed25519.h>

#include <vector>

namespace {

constexpr qint64 kBlockBytes = 1024 * 1024;
constexpr int kPublicKeyBytes = 32;
constexpr int kSignatureBytes = 64;
// Far above any signer line; a bigger file is not a signature of ours.
constexpr qint64 kMaxSignatureFileBytes = 4096;

QByteArray sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    CryptoPP::SHA256 hash;
    std::vector<char> block(kBlockBytes);
    for (;;) {
        const qint64 got = file.read(block.data(), kBlockBytes);
        if (got < 0)
            return QByteArray();
        if (got == 0)
            break;
        hash.Update(reinterpret_cast<const CryptoPP::byte*>(block.data()), size_t(got));
    }
    QByteArray digest(int(CryptoPP::SHA256::DIGESTSIZE), '\0');
    hash.Final(reinterpret_cast<CryptoPP::byte*>(digest.data()));
    return digest;
}

struct SignatureFile
{
    QString signer;
    QByteArray signature;
};

bool readSignatureFile(const QString& path, SignatureFile& out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSignatureFileBytes)
        return false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("signer:"))
            out.signer = QString::fromUtf8(line.mid(7).trimmed());
        else if (line.startsWith("signature:"))
            out.signature = QByteArray::fromBase64(line.mid(10).trimmed());
    }
    return !out.signer.isEmpty() && out.signature.size() == kSignatureBytes;
}

// The trust anchor is the administrator's: read from the system scope only,
// never from the user's own settings, which also name what runs at exit.
QString trustSetting(const char* name)
{
    return QSettings(QSettings::SystemScope).value(QLatin1String(name)).toString();
}

// Valid, or why not; signer gets the name of a valid signature.
int verify(const QString& path, QString* signer)
{
    const QByteArray key = QByteArray::fromHex(trustSetting(InstallerVerifier::kPublicKeySetting).toLatin1());
    if (key.size() != kPublicKeyBytes)
        return InstallerVerifier::NoKey;
    SignatureFile signature;
    if (!readSignatureFile(InstallerVerifier::signatureFilePath(path), signature))
        return InstallerVerifier::NoSignature;
    const QByteArray digest = sha256Of(path);
    if (digest.isEmpty())
        return InstallerVerifier::Unreadable;
    const QByteArray message = InstallerVerifier::signedMessage(signature.signer, digest);
    CryptoPP::ed25519::Verifier verifier(reinterpret_cast<const CryptoPP::byte*>(key.constData()));
    const bool valid = verifier.VerifyMessage(reinterpret_cast<const CryptoPP::byte*>(message.constData()),
                                              size_t(message.size()),
                                              reinterpret_cast<const CryptoPP::byte*>(signature.signature.constData()),
                                              size_t(signature.signature.size()));
    if (!valid)
        return InstallerVerifier::BadSignature;
    if (signer)
        *signer = signature.signer;
    return InstallerVerifier::Valid;
}

} // namespace

QByteArray InstallerVerifier::signedMessage(const QString& signerName, const QByteArray& sha256)
{
    return QByteArray("kivo-installer-signature-1\n") + signerName.toUtf8() + '\n' + sha256;
}

int InstallerVerifier::verifyFileSignature(const QString& path)
{
    return verify(path, nullptr);
}

QString InstallerVerifier::installerSignerName(const QString& path)
{
    QString signer;
    return verify(path, &signer) == Valid ? signer : QString();
}

bool InstallerVerifier::isTrusted(const QString& path)
{
    const QString expected = trustSetting(kSignerNameSetting);
    QString signer;
    return !expected.isEmpty() && verify(path, &signer) == Valid && signer == expected;
}

bool InstallerVerifier::launchChecked(const QString& path)
{
    // Checked again here: the file may have changed since the trust check.
    if (path != QCoreApplication::applicationFilePath() && !isTrusted(path)) {
        qCWarning(logCore()).noquote() << "installer" << path << "failed its signature check; not launched";
        return false;
    }
    return QProcess::startDetached(path, {});
}

void InstallerVerifier::installExitHooks()
{
    setInstallerTrustCheck(&InstallerVerifier::isTrusted);
    setExitLaunchHook(&InstallerVerifier::launchChecked);
}

#include "KivoCommon/update/InstallerVerifier.h"

#include "KivoCommon/ExitLauncher.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cryptopp/osrng.h>
#include <cryptopp/xed25519.h>

namespace {

// The maker's side, made here: a key pair and signature files.
class TestSigner
{
public:
    TestSigner()
    {
        CryptoPP::AutoSeededRandomPool rng;
        m_signer.AccessPrivateKey().GenerateRandom(rng);
    }

    QString publicKeyHex() const
    {
        CryptoPP::ed25519::Verifier verifier(m_signer);
        const auto& key = dynamic_cast<const CryptoPP::ed25519PublicKey&>(verifier.GetPublicKey());
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(key.GetPublicKeyBytePtr()), 32).toHex());
    }

    void sign(const QString& path, const QString& signer) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        const QByteArray message = InstallerVerifier::signedMessage(signer, digest);
        QByteArray signature(int(m_signer.MaxSignatureLength()), '\0');
        CryptoPP::AutoSeededRandomPool rng;
        m_signer.SignMessage(rng, reinterpret_cast<const CryptoPP::byte*>(message.constData()), size_t(message.size()),
                             reinterpret_cast<CryptoPP::byte*>(signature.data()));
        QFile out(InstallerVerifier::signatureFilePath(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("signer: " + signer.toUtf8() + "\nsignature: " + signature.toBase64() + "\n");
    }

private:
    CryptoPP::ed25519::Signer m_signer;
};

class InstallerVerifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings settings;
        settings.setValue(QLatin1String(InstallerVerifier::kPublicKeySetting), m_maker.publicKeyHex());
        settings.setValue(QLatin1String(InstallerVerifier::kSignerNameSetting), QStringLiteral("Maker A"));
    }
    void TearDown() override
    {
        QSettings settings;
        settings.remove(QLatin1String(InstallerVerifier::kPublicKeySetting));
        settings.remove(QLatin1String(InstallerVerifier::kSignerNameSetting));
        setInstallerTrustCheck(nullptr);
        setExitLaunchHook(nullptr);
        clearExecuteOnExit();
    }

    // A runnable installer that leaves a marker file when started.
    QString installer(const QString& name) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\ntouch \"$0.ran\"\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    TestSigner m_maker;
    QTemporaryDir m_dir;
};

TEST_F(InstallerVerifierTest, OnlyTheConfiguredSignerExactlyIsTrusted)
{
    const TestSigner stranger;
    const struct
    {
        const char* what;
        std::function<void(const QString&)> prepare;
        int status;
        bool trusted;
    } cases[] = {
        {"signed by the maker", [&](const QString& p) { m_maker.sign(p, QStringLiteral("Maker A")); }, 0, true},
        {"signer name differs in case", [&](const QString& p) { m_maker.sign(p, QStringLiteral("maker a")); }, 0,
         false},
        {"unsigned", [](const QString&) {}, InstallerVerifier::NoSignature, false},
        {"changed after signing",
         [&](const QString& p) {
             m_maker.sign(p, QStringLiteral("Maker A"));
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("echo more\n");
         },
         InstallerVerifier::BadSignature, false},
        {"signed with another key", [&](const QString& p) { stranger.sign(p, QStringLiteral("Maker A")); },
         InstallerVerifier::BadSignature, false},
        {"no key configured",
         [&](const QString& p) {
             m_maker.sign(p, QStringLiteral("Maker A"));
             QSettings().remove(QLatin1String(InstallerVerifier::kPublicKeySetting));
         },
         InstallerVerifier::NoKey, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const QString path = installer(QStringLiteral("setup%1.msi").arg(++n));
        c.prepare(path);
        EXPECT_EQ(InstallerVerifier::verifyFileSignature(path), c.status);
        EXPECT_EQ(InstallerVerifier::isTrusted(path), c.trusted);
        EXPECT_EQ(InstallerVerifier::installerSignerName(path).isEmpty(), c.status != 0);
    }
}

TEST_F(InstallerVerifierTest, ExitLaunchStartsOnlyAVerifiedInstaller)
{
    InstallerVerifier::installExitHooks();
    const QString unsignedPath = installer(QStringLiteral("unsigned.msi"));
    setExecuteOnExit(unsignedPath, true);
    runExecuteOnExit();
    EXPECT_FALSE(QSettings().contains(QLatin1String(kExecuteOnExitKey)));
    // The launch checks on its own, too, whoever calls it.
    EXPECT_FALSE(InstallerVerifier::launchChecked(unsignedPath));

    const QString signedPath = installer(QStringLiteral("signed.msi"));
    m_maker.sign(signedPath, QStringLiteral("Maker A"));
    setExecuteOnExit(signedPath, true);
    runExecuteOnExit();
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(signedPath + ".ran") && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(signedPath + ".ran"));
    EXPECT_FALSE(QFile::exists(unsignedPath + ".ran"));
}

} // namespace

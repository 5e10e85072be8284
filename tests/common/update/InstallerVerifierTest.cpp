/*
 * Checks that an installer runs at exit only when its signature file fits the key and signer name
 * in the system-wide settings. A test signer makes key pairs and signature files, the fixture
 * stores the maker's public key and name as the anchor, and small shell scripts act as installers
 * that leave a marker when started. Settings and exit hooks outlive a fixture object, so TearDown
 * clears them; two tests also call SetUp or TearDown inside their case loops to begin each case
 * from a known state.
 */
#include "KivoCommon/update/InstallerVerifier.h"

#include "KivoCommon/ExitLauncher.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QSettings>
#include <QStringList>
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
        // The verifier is derived from the private key; the 32 raw bytes of its public key become
        // 64 hex digits, the form stored in the setting.
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(key.GetPublicKeyBytePtr()), 32).toHex());
    }

    void sign(const QString& path, const QString& signer) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        // The signature covers the signer name and the file's SHA-256 digest together, in the
        // message layout that InstallerVerifier itself supplies, so both sides agree on it.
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
    // The trust anchor as an administrator deploys it.
    void SetUp() override { setTrustAnchor(QSettings::SystemScope, m_maker.publicKeyHex()); }
    void TearDown() override
    {
        for (const QSettings::Scope scope : {QSettings::SystemScope, QSettings::UserScope}) {
            QSettings settings(scope);
            settings.remove(QLatin1String(InstallerVerifier::kPublicKeySetting));
            settings.remove(QLatin1String(InstallerVerifier::kSignerNameSetting));
        }
        // The launch hook of one test refers to a local list there, so it must not stay set for
        // later tests.
        setInstallerTrustCheck(nullptr);
        setExitLaunchHook(nullptr);
        clearExecuteOnExit();
    }

    static void setTrustAnchor(QSettings::Scope scope, const QString& publicKeyHex)
    {
        QSettings settings(scope);
        settings.setValue(QLatin1String(InstallerVerifier::kPublicKeySetting), publicKeyHex);
        settings.setValue(QLatin1String(InstallerVerifier::kSignerNameSetting), QStringLiteral("Maker A"));
    }

    // A runnable installer that leaves a marker file when started.
    QString installer(const QString& name) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // $0 is the script's own path, so setup1.msi would leave setup1.msi.ran beside it.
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
        // Separate from the status: a signature for "maker a" verifies with 0, yet the name does
        // not match "Maker A" exactly.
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
             QSettings(QSettings::SystemScope).remove(QLatin1String(InstallerVerifier::kPublicKeySetting));
         },
         InstallerVerifier::NoKey, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the key that a case may have removed, so the order of the cases does not
        // matter.
        SetUp();
        // A new name per case, setup1.msi to setup6.msi, keeps an earlier signature file from
        // serving the unsigned case.
        const QString path = installer(QStringLiteral("setup%1.msi").arg(++n));
        c.prepare(path);
        EXPECT_EQ(InstallerVerifier::verifyFileSignature(path), c.status);
        EXPECT_EQ(InstallerVerifier::isTrusted(path), c.trusted);
        // A name is given exactly when verification succeeds, so even "maker a" is reported though
        // it is not accepted.
        EXPECT_EQ(InstallerVerifier::installerSignerName(path).isEmpty(), c.status != 0);
    }
}

TEST_F(InstallerVerifierTest, ExitLaunchStartsOnlyAVerifiedInstaller)
{
    InstallerVerifier::installExitHooks();
    const QString unsignedPath = installer(QStringLiteral("unsigned.msi"));
    setExecuteOnExit(unsignedPath, true);
    runExecuteOnExit();
    // The request is dropped although the installer was refused, so it does not wait for a later
    // exit.
    EXPECT_FALSE(QSettings().contains(QLatin1String(kExecuteOnExitKey)));
    // The launch checks on its own, too, whoever calls it.
    EXPECT_FALSE(InstallerVerifier::launchChecked(unsignedPath));

    const QString signedPath = installer(QStringLiteral("signed.msi"));
    m_maker.sign(signedPath, QStringLiteral("Maker A"));
    setExecuteOnExit(signedPath, true);
    runExecuteOnExit();
    QDeadlineTimer deadline(30000);
    // The launched script runs as a separate process, so its marker is awaited for up to 30 s.
    while (!QFile::exists(signedPath + ".ran") && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(signedPath + ".ran"));
    // Checked last, so an unsigned script started by mistake has had time to leave its marker.
    EXPECT_FALSE(QFile::exists(unsignedPath + ".ran"));
}

// Whoever can write the user's settings can name what runs at exit; a key he
// adds there, with a signature made with it, must not make his file trusted.
TEST_F(InstallerVerifierTest, AKeyInTheUsersOwnSettingsRunsNothing)
{
    const TestSigner intruder;
    const QString path = installer(QStringLiteral("planted.sh"));
    // Uses the maker's name, so only the key tells the two apart.
    intruder.sign(path, QStringLiteral("Maker A"));
    QStringList launched;
    const struct
    {
        const char* what;
        bool administratorsKey;
        int status;
    } cases[] = {
        {"the user's key alone", false, InstallerVerifier::NoKey},
        {"the user's key beside the administrator's", true, InstallerVerifier::BadSignature},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the key stored by SetUp and the leftovers of the previous case; it also
        // resets both hooks, so they have to be set after it.
        TearDown();
        // The program's trust check; the launch only records what would start.
        setInstallerTrustCheck(&InstallerVerifier::isTrusted);
        setExitLaunchHook([&launched](const QString& p) {
            launched << p;
            return true;
        });
        if (c.administratorsKey)
            setTrustAnchor(QSettings::SystemScope, m_maker.publicKeyHex());
        // QSettings normally reads the user's value before the system's, so an ordinary lookup
        // would find this key in both cases.
        setTrustAnchor(QSettings::UserScope, intruder.publicKeyHex());
        // Without an administrator's key the result is NoKey, as if the user's did not exist; with
        // one, the signature is checked against that key and fails.
        EXPECT_EQ(InstallerVerifier::verifyFileSignature(path), c.status);
        EXPECT_FALSE(InstallerVerifier::isTrusted(path));
        setExecuteOnExit(path, true);
        runExecuteOnExit();
        EXPECT_TRUE(launched.isEmpty()) << launched.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(InstallerVerifier::launchChecked(path));
    }
}

} // namespace

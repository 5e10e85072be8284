#include "KivoCommon/firmware/OEMVersions.h"
#include "KivoCommon/qdx/FileDigest.h"
#include "tests/common/files/CodecTestSupport.h"
#include "tests/common/files/DocumentSupport.h"
#include "tests/common/update/UpdateTestCore.h"
#include "tests/fixtures/firmware/OemRestrictionsWriter.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using KivoTest::OemRestrictionsWriter;

class OEMVersionsTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        m_shipped = m_dir.filePath(QStringLiteral("shipped.oem"));
        m_data = m_dir.filePath(QStringLiteral("data.oem"));
    }
    void TearDown() override
    {
        QSettings().remove(OEMVersions::recordedDigestSetting());
        DocumentTest::TearDown();
    }

    static OemRestrictionsWriter named(const QString& version, const QString& limit)
    {
        OemRestrictionsWriter writer(version);
        writer.add({QStringLiteral("System A"), limit, limit + QStringLiteral(".0.1")});
        return writer;
    }
    // The data copy as a verified download leaves it.
    void trust(const QString& path)
    {
        QSettings().setValue(OEMVersions::recordedDigestSetting(),
                             QString::fromLatin1(fileDigest(path, QCryptographicHash::Sha256).toHex()));
    }

    QTemporaryDir m_dir;
    QString m_shipped;
    QString m_data;
};

} // namespace

TEST_F(OEMVersionsTest, TheNewerTrustedCopyWinsAndATieGoesToTheShippedCopy)
{
    struct Case
    {
        const char* name;
        QString dataVersion;
        QString shippedVersion;
        bool dataUsed;
    };
    const Case cases[] = {
        {"data 2.1 over shipped 2.0.5", QStringLiteral("2.1"), QStringLiteral("2.0.5"), true},
        {"equal versions", QStringLiteral("2.0.5"), QStringLiteral("2.0.5"), false},
        {"common prefix equal", QStringLiteral("2.0"), QStringLiteral("2.0.5"), false},
        {"shipped newer", QStringLiteral("1.9"), QStringLiteral("2.0"), false},
        {"data has no version", QString(), QStringLiteral("2.0"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(named(c.dataVersion, QStringLiteral("7.1")).write(m_data));
        ASSERT_TRUE(named(c.shippedVersion, QStringLiteral("6.2")).write(m_shipped));
        trust(m_data);
        OEMVersions oem(m_shipped, m_data);
        EXPECT_EQ(oem.path(), c.dataUsed ? m_data : m_shipped);
        EXPECT_EQ(oem.maxConfigVersion(QStringLiteral("System A")),
                  c.dataUsed ? QStringLiteral("7.1") : QStringLiteral("6.2"));
        EXPECT_EQ(oem.version(), c.dataUsed ? c.dataVersion : c.shippedVersion);
    }
}

TEST_F(OEMVersionsTest, AnUntrustedOrUnreadableDataCopyLosesWithOneWarning)
{
    ASSERT_TRUE(named(QStringLiteral("2.0"), QStringLiteral("6.2")).write(m_shipped));
    ASSERT_TRUE(named(QStringLiteral("9.0"), QStringLiteral("7.1")).write(m_data));
    {
        LogCapture log;
        OEMVersions first(m_shipped, m_data); // no digest recorded
        OEMVersions second(m_shipped, m_data);
        EXPECT_EQ(first.path(), m_shipped);
        EXPECT_EQ(second.maxConfigVersion(QStringLiteral("System A")), QStringLiteral("6.2"));
        EXPECT_EQ(log.messages(QtWarningMsg).size(), 1) << log.joined().toStdString();
        EXPECT_TRUE(log.joined().contains(OEMVersions::recordedDigestSetting())) << log.joined().toStdString();
    }
    QSettings().setValue(OEMVersions::recordedDigestSetting(), QString(64, QLatin1Char('0')));
    EXPECT_EQ(OEMVersions(m_shipped, m_data).path(), m_shipped);

    // Trusted, but written under another key: unreadable, version {0, 0, 0, 0}.
    QSettings().setValue(QStringLiteral("Security/DocumentKey"),
                         QStringLiteral("aes256:another-key-for-the-data-copy!!!"));
    ASSERT_TRUE(named(QStringLiteral("9.0"), QStringLiteral("7.1")).write(m_data));
    QSettings().setValue(QStringLiteral("Security/DocumentKey"), QString::fromLatin1(testKey()));
    trust(m_data);
    EXPECT_EQ(OEMVersions::fileVersion(m_data), zeroVersionList());
    OEMVersions oem(m_shipped, m_data);
    EXPECT_EQ(oem.path(), m_shipped);
    EXPECT_EQ(oem.maxConfigVersion(QStringLiteral("System A")), QStringLiteral("6.2"));
}

TEST_F(OEMVersionsTest, QueriesAnswerTheirDefaultsWithoutAUsableCopy)
{
    OemRestrictionsWriter noVersion{QString()};
    noVersion.add({QStringLiteral("System A"), QStringLiteral("6.2"), QStringLiteral("7.0")});
    noVersion.addBundleVersion(QStringLiteral("7.0"));
    ASSERT_TRUE(noVersion.write(m_shipped));
    const QString junk = m_dir.filePath(QStringLiteral("junk.oem"));
    CodecTest::writeFile(junk, QByteArray(8192, 'j'));
    for (const QString& shipped : {m_shipped, junk, m_dir.filePath(QStringLiteral("missing.oem"))}) {
        SCOPED_TRACE(shipped.toStdString());
        OEMVersions oem(shipped, QString());
        EXPECT_TRUE(oem.version().isEmpty());
        EXPECT_TRUE(oem.maxConfigVersion(QStringLiteral("System A")).isEmpty());
        EXPECT_EQ(oem.maxFirmwareVersion(QStringLiteral("System A")), zeroVersionList());
        EXPECT_TRUE(oem.bundleFirmwareVersions().isEmpty());
    }
}

TEST_F(OEMVersionsTest, LimitsBySystemNameAndBundleVersionsNewestFirst)
{
    OemRestrictionsWriter writer(QStringLiteral("3.1.0"));
    writer.add({QStringLiteral("System A"), QStringLiteral("6.2"), QStringLiteral("6.2")});
    writer.add({QStringLiteral("Système Ü-ß 車椅子"), QStringLiteral("5.0"), QStringLiteral("7.1.0.12")});
    writer.add({QStringLiteral("Système"), QStringLiteral("4.0"), QStringLiteral("4.0")});
    writer.add({QStringLiteral("It's \"quoted\"; --"), QStringLiteral("3.0"), QStringLiteral("3.0")});
    for (const char* v : {"", "6.3", "7.0", "10.0", "9.1"})
        writer.addBundleVersion(QString::fromLatin1(v));
    ASSERT_TRUE(writer.write(m_shipped));

    OEMVersions oem(m_shipped, QString());
    EXPECT_EQ(oem.version(), QStringLiteral("3.1.0")); // the 'version' row, not the version column
    EXPECT_EQ(oem.maxFirmwareVersion(QStringLiteral("System A")), VersionList({6, 2}));
    EXPECT_EQ(oem.maxFirmwareVersion(QStringLiteral("Système Ü-ß 車椅子")), VersionList({7, 1, 0, 12}));
    EXPECT_EQ(oem.maxConfigVersion(QStringLiteral("Système Ü-ß 車椅子")), QStringLiteral("5.0"));
    EXPECT_EQ(oem.maxConfigVersion(QStringLiteral("It's \"quoted\"; --")), QStringLiteral("3.0"));
    EXPECT_TRUE(oem.maxConfigVersion(QStringLiteral("System B")).isEmpty());
    EXPECT_EQ(oem.maxFirmwareVersion(QStringLiteral("System B")), zeroVersionList());
    EXPECT_EQ(oem.bundleFirmwareVersions(),
              QStringList({QStringLiteral("10.0"), QStringLiteral("9.1"), QStringLiteral("7.0"),
                           QStringLiteral("6.3")}));
}

TEST_F(OEMVersionsTest, DefaultCopiesLieInTheDataAndProgramFoldersAndTheWorkingDirectoryStays)
{
    const QString before = QDir::currentPath();
    EXPECT_TRUE(OEMVersions::dataCopyPath().isEmpty()); // no core published
    EXPECT_TRUE(OEMVersions::shippedCopyPath().endsWith(QStringLiteral("/databases/restrictions.oem")));
    EXPECT_TRUE(QDir::isAbsolutePath(OEMVersions::shippedCopyPath()));

    UpdateTestCore core;
    publishKivoCoreApi(&core);
    const QString data = QDir(core.dataDirectory()).filePath(QStringLiteral("restrictions.oem"));
    EXPECT_EQ(OEMVersions::dataCopyPath(), data);
    ASSERT_TRUE(named(QStringLiteral("99.0"), QStringLiteral("8.0")).write(data));
    trust(data);
    OEMVersions oem;
    publishKivoCoreApi(nullptr);
    EXPECT_EQ(oem.path(), data);
    EXPECT_EQ(oem.maxConfigVersion(QStringLiteral("System A")), QStringLiteral("8.0"));
    EXPECT_EQ(QDir::currentPath(), before);
}

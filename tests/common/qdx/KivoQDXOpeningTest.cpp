#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/QdxDataCopyCheck.h"
#include "KivoCommon/qdx/QdxKey.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FakeCore : public KivoCoreAPI
{
public:
    explicit FakeCore(QString folder)
        : m_folder(std::move(folder))
    {
    }
    QString dataDirectory() const override { return m_folder; }
    QString applicationIdentifier() const override { return QStringLiteral("test"); }
    QStringList firmwareDirectories() const override { return {m_folder}; }
    QString firmwareDirectory() const override { return m_folder; }

private:
    QString m_folder;
};

// A data directory and a program folder, each with a qdx.db of a version.
class QdxChoice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_startDirectory = QDir::currentPath();
        QDir(m_root.path()).mkpath(QStringLiteral("data"));
        QDir(m_root.path()).mkpath(QStringLiteral("program"));
    }
    void TearDown() override
    {
        publishKivoCoreApi(nullptr);
        QdxDataCopyCheck::setVerifier(nullptr);
        QSettings().remove(QdxDataCopyCheck::recordedHashSetting());
        QDir::setCurrent(m_startDirectory);
    }

    QString dataCopy() const { return m_root.filePath(QStringLiteral("data/qdx.db")); }
    QString programCopy() const { return m_root.filePath(QStringLiteral("program/qdx.db")); }

    // An empty metadata database; version "" leaves out the meta row.
    static void writeCopy(const QString& path, const QString& version)
    {
        QString sql = KivoTest::qdxSchemaSql();
        if (!version.isEmpty())
            sql += QStringLiteral("INSERT INTO meta VALUES ('version', '%1');").arg(version);
        QString error;
        ASSERT_TRUE(KivoTest::writeDatabase(path, sql, &error)) << error.toStdString();
    }

    QTemporaryDir m_root;
    QString m_startDirectory;
};

} // namespace

TEST_F(QdxChoice, NewerVerifiedDataDirectoryCopyWinsOverTheProgramCopy)
{
    struct Case
    {
        const char* dataVersion; // "" = no meta row
        const char* programVersion;
        bool verified;
        bool dataWins;
    };
    const Case cases[] = {
        {"7.3.2", "7.3.1", true, true},
        {"7.3.2", "7.3.1", false, false}, // a newer copy that no verified download wrote
        {"7.3.1.4", "7.3.1", true, false}, // equal over the common length
        {"7.3.1", "7.3.1", true, false},
        {"", "7.3.1", true, false},
        {"8", "7.3.1", true, true},
        {"7.3.1", "7.3.2", true, false},
    };
    FakeCore core(m_root.filePath(QStringLiteral("data")));
    publishKivoCoreApi(&core);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dataVersion) + " vs " + c.programVersion + (c.verified ? " verified" : ""));
        writeCopy(dataCopy(), QString::fromLatin1(c.dataVersion));
        writeCopy(programCopy(), QString::fromLatin1(c.programVersion));
        const bool verified = c.verified;
        QdxDataCopyCheck::setVerifier([verified](const QString&) { return verified; });
        const KivoQDX qdx(programCopy());
        EXPECT_TRUE(qdx.isOpen());
        EXPECT_EQ(qdx.databasePath(), c.dataWins ? dataCopy() : programCopy());
        EXPECT_EQ(qdx.versionText(), QString::fromLatin1(c.dataWins ? c.dataVersion : c.programVersion));
        EXPECT_EQ(QDir::currentPath(), m_root.filePath(QStringLiteral("data")));
    }
}

TEST_F(QdxChoice, DataDirectoryCopyNeedsTheHashRecordedAtItsDownload)
{
    writeCopy(dataCopy(), QStringLiteral("7.3.2"));
    writeCopy(programCopy(), QStringLiteral("7.3.1"));
    FakeCore core(m_root.filePath(QStringLiteral("data")));
    publishKivoCoreApi(&core);

    EXPECT_EQ(KivoQDX(programCopy()).databasePath(), programCopy()); // nothing recorded

    const QByteArray digest = QdxDataCopyCheck::sha256OfFile(dataCopy()).toHex();
    ASSERT_EQ(digest.size(), 64);
    QSettings().setValue(QdxDataCopyCheck::recordedHashSetting(), QString::fromLatin1(digest.toUpper()));
    EXPECT_EQ(KivoQDX(programCopy()).databasePath(), dataCopy());

    QByteArray other = digest;
    other[0] = other[0] == '0' ? '1' : '0';
    QSettings().setValue(QdxDataCopyCheck::recordedHashSetting(), QString::fromLatin1(other));
    EXPECT_EQ(KivoQDX(programCopy()).databasePath(), programCopy());
}

TEST_F(QdxChoice, WithoutTheCorePropertyTheCurrentDirectoryIsUntouched)
{
    writeCopy(programCopy(), QStringLiteral("7.3.1"));
    QDir::setCurrent(m_root.filePath(QStringLiteral("data")));
    writeCopy(QDir::current().absoluteFilePath(QStringLiteral("qdx.db")), QStringLiteral("9.0"));
    QDir::setCurrent(m_root.path());
    QdxDataCopyCheck::setVerifier([](const QString&) { return true; });

    const KivoQDX qdx(programCopy());
    EXPECT_EQ(qdx.databasePath(), programCopy());
    EXPECT_EQ(QDir::currentPath(), QDir(m_root.path()).absolutePath());
}

TEST_F(QdxChoice, MissingDatabaseGivesEmptyAnswersAndOneWarningPerQuery)
{
    KivoQDX qdx(m_root.filePath(QStringLiteral("program/none.db")));
    EXPECT_FALSE(qdx.isOpen());
    EXPECT_TRUE(qdx.versionText().isEmpty());

    LogCapture log;
    KivoQDX::Rows rows;
    EXPECT_EQ(qdx.sqlQuery(QStringLiteral("SELECT 1"), rows), KivoQDX::SQL_ERROR);
    EXPECT_TRUE(rows.isEmpty());
    const QStringList warnings = log.messages(QtWarningMsg);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().startsWith(QStringLiteral("KivoQDX::sqlQuery@6269 sqlQuery Error: ")))
        << warnings.first().toStdString();

    EXPECT_EQ(qdx.fetchRows(nullptr, rows), KivoQDX::OK);
    EXPECT_TRUE(qdx.translate(QStringLiteral("qdx.test.greeting")).isEmpty());
    EXPECT_TRUE(qdx.enumItems(209).empty());
    EXPECT_TRUE(qdx.parameterDefinitions().empty());
    EXPECT_TRUE(qdx.close());
}

TEST(QdxKey, ComesFromTheSettingWithABuiltInDefault)
{
    const QByteArray fallback = QdxKey::defaultKeyText();
    EXPECT_EQ(fallback.size(), 39);
    EXPECT_TRUE(fallback.startsWith("aes256:"));
    EXPECT_EQ(QdxKey::keyText(), fallback);

    QSettings().setValue(QdxKey::settingName(), QStringLiteral("aes256:test-key-of-this-test-only-000000"));
    EXPECT_EQ(QdxKey::keyText(), QByteArray("aes256:test-key-of-this-test-only-000000"));
    QSettings().remove(QdxKey::settingName());
}

TEST(QdxKey, BuiltInKeyIsNotInTheBinary)
{
    QFile binary(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(binary.open(QIODevice::ReadOnly));
    const QByteArray image = binary.readAll();
    const QByteArray secret = QdxKey::defaultKeyText().mid(7);
    ASSERT_EQ(secret.size(), 32);
    // No run of 8 key characters stands in the file, as text or as immediates.
    for (int start = 0; start + 8 <= secret.size(); start += 4)
        EXPECT_FALSE(image.contains(secret.mid(start, 8))) << "at " << start;
}

TEST_F(QdxChoice, KeyIsNeverLogged)
{
    QSettings().setValue(QdxKey::settingName(), QStringLiteral("aes256:LoggedKeyProbe0123456789abcdefghij"));
    LogCapture log;
    {
        KivoQDX missing(m_root.filePath(QStringLiteral("program/none.db")));
        KivoQDX::Rows rows;
        missing.sqlQuery(QStringLiteral("SELECT"), rows);
        KivoQDX sample(KivoTest::sampleQdxPath());
        sample.sqlQuery(QStringLiteral("SELECT no_such_column FROM meta"), rows);
    }
    QSettings().remove(QdxKey::settingName());
    EXPECT_FALSE(log.messages().isEmpty());
    for (const QString& line : log.messages())
        EXPECT_FALSE(line.contains(QStringLiteral("LoggedKeyProbe"))) << line.toStdString();
}

#include "KivoCommon/update/UpdateManifest.h"

#include "KivoCommon/update/FileDigest.h"
#include "tests/common/update/UpdateTestCore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

QJsonObject entry(const QString& url, const QString& sha = QString())
{
    return QJsonObject{{QStringLiteral("url"), url}, {QStringLiteral("sha"), sha}};
}

class UpdateManifestTest : public ::testing::Test
{
protected:
    UpdateManifest manifest() const
    {
        return UpdateManifest(updateProgramVersion(), m_core.dataDirectory(), m_core.firmwareDirectories());
    }
    void writeFile(const QString& path, const QByteArray& content) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    UpdateTestCore m_core;
};

TEST_F(UpdateManifestTest, VersionComesFromTheFileName)
{
    const struct
    {
        const char* text;
        VersionList version;
    } cases[] = {
        {"Setup-2025.3.0.0.msi", {2025, 3, 0, 0}},
        {"Setup-2025.2.msi", {2025, 2, 0}},
        {"Setup 7.1.2.3.4.msi", {7, 1, 2, 3}},
        {"Setup.msi", {}},
        {"Setup-2025.msi", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UpdateManifest::versionFromText(QString::fromUtf8(c.text)), c.version);
    }
}

TEST_F(UpdateManifestTest, OffersTheFirstNewerInstallerOnly)
{
    const struct
    {
        const char* what;
        QStringList urls;
        QString offered;
    } cases[] = {
        {"first newer wins", {"https://h/pc/Setup-2025.3.0.0.msi", "https://h/pc/Setup-2025.4.0.0.msi"},
         "https://h/pc/Setup-2025.3.0.0.msi"},
        {"older and equal skipped", {"https://h/pc/Setup-2025.1.9.9.msi", "https://h/pc/Setup-2025.2.0.0.msi",
                                     "https://h/pc/Setup-2025.4.0.0.msi"},
         "https://h/pc/Setup-2025.4.0.0.msi"},
        {"two numbers equal the program", {"https://h/pc/Setup-2025.2.msi"}, ""},
        {"a fourth number counts", {"https://h/pc/Setup-2025.2.0.1.msi"}, "https://h/pc/Setup-2025.2.0.1.msi"},
        {"a version in the host is none", {"https://10.2026.1.1/pc/Setup.msi"}, ""},
        {"a version in the folder is none", {"https://h/2026.1.1/Setup.msi"}, ""},
        {"no versions", {"https://h/pc/Setup.msi", ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonArray array;
        for (const QString& url : c.urls)
            array << entry(url, QStringLiteral("AB"));
        UpdateManifest m = manifest();
        m.parseInstallerEntries(array);
        if (c.offered.isEmpty()) {
            EXPECT_FALSE(m.updatesOffered());
            EXPECT_TRUE(m.offeredUpdates().isEmpty());
        } else {
            ASSERT_EQ(m.offeredUpdates().size(), 1);
            EXPECT_EQ(m.offeredUpdates().first().url.toString(), c.offered);
            EXPECT_EQ(m.offeredUpdates().first().sha, QStringLiteral("AB"));
        }
        EXPECT_TRUE(m.backgroundUpdates().isEmpty());
    }
}

TEST_F(UpdateManifestTest, LocalFilesAreComparedByHashInAnyCase)
{
    const QByteArray qdx = "metadata database";
    writeFile(m_core.dataDirectory() + QStringLiteral("/qdx.db"), qdx);
    writeFile(m_core.dataDirectory() + QStringLiteral("/restrictions.oem"), "restrictions");
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(qdx, QCryptographicHash::Sha1).toHex());
    const struct
    {
        const char* what;
        QJsonValue qdx3;
        QJsonValue restrictions;
        int offered;
        int background;
    } cases[] = {
        {"same, lower case", entry("https://h/qdx.db", sha.toLower()), QJsonValue(), 0, 0},
        {"same, upper case", entry("https://h/qdx.db", sha.toUpper()), QJsonValue(), 0, 0},
        {"qdx differs: offered", entry("https://h/qdx.db", QString(40, '0')), QJsonValue(), 1, 0},
        {"restrictions differ: background", QJsonValue(), entry("https://h/restrictions.oem", sha), 0, 1},
        {"no url: skipped", QJsonObject{{"sha", "00"}}, QJsonObject{{"sha", "00"}}, 0, 0},
        {"not an object: skipped", QJsonValue(QStringLiteral("qdx.db")), QJsonValue(12), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateManifest m = manifest();
        m.checkFileEntry(c.qdx3, QStringLiteral("qdx.db"));
        m.checkFileEntry(c.restrictions, QStringLiteral("restrictions.oem"));
        EXPECT_EQ(m.offeredUpdates().size(), c.offered);
        EXPECT_EQ(m.updatesOffered(), c.offered > 0);
        EXPECT_EQ(m.backgroundUpdates().size(), c.background);
    }
}

TEST_F(UpdateManifestTest, Sha256IsPreferredWhenGiven)
{
    const QString path = m_core.dataDirectory() + QStringLiteral("/qdx.db");
    writeFile(path, "metadata database");
    QJsonObject value = entry("https://h/qdx.db", FileDigest::sha1(path));
    value.insert(QStringLiteral("sha256"), QString(64, 'A'));
    UpdateManifest m = manifest();
    m.checkFileEntry(value, QStringLiteral("qdx.db"));
    ASSERT_EQ(m.offeredUpdates().size(), 1);
    EXPECT_EQ(m.offeredUpdates().first().sha256, QString(64, 'A'));

    value.insert(QStringLiteral("sha256"), FileDigest::sha256(path).toLower());
    UpdateManifest same = manifest();
    same.checkFileEntry(value, QStringLiteral("qdx.db"));
    EXPECT_TRUE(same.offeredUpdates().isEmpty());
}

TEST_F(UpdateManifestTest, FirmwarePresentUnderAnyCaseIsNotFetched)
{
    writeFile(m_core.firmwareDirectory() + QStringLiteral("/Power module A 1.2.kfiz"), "old");
    UpdateManifest m = manifest();
    m.parseFirmwareEntries(QJsonArray{entry("https://h/fw/power%20MODULE%20a%201.2.kfiz", "11"),
                                      entry("https://h/fw/Remote%20A%203.0.kfiz", "22")});
    m.parseFirmwareEntries(QJsonArray{entry("https://h/fw4/Gyro%20module%20A.kfiz", "33")});
    ASSERT_EQ(m.backgroundUpdates().size(), 2);
    EXPECT_EQ(m.backgroundUpdates().at(0).sha, QStringLiteral("22"));
    EXPECT_EQ(m.backgroundUpdates().at(1).sha, QStringLiteral("33"));
    EXPECT_FALSE(m.updatesOffered());
}

TEST_F(UpdateManifestTest, IntervalOnlyFromAString)
{
    const struct
    {
        const char* json;
        uint interval;
    } cases[] = {
        {R"({"update-interval": "86400"})", 86400},
        {R"({"update-interval": 86400})", 0},
        {R"({"update-interval": "soon"})", 0},
        {R"({"update-interval": "-5"})", 0},
        {R"({})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        UpdateManifest m = manifest();
        m.read(QJsonDocument::fromJson(c.json).object());
        EXPECT_EQ(m.updateInterval(), c.interval);
    }
}

} // namespace

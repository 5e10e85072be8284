/*
 * Checks the JSON the crash reporter prepares at startup and the report file that a deliberate
 * crash leaves on disk. Both tests give the reporter a temporary directory of their own, so the
 * crash test can count files without meeting older reports.
 */
#include "gui/platform/CrashReporter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(CrashReporter, StartupDataCarriesTheReleaseAndOnlyAKeyedHashOfTheMachineId)
{
    QTemporaryDir dir;
    CrashReporter reporter(dir.path());
    const QJsonObject data = reporter.startupData();
    EXPECT_EQ(data.value("release").toString(), QStringLiteral("kspc@2025.2.0.0"));
    EXPECT_EQ(data.value("environment").toString(), QStringLiteral("Release"));
    EXPECT_EQ(data.value("sampleRate").toDouble(), 1.0);
    const QString id = data.value("user").toObject().value("id").toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(id).hasMatch()) << id.toStdString();
    const QString raw = QString::fromLatin1(QSysInfo::machineUniqueId());
    // Every string contains the empty string, so an empty raw id would fail the check below
    // without any leak.
    if (!raw.isEmpty()) {
        EXPECT_FALSE(QString::fromUtf8(QJsonDocument(data).toJson()).contains(raw));
    }
    const QJsonObject tags = data.value("tags").toObject();
    EXPECT_TRUE(tags.contains("syslocale"));
    EXPECT_EQ(tags.value("osArch").toString(), QSysInfo::currentCpuArchitecture());
    // Set after the first startupData() call and expected in the second, so the data must reflect
    // later changes.
    reporter.setContext("tool", QJsonObject{{"version", "2025.2.0"}});
    EXPECT_EQ(reporter.startupData().value("contexts").toObject().value("tool").toObject().value("version").toString(),
              QStringLiteral("2025.2.0"));
    EXPECT_EQ(CrashReporter::instance(), &reporter);
}

TEST(CrashReporterDeathTest, ARequestedCrashLeavesAReportAndEndsTheProcess)
{
    QTemporaryDir dir;
    CrashReporter reporter(dir.path());
    const QString reports = reporter.reportsDirectory();
    // The statement runs in a child process, so the crash ends the child and this process goes on
    // to read the directory. The empty pattern accepts any stderr output.
    EXPECT_DEATH(CrashReporter::crashNow(QStringLiteral("requested")), "");
    const QStringList files = QDir(reports).entryList(QDir::Files);
    // Must stop the test here, because first() needs a non-empty list.
    ASSERT_EQ(files.size(), 1);
    QFile report(QDir(reports).absoluteFilePath(files.first()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    EXPECT_TRUE(text.contains("requested"));
    EXPECT_TRUE(text.contains("kspc@2025.2.0.0"));
}

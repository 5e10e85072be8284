// The bridge's crash-report event for a failed support request.
#include "gui/bridge/GuiIO.h"
#include "gui/platform/CrashReporter.h"

#include "engine/core/KivoEngine.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SupportEvent, AnEventIsOneInfoReportUnderItsLoggerAndNothingWithoutAReporter)
{
    // The bridge is never handed a reporter. The first event is sent before a CrashReporter exists
    // and the second after one has been constructed, so the order of these steps is what the test
    // depends on.
    KivoEngine engine; // never started
    GuiIO io(&engine, nullptr, nullptr, nullptr);
    // Without a reporter nothing happens.
    io.sendSentryEvent(QStringLiteral("lost"), QStringLiteral("support_request_failed"));

    // Declared before the reporter, so the directory is removed only after the reporter has been
    // destroyed.
    QTemporaryDir dir;
    CrashReporter reporter(dir.path());
    io.sendSentryEvent(QStringLiteral("Could not create log file"), QStringLiteral("support_request_failed"));
    const QStringList files = QDir(reporter.reportsDirectory()).entryList(QDir::Files);
    // Exactly one file also shows that the earlier event was dropped and not kept for a later
    // reporter.
    ASSERT_EQ(files.size(), 1);
    QFile file(QDir(reporter.reportsDirectory()).absoluteFilePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(report.value("kind").toString(), QStringLiteral("message"));
    // The "value" field is a string that itself holds JSON text, so it needs a second parse before
    // level, logger and message can be read.
    const QJsonObject event = QJsonDocument::fromJson(report.value("value").toString().toUtf8()).object();
    EXPECT_EQ(event.value("level").toString(), QStringLiteral("info"));
    EXPECT_EQ(event.value("logger").toString(), QStringLiteral("support_request_failed"));
    EXPECT_EQ(event.value("message").toString(), QStringLiteral("Could not create log file"));
}

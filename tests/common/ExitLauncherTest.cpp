#include "KivoCommon/ExitLauncher.h"

#include <QCoreApplication>
#include <QSettings>
#include <gtest/gtest.h>

#include <optional>

namespace {

std::optional<QString> stored()
{
    const QSettings settings;
    if (!settings.contains(QLatin1String(kExecuteOnExitKey)))
        return std::nullopt;
    return settings.value(QLatin1String(kExecuteOnExitKey)).toString();
}

void store(const std::optional<QString>& value)
{
    QSettings settings;
    if (value)
        settings.setValue(QLatin1String(kExecuteOnExitKey), *value);
    else
        settings.remove(QLatin1String(kExecuteOnExitKey));
}

QString self()
{
    return QCoreApplication::applicationFilePath();
}

// Every launch is recorded instead of started.
class ExitLauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearExecuteOnExit();
        setExitLaunchHook([this](const QString& path) {
            launched << path;
            return launchSucceeds;
        });
    }
    void TearDown() override
    {
        setExitLaunchHook(nullptr);
        setInstallerTrustCheck(nullptr);
        clearExecuteOnExit();
    }

    QStringList launched;
    bool launchSucceeds = true;
};

} // namespace

TEST_F(ExitLauncherTest, RecordKeepsTheFirstUnlessForced)
{
    struct Case
    {
        const char* name;
        std::optional<QString> before;
        bool force;
        bool self;
        QString after; // "<self>" stands for this program's path
    };
    const QString other = QStringLiteral("/downloads/installer.msi");
    const QString next = QStringLiteral("/downloads/next.msi");
    const Case cases[] = {
        {"nothing stored", std::nullopt, false, false, next},
        {"nothing stored, forced", std::nullopt, true, false, next},
        {"something stored", other, false, false, other},
        {"something stored, forced", other, true, false, next},
        {"an empty record counts as nothing", QString(), false, false, next},
        {"self, nothing stored", std::nullopt, false, true, QStringLiteral("<self>")},
        {"self after an installer", other, false, true, other},
        {"self after an installer, forced", other, true, true, QStringLiteral("<self>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.before);
        if (c.self)
            executeSelfOnExit(c.force);
        else
            setExecuteOnExit(next, c.force);
        EXPECT_EQ(stored(), c.after == QLatin1String("<self>") ? self() : c.after);
    }
}

TEST_F(ExitLauncherTest, ClearRemovesTheRecord)
{
    executeSelfOnExit(true);
    clearExecuteOnExit();
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(ExitLauncherTest, LaunchesOnlyThisProgramOrATrustedFileAndClears)
{
    struct Case
    {
        const char* name;
        std::optional<QString> record; // "<self>" stands for this program's path
        bool trustAll;
        bool launchSucceeds;
        bool launches;
        std::optional<QString> left;
    };
    const QString installer = QStringLiteral("/downloads/installer.msi");
    const QString longest = QStringLiteral("/") + QString(258, QLatin1Char('a'));
    const QString tooLong = longest + QLatin1Char('a');
    const Case cases[] = {
        {"this program", QStringLiteral("<self>"), false, true, true, std::nullopt},
        {"this program, launch fails", QStringLiteral("<self>"), false, false, true, std::nullopt},
        {"an untrusted file", installer, false, true, false, std::nullopt},
        {"a trusted file", installer, true, true, true, std::nullopt},
        {"259 characters", longest, true, true, true, std::nullopt},
        // Kept as it was: a value that is too long stays and is never launched.
        {"260 characters", tooLong, true, true, false, tooLong},
        {"an empty record", QString(), true, true, false, QString()},
        {"no record", std::nullopt, true, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> record =
            c.record == QStringLiteral("<self>") ? std::optional<QString>(self()) : c.record;
        store(record);
        launched.clear();
        launchSucceeds = c.launchSucceeds;
        setInstallerTrustCheck(c.trustAll ? InstallerTrustCheck([](const QString&) { return true; }) : nullptr);

        runExecuteOnExit();

        EXPECT_EQ(launched, c.launches ? QStringList{*record} : QStringList());
        EXPECT_EQ(stored(), c.left);
    }
}

TEST_F(ExitLauncherTest, TrustCheckIsAskedAboutTheRecordedPath)
{
    const QString installer = QStringLiteral("/downloads/signed.msi");
    QStringList asked;
    setInstallerTrustCheck([&](const QString& path) {
        asked << path;
        return false;
    });
    setExecuteOnExit(installer, true);
    runExecuteOnExit();
    EXPECT_EQ(asked, QStringList{installer});
    EXPECT_TRUE(launched.isEmpty());

    // This program needs no trust check.
    asked.clear();
    executeSelfOnExit(true);
    runExecuteOnExit();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(launched, QStringList{self()});
}

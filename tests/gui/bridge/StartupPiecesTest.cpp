/*
 * Covers three decisions at the start and end of a run: turning a file path into a queue item,
 * splitting the command line into a file and a simulation profile, and launching a recorded path
 * on exit. The first two call static functions of StudioApplication and look only at the result.
 * The exit tests first check Launcher::mayLaunch() alone, then store a path in QSettings, install
 * a hook in place of the launch and call runExecuteOnExit(). The stored key and the hook outlive a
 * test body, so the last test clears both.
 */
#include "gui/platform/Launcher.h"
#include "gui/startup/StudioApplication.h"

#include "KivoCommon/ExitLauncher.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(StartupFile, AnExistingFileBecomesAnUnbusyOpenAndAMissingOneNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chair program.kci"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty file is enough to get an item, so its contents play no part here.
    file.close();

    auto item = StudioApplication::openItemFor(path);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->name(), QStringLiteral("open"));
    EXPECT_EQ(item->notify(), QueueNotify::NOBUSY);
    EXPECT_EQ(item->priority(), QueuePriority::DEFAULT);
    EXPECT_STREQ(item->arguments()[0].typeName, "QString");
    // The data pointer is untyped; this cast holds only for the type name checked one line above.
    EXPECT_EQ(*static_cast<const QString*>(item->arguments()[0].data), path);
    EXPECT_EQ(item->arguments()[1].typeName, nullptr);

    EXPECT_FALSE(StudioApplication::openItemFor(dir.filePath(QStringLiteral("missing.kci"))).has_value());
    EXPECT_FALSE(StudioApplication::openItemFor(QString()).has_value());
}

TEST(StartupArguments, SimProfileNeedsAReadableProfileAndTheFirstOtherArgumentIsTheFile)
{
    QString error;
    // The program name is skipped, a.kci is taken and the second file, b.kci, is dropped without
    // an error.
    auto plain = StudioApplication::parseArguments({"kivo-studio", "a.kci", "b.kci"}, &error);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->fileArgument, QStringLiteral("a.kci"));
    EXPECT_FALSE(plain->simProfile.has_value());

    EXPECT_FALSE(StudioApplication::parseArguments({"kivo-studio", "--sim-profile"}, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the next check cannot pass on text left by the previous call.
    error.clear();
    EXPECT_FALSE(StudioApplication::parseArguments({"kivo-studio", "--sim-profile", "/nonexistent/p.json"}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ExitLaunch, OnlyAnExecutableThatIsOurOwnBinaryMayLaunch)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("installer.sh"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    const QString plainFile = dir.filePath(QStringLiteral("notes.txt"));
    QFile notes(plainFile);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    // With the execute bit set, the script can only be refused for what it is, not for its
    // permissions.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    struct Case
    {
        QString path;
        bool allowed;
    };
    const Case cases[] = {
        {QCoreApplication::applicationFilePath(), true},
        {script, false},    // executable, but neither ours nor a trusted installer
        {plainFile, false}, // not an executable: never opened by its type
        {dir.filePath(QStringLiteral("missing")), false},
        {dir.path(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Launcher::mayLaunch(c.path), c.allowed) << c.path.toStdString();
}

TEST(ExitLaunch, OurBinaryIsLaunchedAndClearedWhileAnOverlongRecordIsKeptAndNotRun)
{
    QStringList launched;
    // The path is recorded before mayLaunch() is asked, so the list counts attempts, refused ones
    // included.
    setExitLaunchHook([&launched](const QString& path) {
        launched << path;
        return Launcher::mayLaunch(path);
    });
    QSettings settings;
    settings.setValue(QLatin1String(kExecuteOnExitKey), QCoreApplication::applicationFilePath());
    runExecuteOnExit();
    EXPECT_EQ(launched, QStringList{QCoreApplication::applicationFilePath()});
    EXPECT_FALSE(settings.contains(QLatin1String(kExecuteOnExitKey)));

    // One slash and 259 letters make 260 characters. The list stays at one entry afterwards, so
    // such a record is turned down before the hook is reached.
    const QString overlong = QLatin1Char('/') + QString(259, QLatin1Char('a'));
    ASSERT_EQ(overlong.size(), 260);
    settings.setValue(QLatin1String(kExecuteOnExitKey), overlong);
    runExecuteOnExit();
    EXPECT_EQ(launched.size(), 1);
    EXPECT_EQ(settings.value(QLatin1String(kExecuteOnExitKey)).toString(), overlong);
    // The refused record stays stored, so it is removed by hand. The hook holds a reference to the
    // local list and must be gone before that list is.
    settings.remove(QLatin1String(kExecuteOnExitKey));
    setExitLaunchHook(nullptr);
}

#include "KivoCommon/ShellLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Waits a little for a detached process to leave its mark.
bool appears(const QString& path)
{
    for (int i = 0; i < 100 && !QFileInfo::exists(path); ++i)
        QThread::msleep(20);
    return QFileInfo::exists(path);
}

// An executable script that touches the file beside it named "ran".
QString makeScript(const QDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(ShellLauncher, StartsAProgramDetached)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(openWithShell(makeScript(QDir(dir.path()), QStringLiteral("restart.sh"))));
    EXPECT_TRUE(appears(QDir(dir.path()).filePath(QStringLiteral("ran"))));
}

TEST(ShellLauncher, PathIsNeverReadAsACommand)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A command interpreter would run the part after ";".
    const QString marker = QDir(dir.path()).filePath(QStringLiteral("injected"));
    EXPECT_FALSE(openWithShell(QDir(dir.path()).filePath(QStringLiteral("x; touch ")) + marker));

    // A file whose name holds blanks and ";" is run as that file. Once it
    // has run, so would have anything started before it.
    EXPECT_TRUE(openWithShell(makeScript(QDir(dir.path()), QStringLiteral("up date; touch injected"))));
    EXPECT_TRUE(appears(QDir(dir.path()).filePath(QStringLiteral("ran"))));
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST(ShellLauncher, MissingOrEmptyPathFails)
{
    EXPECT_FALSE(openWithShell(QString()));
    EXPECT_FALSE(openWithShell(QStringLiteral("/no/such/program")));
}

#include "tests/support/TestEnvironment.h"

#include "KivoCommon/BluezProbeWarningFilter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace KivoTest {
namespace {
std::unique_ptr<QTemporaryDir>& homeDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

} // namespace

QString testHome()
{
    return homeDir() ? homeDir()->path() : QString();
}

QString fixturePath(const QString& relative)
{
    return QDir(QStringLiteral(KIVO_SOURCE_DIR "/tests/fixtures")).filePath(relative);
}

QString buildPath(const QString& relative)
{
    return QDir(QStringLiteral(KIVO_BINARY_DIR)).filePath(relative);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void prepareProcessEnvironment()
{
    homeDir() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kivo-test-XXXXXX"));
    const QByteArray home = homeDir()->path().toLocal8Bit();
    ::setenv("HOME", home.constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").constData(), 1);
    // The instance lock and the hand-over socket live here: one per test
    // process, so parallel runs of the program never meet.
    QDir(homeDir()->path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(homeDir()->path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ::setenv("XDG_RUNTIME_DIR", (home + "/runtime").constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // databases/ and i18n/ beside the program are those of the build tree.
    ::setenv("KIVO_PROGRAM_DIR", KIVO_BINARY_DIR, 0);
    // Installed once, before any test or capture installs its own handler:
    // those that pass messages on hand them to this filter.
    Kivo::installBluezProbeWarningFilter();
}

void prepareApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("KivoTest"));
    QCoreApplication::setApplicationName(QStringLiteral("KivoTest"));
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, testHome() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, testHome() + QStringLiteral("/system-settings"));
}

} // namespace KivoTest

#pragma once

#include <QByteArray>
#include <QString>

// Process-wide test set-up shared by every test executable.
// Each test process gets its own home folder, so QSettings, QStandardPaths
// and log files never leak between tests running in parallel.
namespace KivoTest {

// The temporary home of this test process (removed at exit).
QString testHome();

// Absolute path of a file under tests/fixtures/.
QString fixturePath(const QString& relative);

// Absolute path under the build tree (generated fixtures such as databases/qdx.db).
QString buildPath(const QString& relative);

// The whole content of a file; empty when it cannot be read.
QByteArray readFile(const QString& path);

// Prepares environment variables (isolated home, offscreen platform, program
// folder = build tree) and a message filter that drops Qt's "Cannot find a
// running Bluez" warning; must run before the application object exists.
void prepareProcessEnvironment();

// Settings and standard paths; runs once the application object exists.
void prepareApplication();

} // namespace KivoTest

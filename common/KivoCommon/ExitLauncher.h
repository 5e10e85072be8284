#pragma once

#include <QString>

#include <functional>

// The program to start when the application exits: a downloaded installer,
// or this program itself to restart. Recorded under the setting
// "ExecuteOnExit" (user scope, organisation and application settings).
//
// At exit a recorded path of 1 to 259 characters is launched, through the
// shell's default verb, only when it is this program's own executable or the
// installer trust check accepts it; the record is then removed, launched or
// not. An empty or longer value is left stored and not launched.
// The trust check rejects every file until one is installed, so out of the
// box only this program can be started that way.
//
// Free functions; the settings calls may run on any thread, the hooks are
// guarded, runExecuteOnExit belongs to the main thread at exit.

constexpr const char* kExecuteOnExitKey = "ExecuteOnExit";
constexpr int kExecuteOnExitMaxLength = 259;

// Stores path when force is set or nothing (or an empty text) is stored yet.
void setExecuteOnExit(const QString& path, bool force);
// setExecuteOnExit with this program's own executable path.
void executeSelfOnExit(bool force);
void clearExecuteOnExit();

// Launches the recorded program as described above.
void runExecuteOnExit();

// Decides whether a recorded file other than this program may be launched
// (a signed installer from the maker). Null restores the default, which
// rejects everything.
using InstallerTrustCheck = std::function<bool(const QString& path)>;
void setInstallerTrustCheck(InstallerTrustCheck check);

// What launches the program; true when it started. Null restores the
// platform shell launch (openWithShell). Tests use it to watch launches.
using ExitLaunchHook = std::function<bool(const QString& path)>;
void setExitLaunchHook(ExitLaunchHook hook);

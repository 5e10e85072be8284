#pragma once

#include <QString>

// How the program recorded under "ExecuteOnExit" is started: only an
// executable file, only this program's own binary or an installer the
// verifier trusts, checked again on the resolved path right before it is
// started without a shell and without arguments. Main thread at exit.
class Launcher
{
public:
    // Hooks the checks and the launch into runExecuteOnExit.
    static void install();
    // The check at launch time; true when path may run.
    static bool mayLaunch(const QString& path);
    // mayLaunch, then a detached start; true when it started.
    static bool launch(const QString& path);
};

#pragma once

#include "bluetooth/service/ServiceControl.h"

#include <QString>

namespace KivoBluetooth {

// Runs this program again through pkexec, with the one argument
// "--start-bt-service", and waits for it while the application keeps
// processing its events. No shell is involved: the program path and the
// argument are handed over as they are. The caller's thread.
class PkexecServiceStarter : public ElevatedStarter
{
public:
    // pkexec's exit codes when the user dismissed the prompt or was not authorised.
    static constexpr int Dismissed = 126;
    static constexpr int NotAuthorised = 127;
    // How long to wait for the elevated copy before giving up on it.
    static constexpr int WaitLimitMs = 5 * 60 * 1000;

    // An empty program means this program (QCoreApplication::applicationFilePath).
    explicit PkexecServiceStarter(QString program = QString());

    bool launch() override;

private:
    QString m_program;
};

} // namespace KivoBluetooth

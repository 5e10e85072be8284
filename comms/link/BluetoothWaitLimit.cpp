/*
 * Reads the wait limit from the settings on every call and forces it into range.
 */
#include "comms/link/BluetoothWaitLimit.h"

#include <QSettings>

#include <algorithm>

namespace KivoComms {

int BluetoothWaitLimit::current()
{
    const QSettings settings;
    bool ok = false;
    const int stored = settings.value(QLatin1String(SettingKey)).toInt(&ok);
    if (!ok)
        return DefaultMs;
    // A stored 0 gives 1000, not the default.
    return std::clamp(stored, MinimumMs, MaximumMs);
}

} // namespace KivoComms

/*
 * Builds a short-lived BluetoothSupportService for each query or start, and recognises and runs
 * the command-line mode that only starts the service.
 */
#include "bluetooth/service/BluetoothServiceFunctions.h"

#include "bluetooth/service/BluetoothSupportService.h"
#include "bluetooth/service/PkexecServiceStarter.h"
#include "bluetooth/service/SystemdServiceControl.h"

using namespace KivoBluetooth;

namespace {

// The service holds references to the locals here, so the callback must not keep it beyond its
// return.
bool withService(const std::function<bool(BluetoothSupportService&)>& use)
{
    SystemdServiceControl control;
    PkexecServiceStarter elevated;
    BluetoothSupportService service(control, *systemClock(), elevated);
    return use(service);
}

} // namespace

bool isBluetoothServiceRunning()
{
    return withService([](BluetoothSupportService& service) { return service.isRunning(); });
}

bool startBluetoothService(bool elevateIfDenied)
{
    return withService([elevateIfDenied](BluetoothSupportService& service) { return service.start(elevateIfDenied); });
}

bool launchElevatedServiceStarter()
{
    return PkexecServiceStarter().launch();
}

bool isStartBtServiceMode(const QStringList& arguments)
{
    return arguments.size() >= 2 && arguments.at(1) == QLatin1String(StartBtServiceArgument);
}

int runStartBtServiceMode()
{
    // Passing false keeps an elevated copy that is denied as well from launching yet another one.
    return startBluetoothService(false) ? 0 : 1;
}

/*
 * Turns the radio's signal-based pairing into a blocking yes or no. Pairing and unpairing share
 * one path that compares the key's current status with the wanted one, asks the radio only when
 * they differ, and then waits for a signal or the time limit. The answer comes from reading the
 * status again, not from how the wait ended.
 */
#include "comms/link/BluetoothPairing.h"

#include "comms/link/BluetoothWaitLimit.h"

#include "bluetooth/BoundedWait.h"
#include "bluetooth/discovery/BluetoothLocalDevice.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"

#include "KivoCommon/LogCategories.h"

namespace KivoComms {

bool BluetoothPairing::pair(QtBluetoothWCLTask* task, const QBluetoothAddress& key)
{
    return request(task, key, true);
}

bool BluetoothPairing::unpair(QtBluetoothWCLTask* task, const QBluetoothAddress& key)
{
    return request(task, key, false);
}

bool BluetoothPairing::request(QtBluetoothWCLTask* task, const QBluetoothAddress& key, bool paired)
{
    task = QtWCLThread::taskOr(task);
    BluetoothLocalDevice local(nullptr, task);
    if (!local.isValid())
        return false;
    const auto wanted = paired ? BluetoothLocalDevice::Paired : BluetoothLocalDevice::Unpaired;
    if (local.pairingStatus(key) == wanted)
        return true;
    KivoBluetooth::BoundedWait wait(task->clock());
    // Connected before the request goes out, so an answer that comes at once is not missed.
    // Results for other addresses leave the wait running.
    QObject::connect(&local, &BluetoothLocalDevice::pairingFinished, wait.context(),
                     [&wait, key](QBluetoothAddress address, BluetoothLocalDevice::Pairing) {
                         if (address == key)
                             wait.succeed();
                     });
    QObject::connect(&local, QOverload<BluetoothLocalDevice::Error>::of(&BluetoothLocalDevice::error), wait.context(), [&wait] { wait.fail(); });
    local.requestPairing(key, wanted);
    const int limitMs = BluetoothWaitLimit::current();
    wait.run(limitMs);
    if (wait.timedOut())
        qCWarning(logTransportBt()).noquote() << "KivoComms::KivoBluetoothConnection::pair" << "no answer within"
                                              << limitMs << "ms";
    // After a timeout or error this still gives true if the radio has reached the wanted status by
    // now.
    return local.pairingStatus(key) == wanted;
}

} // namespace KivoComms

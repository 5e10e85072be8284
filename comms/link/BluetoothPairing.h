#pragma once

#include <QBluetoothAddress>

class QtBluetoothWCLTask;

namespace KivoComms {

// Pairs or unpairs the local radio with a chair's key and reads the outcome.
// A request that gets no answer within the wait limit (BluetoothWaitLimit)
// counts as failed. Runs a local event loop on the calling thread, which must
// not be the Bluetooth-stack thread; reentrant.
class BluetoothPairing
{
public:
    // Paired afterwards; a key that is paired already is not asked again.
    static bool pair(QtBluetoothWCLTask* task, const QBluetoothAddress& key);
    // Unpaired afterwards; a key that is not paired is left alone.
    static bool unpair(QtBluetoothWCLTask* task, const QBluetoothAddress& key);

private:
    static bool request(QtBluetoothWCLTask* task, const QBluetoothAddress& key, bool paired);
};

} // namespace KivoComms

#pragma once

#include <memory>

namespace KivoBluetooth {

class BtManager;
class BtRfcommClient;
class BtRfcommServer;

// Result codes of the Bluetooth kit. Every kit call returns 0 on success and a
// non-zero code otherwise; the stack task hands a code on unchanged as the kit
// code of its error value. Codes a scripted failure chooses pass through as well.
enum BtKitCode : int {
    BtOk = 0,
    BtAlreadyOpen = 1001,          // another manager is open on this machine
    BtNotOpen = 1002,              // the manager is not open
    BtRadioUnavailable = 1003,     // no radio given, or the radio is not available
    BtDeviceUnknown = 1004,        // the stack does not know the remote device
    BtDiscoveryRunning = 1005,     // an inquiry runs already on this radio
    BtInvalidArgument = 1006,      // channel above 32, name too long, encryption without authentication
    BtLinkOpen = 1007,             // a setter while the link is open
    BtLinkBusy = 1008,             // connect or listen while not disconnected or closed
    BtNotConnected = 1009,         // write or disconnect while not connected
    BtNotListening = 1010,         // close of a server that is not listening
    BtConnectionRefused = 1011,    // nothing listens on the remote channel
    BtHostUnreachable = 1012,      // the remote device did not answer
    BtAuthenticationFailed = 1013, // wrong PIN or no answer to a pairing request
    BtAuthenticationRejected = 1014, // the numeric comparison was not confirmed
    BtNotPaired = 1015,            // unpair of a device that is not paired
    BtConnectAborted = 1016,       // a connect ended by disconnect before it completed
};

// Disconnect reasons carried by the kit's disconnect events.
enum BtDisconnectReason : int {
    BtLocalDisconnect = 0, // this side took the link down
    BtRemoteLeft = 1,      // the remote device closed the link
    BtLinkLost = 2,        // the radio link was lost
};

// The Bluetooth kit: makes the manager and the RFCOMM links. One implementation
// per platform radio stack; the simulated radio serves tests, CI and the tool.
// Every object it makes belongs to the thread that made it (the Bluetooth-stack
// thread) and raises its events there; the factory itself is thread-safe.
class BtKit
{
public:
    virtual ~BtKit() = default;
    virtual std::unique_ptr<BtManager> createManager() = 0;
    virtual std::unique_ptr<BtRfcommClient> createRfcommClient() = 0;
    virtual std::unique_ptr<BtRfcommServer> createRfcommServer() = 0;
};

} // namespace KivoBluetooth

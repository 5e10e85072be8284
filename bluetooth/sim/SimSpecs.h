#pragma once

#include "bluetooth/kit/BtRadio.h"

#include <QBluetoothAddress>
#include <QString>
#include <QVector>

namespace KivoBluetooth {

// A local radio of the simulated machine.
struct SimRadioSpec
{
    QBluetoothAddress address;
    QString name;
    BtStackKind stack = BtStackKind::Simulated;
    bool available = true;
};

enum class SimPairingMethod {
    Ssp,       // secure simple pairing: the stack asks to confirm a number
    LegacyPin, // the stack asks for a PIN; only the device's PIN pairs
};

// A remote device within reach of the simulated radios.
struct SimDeviceSpec
{
    QBluetoothAddress address;
    QString name;
    quint32 classOfDevice = 0;
    bool paired = false;
    bool discoverable = true; // found by an inquiry without a script
    SimPairingMethod pairing = SimPairingMethod::Ssp;
    QString pin; // legacy pairing: the PIN the device expects
    QVector<BtServiceRecord> services;
};

// What one connect to a device does.
struct SimConnectPlan
{
    enum class Outcome {
        Succeed,    // connected after delayMs
        Fail,       // onConnect(code) after delayMs
        FailAtOnce, // the connect call itself returns code
        Never,      // stays connecting until disconnected
    };
    Outcome outcome = Outcome::Succeed;
    int delayMs = 0;
    int code = 0;

    static SimConnectPlan succeedAfter(int delayMs) { return {Outcome::Succeed, delayMs, 0}; }
    static SimConnectPlan failAfter(int delayMs, int code) { return {Outcome::Fail, delayMs, code}; }
    static SimConnectPlan failAtOnce(int code) { return {Outcome::FailAtOnce, 0, code}; }
    static SimConnectPlan never() { return {Outcome::Never, 0, 0}; }
};

// What one inquiry reports. Duplicates in finds are reported twice.
struct SimInquiryPlan
{
    static constexpr int LengthBasedDuration = -1; // the inquiry length in 1.28 s units

    QVector<QBluetoothAddress> finds;
    int result = 0;     // of the discovering-completed event
    int durationMs = 0; // from start to completion, on the kit's clock
};

// Calls the simulated stack has served, for tests that check what was asked.
struct SimKitStats
{
    int managerOpens = 0;
    int discovers = 0;
    int pairedQueries = 0;
    int pairs = 0;
    int unpairs = 0;
    int serviceEnumerations = 0;
    int connects = 0;
    int writes = 0;
    int numericComparisons = 0;
    int pinRequests = 0;
};

// A service a simulated server publishes while it listens.
struct SimListeningService
{
    QBluetoothUuid uuid;
    QString name;
    quint8 channel = 0;
    bool authentication = false;
    bool encryption = false;
};

} // namespace KivoBluetooth

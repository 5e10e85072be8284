#pragma once

#include <QDebug>
#include <QMetaType>

// The Bluetooth-stack task's error value, carried by its error signal with the
// handle it concerns. A value type, passed by value across threads.
struct QtBluetoothWCLError
{
    // What failed.
    enum Operation : int {
        None = 0,
        NoRadio = 1,            // no available radio
        LocalRadioMismatch = 2, // the local radio address given is not the selected radio's
        Pair = 3,
        ClientBusy = 4,         // connect on a client that is not disconnected
        NotConnected = 5,       // send on a link that is not connected
        Send = 6,
        PairedQuery = 8,
        Connect = 9,
        Listen = 11,
        Inquiry = 12,           // also a failed manager open
        ServiceDiscovery = 13,
        NoSuchHandle = 14,
    };

    // Codes other than the kit's own.
    static constexpr int RefusedByTask = -1; // the task refused the request itself
    static constexpr int SafetyTimeout = 10; // a connect heard nothing in time

    int code = RefusedByTask; // the kit's result code when a kit call failed
    int operation = None;

    // Whether the public Bluetooth classes' error() reports it: a failure of
    // the kit, or of an inquiry (a manager that did not open among them).
    bool isReportedFailure() const { return operation == Inquiry || code > 0; }

    friend bool operator==(const QtBluetoothWCLError& a, const QtBluetoothWCLError& b)
    {
        return a.code == b.code && a.operation == b.operation;
    }
    friend bool operator!=(const QtBluetoothWCLError& a, const QtBluetoothWCLError& b) { return !(a == b); }
};

Q_DECLARE_METATYPE(QtBluetoothWCLError)

inline QDebug operator<<(QDebug debug, const QtBluetoothWCLError& error)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "{code " << error.code << ", operation " << error.operation << "}";
    return debug;
}

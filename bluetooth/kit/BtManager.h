#pragma once

#include <QBluetoothAddress>
#include <QString>

namespace KivoBluetooth {

class BtRadio;

// Events of the manager, raised on its thread. The pairing handlers answer
// through their out-arguments before they return.
class BtManagerEvents
{
public:
    virtual ~BtManagerEvents() = default;
    virtual void onDiscoveringStarted(BtRadio* radio) = 0;
    virtual void onDeviceFound(BtRadio* radio, const QBluetoothAddress& address) = 0;
    virtual void onDiscoveringCompleted(BtRadio* radio, int result) = 0;
    // Secure simple pairing: set confirm to accept the number shown.
    virtual void onNumericComparison(BtRadio* radio, const QBluetoothAddress& address, quint32 number,
                                     bool& confirm) = 0;
    // Legacy pairing: set pin to the PIN to answer; an empty PIN refuses.
    virtual void onPinRequest(BtRadio* radio, const QBluetoothAddress& address, QString& pin) = 0;
    virtual void onAuthenticationCompleted(BtRadio* radio, const QBluetoothAddress& address, int result) = 0;
};

// The kit's manager: holds the machine's radios. Made, opened and closed on the
// Bluetooth-stack thread, which receives its events. radioCount and radio may
// also be called from other threads (the task's direct radio queries).
class BtManager
{
public:
    virtual ~BtManager() = default;
    // Fails while another manager is open on the machine.
    virtual int open() = 0;
    virtual int close() = 0;
    virtual bool isOpen() const = 0;
    virtual int radioCount() const = 0;
    // The radio at index (the kit's stack order), or null past the end. It
    // belongs to the manager and lives as long as the manager does.
    virtual BtRadio* radio(int index) = 0;
    // Attaches the event handler; null detaches.
    virtual void setEvents(BtManagerEvents* events) = 0;
};

} // namespace KivoBluetooth

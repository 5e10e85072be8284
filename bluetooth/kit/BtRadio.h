#pragma once

#include <QBluetoothAddress>
#include <QBluetoothUuid>
#include <QString>
#include <QVector>

#include <optional>

namespace KivoBluetooth {

// The radio stack a radio belongs to, in the kit's order.
// Simulated: the simulated kit, which belongs to no platform.
enum class BtStackKind : int { BlueSoleil = 0, Microsoft = 1, Toshiba = 2, Other = 3, Simulated = 4 };

// One record of a remote device's service enumeration.
struct BtServiceRecord
{
    QBluetoothUuid uuid;
    quint8 channel = 0; // RFCOMM server channel
    QString name;
};

// One local radio of the manager. Value getters clear their outputs first.
// isAvailable, stackKind, getAddress and getName may be called from any thread;
// everything else runs on the manager's thread, and the outcomes of pair and
// discover follow as the manager's events.
class BtRadio
{
public:
    virtual ~BtRadio() = default;

    virtual bool isAvailable() const = 0;
    virtual BtStackKind stackKind() const = 0;
    virtual int getAddress(QBluetoothAddress& address) const = 0;
    virtual int getName(QString& name) const = 0;

    // What the stack knows of a remote device; fails when it does not know it.
    virtual int getRemoteClassOfDevice(const QBluetoothAddress& device, quint32& classOfDevice) = 0;
    virtual int getRemoteName(const QBluetoothAddress& device, QString& name) = 0;
    virtual int getRemotePaired(const QBluetoothAddress& device, bool& paired) = 0;

    // 0: the request was taken; the outcome follows as onAuthenticationCompleted.
    virtual int pair(const QBluetoothAddress& device) = 0;
    virtual int unpair(const QBluetoothAddress& device) = 0;
    // A device inquiry of the given length; fails while one runs. 0: the
    // discovering-started, device-found and discovering-completed events follow.
    virtual int discover(quint8 length) = 0;
    // The remote device's services, all of them or those of one UUID. Blocks
    // until the device has answered; records is emptied first.
    virtual int enumerateServices(const QBluetoothAddress& device, const std::optional<QBluetoothUuid>& uuid,
                                  QVector<BtServiceRecord>& records) = 0;
};

} // namespace KivoBluetooth

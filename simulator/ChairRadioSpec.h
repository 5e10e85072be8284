#pragma once

#include "bluetooth/sim/SimSpecs.h"

#include <QBluetoothAddress>
#include <QString>

namespace KivoChairSim {

// How the simulated chair's access key appears on the simulated radio.
// Value type.
struct ChairRadioSpec
{
    static QBluetoothAddress defaultAddress() { return QBluetoothAddress(QStringLiteral("02:4B:56:20:00:01")); }

    QBluetoothAddress address = defaultAddress();
    QString name; // empty: the chair profile's name
    quint32 classOfDevice = 0x093C;
    bool paired = false;
    KivoBluetooth::SimPairingMethod pairing = KivoBluetooth::SimPairingMethod::Ssp;
    QString pin;
    // Without the service record only channel 4 finds the chair.
    bool publishService = true;
};

} // namespace KivoChairSim

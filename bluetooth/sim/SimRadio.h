#pragma once

#include "bluetooth/kit/BtRadio.h"
#include "bluetooth/sim/SimWorld.h"

#include <memory>

namespace KivoBluetooth {

class SimManager;

// One simulated local radio: the world's radio at its index, reached through
// the manager that made it. The value getters are thread-safe; the rest runs on
// the manager's thread and raises the manager's events.
class SimRadio : public BtRadio
{
public:
    SimRadio(std::shared_ptr<SimWorld> world, SimManager& manager, int index);

    bool isAvailable() const override;
    BtStackKind stackKind() const override;
    int getAddress(QBluetoothAddress& address) const override;
    int getName(QString& name) const override;

    int getRemoteClassOfDevice(const QBluetoothAddress& device, quint32& classOfDevice) override;
    int getRemoteName(const QBluetoothAddress& device, QString& name) override;
    int getRemotePaired(const QBluetoothAddress& device, bool& paired) override;

    int pair(const QBluetoothAddress& device) override;
    int unpair(const QBluetoothAddress& device) override;
    int discover(quint8 length) override;
    int enumerateServices(const QBluetoothAddress& device, const std::optional<QBluetoothUuid>& uuid,
                          QVector<BtServiceRecord>& records) override;

    int index() const { return m_index; }
    // Runs the device's pairing requests and then the authentication outcome.
    void authenticate(const QBluetoothAddress& device);

private:
    // With the world's lock held: the device when the radio can reach it, else
    // why not; counts the call in counter when one is given.
    int reach(const QBluetoothAddress& address, SimWorld::Device*& device, int* counter = nullptr);

    std::shared_ptr<SimWorld> m_world;
    SimManager& m_manager;
    const int m_index;
};

} // namespace KivoBluetooth

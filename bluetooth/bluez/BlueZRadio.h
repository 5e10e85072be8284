#pragma once

#include "bluetooth/kit/BtRadio.h"

#include <QMap>
#include <QSet>

#include <memory>

class QTimer;

namespace KivoBluetooth {

class BlueZBus;
class BlueZManager;

// The radio of the BlueZ kit: BlueZ's first adapter. Available while BlueZ
// is on the bus and the adapter is there and powered. The getters and
// isAvailable ask BlueZ each time (bounded) and may run on any thread;
// pairing and inquiries run on the manager's thread, their outcomes follow
// as the manager's events.
class BlueZRadio : public BtRadio
{
public:
    static constexpr int PairTimeoutMs = 60000;
    static constexpr int InquiryUnitMs = 1280;

    BlueZRadio(std::shared_ptr<BlueZBus> bus, BlueZManager& manager);
    ~BlueZRadio() override;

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

    // From the manager (its thread).
    void deviceSeen(const QBluetoothAddress& address);
    void lost();
    void closing();
    // The agent answered a pairing request of the device with result.
    void answered(const QBluetoothAddress& address, int result);

private:
    // The adapter's path and the device's, or the code why not.
    int reach(const QBluetoothAddress& device, QString& devicePath) const;
    int remoteProperties(const QBluetoothAddress& device, QVariantMap& properties) const;
    void finishInquiry(int result);
    void pairReplied(const QBluetoothAddress& device, const QString& errorName);

    std::shared_ptr<BlueZBus> m_bus;
    BlueZManager& m_manager;
    // Manager's thread only:
    QTimer* m_inquiryTimer = nullptr;
    QString m_inquiryAdapter;
    QSet<quint64> m_found;
    QMap<QBluetoothAddress, int> m_pairing; // our own pairings: the agent's last answer
};

} // namespace KivoBluetooth

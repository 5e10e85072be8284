#pragma once

#include "bluetooth/kit/BtManager.h"
#include "bluetooth/kit/BtRadio.h"
#include "bluetooth/stack/BtStackSetup.h"
#include "bluetooth/stack/LinkRegistry.h"
#include "bluetooth/stack/PairingGate.h"
#include "bluetooth/stack/QtBluetoothWCLError.h"
#include "bluetooth/stack/RadioSelector.h"
#include "bluetooth/stack/RemoteDeviceTable.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QBluetoothServiceInfo>
#include <QBluetoothUuid>
#include <QList>
#include <QObject>
#include <QtBluetooth/qbluetooth.h>

#include <memory>

namespace KivoBluetooth {
class TaskLinks;
}

// The Bluetooth-stack task: owns every object of the Bluetooth kit (the
// manager with its radios, every RFCOMM client and server) and receives all of
// their events. It lives on the thread "thread_QtWCL" (QtWCLThread); other
// threads reach it only by invoking its slots by name, queued or
// blocking-queued, and hear it through its signals. A link is known outside
// only by its handle, which every signal about it carries; reports that
// concern no link use the caller's handle or 0.
//
// Three queries are called directly from other threads: getLocalRadio,
// getBluetoothDriverName and gotRadio. They use only the radio lookup, which
// is guarded by a lock; a report of theirs is emitted on the caller's thread.
class QtBluetoothWCLTask : public QObject, private KivoBluetooth::BtManagerEvents
{
    Q_OBJECT

public:
    // Class of device: major and minor device class bits, and the access keys'
    // value (major class Health, minor class personal mobility device).
    static constexpr quint32 DeviceClassMask = 0x1FFC;
    static constexpr quint32 AccessKeyDeviceClass = 0x093C;
    static constexpr int NamePollIntervalMs = 1000;

    // What listen offers unless told otherwise.
    static QBluetoothUuid defaultServiceUuid();
    static QString defaultServiceName();
    static QBluetooth::SecurityFlags defaultSecurityFlags();

    explicit QtBluetoothWCLTask(KivoBluetooth::BtStackSetup setup);
    ~QtBluetoothWCLTask() override;

    // For the link operations, on the task's thread.
    KivoBluetooth::LinkRegistry& links() { return m_links; }
    // Thread-safe: the public Bluetooth classes time their waits on this clock.
    KivoBluetooth::KeepAwake& keepAwake() { return *m_setup.keepAwake; }
    KivoBluetooth::Clock& clock() { return *m_setup.clock; }
    // The radio lookup; without a radio it reports {-1, NoRadio} for handle.
    KivoBluetooth::BtRadio* getRadio(uint handle);
    // The selected radio without a lookup; null before one was selected.
    KivoBluetooth::BtRadio* selectedRadio() const { return m_radios.selected(); }
    // Adds the device to the known-device list when it is not there.
    void cacheRemoteKSKIfNecessary(const QBluetoothAddress& device);
    // Any thread: a handle for a caller that is not a link.
    uint reserveCallerHandle() { return m_links.reserveHandle(); }

    // A device value: the address with the name and class of device that the
    // radio reports for it (empty and 0 when it cannot tell).
    static QBluetoothDeviceInfo remoteDeviceInfo(KivoBluetooth::BtRadio* radio, const QBluetoothAddress& device);
    // A service value from one record of a service enumeration.
    static QBluetoothServiceInfo toServiceInfo(const KivoBluetooth::BtServiceRecord& record,
                                               const QBluetoothDeviceInfo& device);

signals:
    void WCLTaskReady();
    void inquiryFinished();
    void pairingFinished(QBluetoothAddress remoteKSKAddress);
    void addRemoteKSK(QBluetoothAddress remoteKSKAddress, QString remoteKSKName, uint remoteKSKClassOfDevice);
    void remoteKSKNameChanged(QBluetoothAddress remoteKSKAddress, QString remoteKSKName);
    void serviceDiscovered(QBluetoothServiceInfo);
    void serviceDiscoveryFinished();
    void error(uint, QtBluetoothWCLError);
    void connected(uint, QBluetoothDeviceInfo);
    void disconnected(uint);
    void dataReceived(uint, QByteArray data);
    void dataSent(uint, int size);
    void listening(uint);
    // A service discovery for the caller's handle is over, on every path (also
    // when it was refused without serviceDiscoveryFinished), so that an agent
    // ends on its own request and not on another agent's.
    void serviceDiscoveryEnded(uint);

public slots:
    void registerServer(uint* handle);
    void registerClient(uint* handle);
    void unregisterClient(uint handle);
    void unregisterServer(uint handle);
    void run();
    void stop();

    void doInquiry(uint handle, int timeout);
    void doServiceDiscovery(uint handle, QString localRadioAddress, QString remoteKSKAddress,
                            QList<QBluetoothUuid> uuids);
    void doServiceDiscovery(uint handle, QString localRadioAddress, QString remoteKSKAddress);
    bool getLocalRadio(QBluetoothAddress& radioAddress, QString& radioName);
    void getPaired(uint handle, QString localRadioAddress, QString remoteKSKAddress, bool* paired);
    void pair(uint handle, QString localRadioAddress, QString remoteKSKAddress);
    void unpair(uint handle, QString localRadioAddress, QString remoteKSKAddress);

    // Links (the handle of a registered client or server).
    void connect(uint handle, QBluetoothAddress remoteKSKAddress, ushort rfCommServerChannel);
    void disconnect(uint handle);
    void sendData(uint handle, QByteArray data);
    void listen(uint handle, QBluetoothUuid uuid, QString serviceName, QBluetooth::SecurityFlags flags);
    void listen(uint handle, QBluetoothUuid uuid, QString serviceName);
    void listen(uint handle, QBluetoothUuid uuid);
    void listen(uint handle);
    void serverAddress(uint handle, QString* serverKSKAddress);
    void serverPort(uint handle, int* port);

    QString getBluetoothDriverName();
    bool gotRadio();
    void checkForRemoteKSKNameChanges();

private:
    // Manager events.
    void onDiscoveringStarted(KivoBluetooth::BtRadio* radio) override;
    void onDeviceFound(KivoBluetooth::BtRadio* radio, const QBluetoothAddress& address) override;
    void onDiscoveringCompleted(KivoBluetooth::BtRadio* radio, int result) override;
    void onNumericComparison(KivoBluetooth::BtRadio* radio, const QBluetoothAddress& address, quint32 number,
                             bool& confirm) override;
    void onPinRequest(KivoBluetooth::BtRadio* radio, const QBluetoothAddress& address, QString& pin) override;
    void onAuthenticationCompleted(KivoBluetooth::BtRadio* radio, const QBluetoothAddress& address,
                                   int result) override;

    // Whether localRadioAddress names the radio; reports {-1, LocalRadioMismatch} when not.
    bool checkLocalRadio(uint handle, KivoBluetooth::BtRadio* radio, const QString& localRadioAddress);
    void runServiceDiscovery(uint handle, const QString& localRadioAddress, const QString& remoteKSKAddress,
                             const QList<QBluetoothUuid>& uuids);
    void emitServices(KivoBluetooth::BtRadio* radio, const QBluetoothAddress& device,
                      const QVector<KivoBluetooth::BtServiceRecord>& records);

    KivoBluetooth::BtStackSetup m_setup;
    KivoBluetooth::LinkRegistry m_links;
    std::unique_ptr<KivoBluetooth::ClockTimer> m_namePollTimer; // made by run, on the task's thread
    KivoBluetooth::RemoteDeviceTable m_devices;
    std::unique_ptr<KivoBluetooth::BtManager> m_manager;
    KivoBluetooth::RadioSelector m_radios;
    KivoBluetooth::PairingGate m_pairingGate;
    std::unique_ptr<KivoBluetooth::TaskLinks> m_linkOps; // handles every link's kit events
};

#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

namespace KivoTest {

// A private D-Bus daemon and, on it, the BlueZ stand-in (bluez_standin.py
// over python3-dbusmock). Both are processes of the test: the destructor
// stops whatever still runs, also after a failed assertion. The kit reaches
// the stand-in through KIVO_BLUEZ_BUS_ADDRESS (see environment()).
class BlueZStandIn
{
public:
    // Empty when the machine can run the stand-in, else why not.
    static QString unavailableReason();

    BlueZStandIn();
    ~BlueZStandIn();

    BlueZStandIn(const BlueZStandIn&) = delete;
    BlueZStandIn& operator=(const BlueZStandIn&) = delete;

    // The bus alone: without the stand-in BlueZ is missing from it.
    bool startBus(QString* error);
    // For a fixture's SetUp: the test skipped where the stand-in cannot run,
    // failed when the bus does not start, else the bus started.
    void startBusForTest();
    // The stand-in with the parameters (see the script); returns once it owns
    // BlueZ's name on the bus.
    bool startBlueZ(const QJsonObject& parameters, QString* error);
    void stopBlueZ();

    QString busAddress() const { return m_address; }
    // The process environment with the bus named for the kit.
    QProcessEnvironment environment() const;
    // Sets the variable in this process too (for a kit made by the test).
    void exportAddress() const;

private:
    bool blueZOnBus() const;

    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_blueZ;
    QString m_address;
};

} // namespace KivoTest

#include "simulator/ChairRadioSetup.h"

#include "bluetooth/bluez/BlueZBtKit.h"
#include "bluetooth/sim/SimBtKit.h"
#include "bluetooth/sim/SimEchoPeer.h"
#include "simulator/ChairRadioDevice.h"
#include "simulator/SimulatedChair.h"

namespace KivoChairSim {

namespace {

using namespace KivoBluetooth;

// The devices besides the chair that the simulated radio reaches.
void addOtherDevices(SimBtKit& kit)
{
    SimDeviceSpec echo;
    echo.address = QBluetoothAddress(QLatin1String(ChairRadioSetup::EchoDeviceAddress));
    echo.name = QStringLiteral("Echo device");
    echo.classOfDevice = 0x001F00; // uncategorised: no access key
    echo.services.append({QBluetoothUuid(QBluetoothUuid::SerialPort), 4, QStringLiteral("Echo serial link")});
    kit.addDevice(echo);
    kit.setPeer(echo.address, 4, SimEchoPeer::factory());
    SimDeviceSpec phone;
    phone.address = QBluetoothAddress(QLatin1String(ChairRadioSetup::PhoneAddress));
    phone.name = QStringLiteral("Phone");
    phone.classOfDevice = 0x5A020C;
    kit.addDevice(phone);
}

} // namespace

ChairRadioSetup::ChairRadioSetup(Kind kind, const ChairProfile& profile)
    : m_kind(kind)
{
    if (kind == Kind::BlueZ) {
        m_kit = std::make_shared<BlueZBtKit>();
        return;
    }
    m_sim = SimBtKit::withDefaultRadio();
    m_kit = m_sim;
    m_chair = std::make_shared<SimulatedChair>(profile);
    m_device = ChairRadioDevice::plugIn(m_sim, m_chair);
    addOtherDevices(*m_sim);
}

ChairRadioSetup::~ChairRadioSetup() = default;

QString ChairRadioSetup::chairAddress() const
{
    return m_device ? m_device->address().toString() : QString();
}

QString ChairRadioSetup::unavailableReason(const std::shared_ptr<BtKit>& kit)
{
    const auto* blueZ = dynamic_cast<const BlueZBtKit*>(kit.get());
    return blueZ ? blueZ->unavailableReason() : QString();
}

} // namespace KivoChairSim

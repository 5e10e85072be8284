#include "ToolRadio.h"

#include "ToolCommand.h"

#include "bluetooth/bluez/BlueZBtKit.h"
#include "bluetooth/sim/SimBtKit.h"
#include "bluetooth/sim/SimEchoPeer.h"
#include "simulator/ChairRadioDevice.h"
#include "simulator/SimulatedChair.h"

namespace {

using namespace KivoBluetooth;

// The devices besides the chair that the simulated radio reaches.
void addOtherDevices(SimBtKit& kit)
{
    SimDeviceSpec echo;
    echo.address = QBluetoothAddress(QLatin1String(ToolRadio::EchoDeviceAddress));
    echo.name = QStringLiteral("Echo device");
    echo.classOfDevice = 0x001F00; // uncategorised: no access key
    echo.services.append({QBluetoothUuid(QBluetoothUuid::SerialPort), 4, QStringLiteral("Echo serial link")});
    kit.addDevice(echo);
    kit.setPeer(echo.address, 4, SimEchoPeer::factory());
    SimDeviceSpec phone;
    phone.address = QBluetoothAddress(QLatin1String(ToolRadio::PhoneAddress));
    phone.name = QStringLiteral("Phone");
    phone.classOfDevice = 0x5A020C;
    kit.addDevice(phone);
}

} // namespace

ToolRadio::ToolRadio(ToolKit::Kind kind, const KivoChairSim::ChairProfile& profile)
{
    if (kind == ToolKit::Kind::BlueZ) {
        m_kit = std::make_shared<BlueZBtKit>();
        return;
    }
    m_sim = SimBtKit::withDefaultRadio();
    m_kit = m_sim;
    m_chair = std::make_shared<KivoChairSim::SimulatedChair>(profile);
    m_device = KivoChairSim::ChairRadioDevice::plugIn(m_sim, m_chair);
    addOtherDevices(*m_sim);
}

ToolRadio::~ToolRadio() = default;

KivoChairSim::SimulatedChair& ToolRadio::requireChair(const char* what) const
{
    if (!m_chair)
        throw ToolUsageError(QStringLiteral("%1 needs the simulated chair (--kit simulated)").arg(QLatin1String(what)));
    return *m_chair;
}

QString ToolRadio::chairAddress() const
{
    if (!m_device)
        throw ToolUsageError(QStringLiteral("a chair address is needed with the BlueZ kit"));
    return m_device->address().toString();
}

#pragma once

#include "ToolKit.h"

#include "simulator/ChairProfile.h"

#include <QString>
#include <QTextStream>

#include <memory>

namespace KivoBluetooth {
class BtKit;
class SimBtKit;
} // namespace KivoBluetooth
namespace KivoChairSim {
class ChairRadioDevice;
class SimulatedChair;
} // namespace KivoChairSim

// The radio every command that talks to a chair uses, by the kit choice
// (ToolKit::take): the machine's own through BlueZ, or the simulated machine,
// the same for every group: one radio, the simulated chair's access key at
// its default address (the README's chair), a device whose serial-port
// service echoes (EchoDeviceAddress) and a phone (PhoneAddress), neither of
// them an access key.
//
// Made and used on the tool's thread; the simulated devices serve on their
// own threads.
class ToolRadio
{
public:
    static constexpr const char* EchoDeviceAddress = "02:4B:56:10:01:01";
    static constexpr const char* PhoneAddress = "02:4B:56:10:01:02";

    explicit ToolRadio(ToolKit::Kind kind,
                       const KivoChairSim::ChairProfile& profile = KivoChairSim::ChairProfile::sample());
    ~ToolRadio();
    ToolRadio(const ToolRadio&) = delete;
    ToolRadio& operator=(const ToolRadio&) = delete;

    const std::shared_ptr<KivoBluetooth::BtKit>& kit() const { return m_kit; }
    // The simulated machine; null over BlueZ.
    const std::shared_ptr<KivoBluetooth::SimBtKit>& simulated() const { return m_sim; }
    // The simulated chair; null over BlueZ.
    KivoChairSim::SimulatedChair* chair() const { return m_chair.get(); }
    // The simulated chair, for work that needs it: a usage error over BlueZ.
    KivoChairSim::SimulatedChair& requireChair(const char* what) const;
    // The simulated chair's address; a usage error over BlueZ, where no chair
    // is known before a scan.
    QString chairAddress() const;
    // Prints the one line that says so and returns true when the radio cannot be used.
    bool reportUnavailable(QTextStream& out) const { return ToolKit::reportUnavailable(m_kit, out); }

private:
    std::shared_ptr<KivoBluetooth::SimBtKit> m_sim;
    std::shared_ptr<KivoBluetooth::BtKit> m_kit;
    std::shared_ptr<KivoChairSim::SimulatedChair> m_chair;
    std::shared_ptr<KivoChairSim::ChairRadioDevice> m_device;
};

#pragma once

#include "ToolKit.h"

#include "simulator/ChairProfile.h"
#include "simulator/ChairRadioSetup.h"

#include <QString>
#include <QTextStream>

#include <memory>

namespace KivoBluetooth {
class BtKit;
class SimBtKit;
} // namespace KivoBluetooth
namespace KivoChairSim {
class SimulatedChair;
} // namespace KivoChairSim

// The radio every command that talks to a chair uses, by the kit choice
// (ToolKit::take): the shared set-up (KivoChairSim::ChairRadioSetup: the
// machine's own radio, or the simulated machine with the README's chair, an
// echo device and a phone), with the tool's usage errors where a command
// needs the simulated chair.
//
// Made and used on the tool's thread; the simulated devices serve on their
// own threads.
class ToolRadio
{
public:
    static constexpr const char* EchoDeviceAddress = KivoChairSim::ChairRadioSetup::EchoDeviceAddress;
    static constexpr const char* PhoneAddress = KivoChairSim::ChairRadioSetup::PhoneAddress;

    explicit ToolRadio(ToolKit::Kind kind,
                       const KivoChairSim::ChairProfile& profile = KivoChairSim::ChairProfile::sample());

    const std::shared_ptr<KivoBluetooth::BtKit>& kit() const { return m_setup.kit(); }
    // The simulated machine; null over BlueZ.
    const std::shared_ptr<KivoBluetooth::SimBtKit>& simulated() const { return m_setup.simulated(); }
    // The simulated chair; null over BlueZ.
    KivoChairSim::SimulatedChair* chair() const { return m_setup.chair(); }
    // The simulated chair, for work that needs it: a usage error over BlueZ.
    KivoChairSim::SimulatedChair& requireChair(const char* what) const;
    // The simulated chair's address; a usage error over BlueZ, where no chair
    // is known before a scan.
    QString chairAddress() const;
    // Prints the one line that says so and returns true when the radio cannot be used.
    bool reportUnavailable(QTextStream& out) const { return ToolKit::reportUnavailable(m_setup.kit(), out); }

private:
    KivoChairSim::ChairRadioSetup m_setup;
};

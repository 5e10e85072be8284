#include "ToolKit.h"

#include "ToolCommand.h"

#include "simulator/ChairRadioSetup.h"

namespace ToolKit {

Kind take(QStringList& args)
{
    Kind kind = KivoBluetooth::BtKitChoice::fromSettings();
    for (int i = 0; i < args.size();) {
        if (args.at(i) != QLatin1String("--kit")) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size())
            throw ToolUsageError(QStringLiteral("--kit needs a kit: bluez or simulated"));
        const auto chosen = KivoBluetooth::BtKitChoice::parse(args.at(i + 1));
        if (!chosen)
            throw ToolUsageError(QStringLiteral("unknown kit (bluez or simulated): %1").arg(args.at(i + 1)));
        kind = *chosen;
        args.removeAt(i);
        args.removeAt(i);
    }
    return kind;
}

QString unavailableReason(const std::shared_ptr<KivoBluetooth::BtKit>& kit)
{
    return KivoChairSim::ChairRadioSetup::unavailableReason(kit);
}

bool reportUnavailable(const std::shared_ptr<KivoBluetooth::BtKit>& kit, QTextStream& out)
{
    const QString reason = unavailableReason(kit);
    if (reason.isEmpty())
        return false;
    out << "Bluetooth radio unavailable: " << reason << "\n";
    return true;
}

} // namespace ToolKit

/*
 * Turns the kit setting into a kit object: fromSettings() reads the text, parse() maps it to a
 * kind and make() builds the kit. name() is the reverse of parse().
 */
#include "bluetooth/stack/BtKitChoice.h"

#include "bluetooth/bluez/BlueZBtKit.h"
#include "bluetooth/sim/SimBtKit.h"

#include "KivoCommon/LogCategories.h"

#include <QSettings>

namespace KivoBluetooth {

std::optional<BtKitChoice::Kind> BtKitChoice::parse(const QString& text)
{
    // The whole text must match apart from case, so "BlueZ" is accepted but "bluez " with a
    // trailing space is not.
    if (text.compare(QLatin1String("simulated"), Qt::CaseInsensitive) == 0)
        return Kind::Simulated;
    if (text.compare(QLatin1String("bluez"), Qt::CaseInsensitive) == 0)
        return Kind::BlueZ;
    return std::nullopt;
}

QString BtKitChoice::name(Kind kind)
{
    return kind == Kind::BlueZ ? QStringLiteral("bluez") : QStringLiteral("simulated");
}

BtKitChoice::Kind BtKitChoice::fromSettings()
{
    const QVariant stored = QSettings().value(QLatin1String(SettingKey));
    // A setting that was never written is the normal case and gives the default without a warning.
    if (!stored.isValid())
        return Kind::Simulated;
    if (const auto kind = parse(stored.toString()))
        return *kind;
    qCWarning(logWcl()).noquote() << "BtKitChoice::fromSettings" << "unknown Bluetooth kit" << stored.toString()
                                  << "- using the simulated radio";
    return Kind::Simulated;
}

std::shared_ptr<BtKit> BtKitChoice::make(Kind kind, std::shared_ptr<Clock> clock)
{
    if (kind == Kind::BlueZ)
        return std::make_shared<BlueZBtKit>();
    // Only the simulated kit takes the clock.
    return SimBtKit::withDefaultRadio(std::move(clock));
}

} // namespace KivoBluetooth

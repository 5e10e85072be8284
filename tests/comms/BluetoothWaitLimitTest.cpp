#include "comms/link/BluetoothWaitLimit.h"

#include <QSettings>
#include <QVariant>

#include <gtest/gtest.h>

using KivoComms::BluetoothWaitLimit;

TEST(BluetoothWaitLimit, SettingIsReadWithinItsBoundsAndFallsBackToTheDefault)
{
    struct Case
    {
        const char* name;
        QVariant stored;
        int expected;
    };
    const Case cases[] = {
        {"missing", QVariant(), BluetoothWaitLimit::DefaultMs},
        {"not a number", QStringLiteral("soon"), BluetoothWaitLimit::DefaultMs},
        {"in range", 5000, 5000},
        {"below the least", 0, BluetoothWaitLimit::MinimumMs},
        {"negative", -30000, BluetoothWaitLimit::MinimumMs},
        {"above the most", 3600000, BluetoothWaitLimit::MaximumMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings settings;
        if (c.stored.isValid())
            settings.setValue(QLatin1String(BluetoothWaitLimit::SettingKey), c.stored);
        else
            settings.remove(QLatin1String(BluetoothWaitLimit::SettingKey));
        settings.sync();
        EXPECT_EQ(BluetoothWaitLimit::current(), c.expected);
    }
    QSettings().remove(QLatin1String(BluetoothWaitLimit::SettingKey));
}

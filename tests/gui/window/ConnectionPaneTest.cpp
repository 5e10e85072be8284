// The connection pane in the main window over the fake engine, whose global
// state reports no Bluetooth radio: the notice in place of the device list.
#include "tests/gui/window/MainWindowHarness.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"

#include <gtest/gtest.h>

TEST(ConnectionPane, WithoutARadioTheNoticeTakesTheDeviceListsPlace)
{
    MainWindowHarness main;
    ASSERT_TRUE(main.ready());
    QQuickItem* pane = main.item("connectionOpenPane");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(main.item("deviceList"), nullptr);
    QQuickItem* message = main.item("noBluetoothMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text").toString(), qtTrId("gui.dialog.no_radio_message"));
    QQuickItem* start = main.item("startBluetoothServiceButton");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->isVisible()) << "the service cannot help without a radio";
    main.settle(300);
    const QImage shot = saveScreenshot(main.window, QStringLiteral("connection-pane-no-radio"));
    EXPECT_EQ(shot.size(), main.window->size() * main.window->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(main.window);
}

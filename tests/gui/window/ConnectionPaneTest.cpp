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
    // The lookup finds hidden items too, as the start button below shows, so null means that the
    // list is not there at all, not merely invisible.
    EXPECT_EQ(main.item("deviceList"), nullptr);
    QQuickItem* message = main.item("noBluetoothMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text").toString(), qtTrId("gui.dialog.no_radio_message"));
    QQuickItem* start = main.item("startBluetoothServiceButton");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->isVisible()) << "the service cannot help without a radio";
    main.settle(300);
    const QImage shot = saveScreenshot(main.window, QStringLiteral("connection-pane-no-radio"));
    // The window's size is in logical pixels and the picture's in device pixels: at a ratio of
    // 1.5, a window of 1200 by 800 gives a picture of 1800 by 1200.
    EXPECT_EQ(shot.size(), main.window->size() * main.window->devicePixelRatio());
    // A blank or single-coloured picture has the right size too; the colour count rules it out.
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(main.window);
}

TEST(ConnectionPane, ARadioWithoutItsServiceOffersTheStartAndTheListFollowsTheService)
{
    MainWindowHarness main;
    ASSERT_TRUE(main.ready());
    main.state.setFoundRadio(true);
    bool elevated = false;
    // This callback takes the place of the service start: it reports success by returning true and
    // records whether elevation was asked for, which is checked after the click.
    main.io.setBluetoothServiceStart([&elevated](bool elevateIfDenied) {
        elevated = elevateIfDenied;
        return true;
    });
    QQuickItem* message = nullptr;
    // The assignment inside the condition looks the item up anew at each try, and the null test
    // before the text keeps a missing notice from being read.
    MW_ASSERT_EVENTUALLY((message = main.item("noBluetoothMessage"))
                         && message->property("text").toString() == qtTrId("gui.dialog.no_bthserv_message"));
    QQuickItem* start = main.item("startBluetoothServiceButton");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isVisible());
    EXPECT_EQ(main.item("deviceList"), nullptr);
    main.settle(300);
    const QImage shot = saveScreenshot(main.window, QStringLiteral("connection-pane-no-service"));
    EXPECT_EQ(shot.size(), main.window->size() * main.window->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(main.window);

    // The user starts the service; once it runs the device list shows.
    main.click(start);
    MW_EXPECT_EVENTUALLY(main.io.isBluetoothServiceRunning());
    EXPECT_TRUE(elevated) << "a refused start asks to run elevated";
    // The list is awaited only after the service reports that it runs. The notice must then be
    // gone, not just covered by the list.
    MW_EXPECT_EVENTUALLY(main.item("deviceList") != nullptr);
    EXPECT_EQ(main.item("noBluetoothMessage"), nullptr);
}

#include "gui/startup/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

void store(QRect rect, bool maximised)
{
    QSettings settings;
    settings.remove(QStringLiteral("WindowGeometry"));
    if (!rect.isNull()) {
        settings.setValue("WindowGeometry/x", rect.x());
        settings.setValue("WindowGeometry/y", rect.y());
        settings.setValue("WindowGeometry/w", rect.width());
        settings.setValue("WindowGeometry/h", rect.height());
    }
    settings.setValue("WindowGeometry/maximised", maximised);
}

QRect centred()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    return QRect(screen.width() / 2 - 512, screen.height() / 2 - 375, 1024, 750);
}

} // namespace

TEST(WindowGeometry, WithoutAUsableStoredPlaceTheWindowIsCentredAndWindowed)
{
    struct Case
    {
        const char* name;
        QRect stored;
        bool maximised;
    };
    const Case cases[] = {
        {"nothing stored", QRect(), false},
        {"zero size", QRect(10, 10, 0, 0), true},
        {"monitor gone, was maximised", QRect(5000, 4000, 800, 600), true},
        {"monitor gone", QRect(-3000, 100, 800, 600), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.stored, c.maximised);
        QWindow window;
        WindowGeometry::restore(&window);
        EXPECT_EQ(window.geometry(), centred());
        EXPECT_EQ(window.visibility(), QWindow::Windowed);
    }
}

TEST(WindowGeometry, AStoredPlaceOnAScreenIsUsedAndSavedBack)
{
    const QRect place(40, 30, 900, 640);
    store(place, false);
    QWindow window;
    WindowGeometry::restore(&window);
    EXPECT_EQ(window.visibility(), QWindow::Windowed);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.geometry().size(), place.size());

    QSettings().remove(QStringLiteral("WindowGeometry"));
    WindowGeometry::save(&window);
    QSettings settings;
    EXPECT_EQ(settings.value("WindowGeometry/w").toInt(), window.geometry().width());
    EXPECT_EQ(settings.value("WindowGeometry/h").toInt(), window.geometry().height());
    EXPECT_FALSE(settings.value("WindowGeometry/maximised").toBool());
}

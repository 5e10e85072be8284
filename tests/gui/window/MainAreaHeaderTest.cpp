// The header band of the document pages and the file tab's look, in a
// real window.
#include "tests/gui/window/MainWindowHarness.h"
#include "tests/gui/window/ScreenshotCheck.h"

#include "gui/registration/QmlRegistration.h"

#include <QFile>
#include <QQuickView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The page is written to a temporary file and loaded in a plain view, so the header and the tabs
// are seen as a document page would lay them out, without the rest of the window.
TEST(MainAreaHeader, UpperCaseLineTitleAndCornerOverThePageAndTheFileTabStates)
{
    QmlRegistration::registerAll();
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("HeaderPage.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(
import QtQuick 2.15
import "qrc:/gui/mainwindow"
import "qrc:/gui/docwindow"
Rectangle {
    width: 640
    height: 200
    color: "white"
    MainAreaHeader {
        objectName: "header"
        extraTitle: "Chair blue <b>2</b>"
        title: "Drive functions of a very long program name that cannot fit here"
        iconSource: "../res/icons/i-wheelchair.png"
    }
    Row {
        y: 130
        x: 20
        spacing: 20
        Repeater {
            model: [[true, 0], [false, 1], [false, 0]]
            FileTabItem { width: 180; title: "workshop-" + index + ".kci"; selected: modelData[0]; index: modelData[1] }
        }
    }
}
)");
    // Closing flushes the buffered text to disk, so the view finds the whole page when it opens
    // the file by name.
    file.close();
    QQuickView view;
    view.setSource(QUrl::fromLocalFile(file.fileName()));
    ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QQuickItem* header = MainWindowHarness::item(view.rootObject(), QStringLiteral("header"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->height(), 80);
    EXPECT_EQ(header->width(), 640);
    QQuickItem* extra = MainWindowHarness::item(header, QStringLiteral("headerExtraTitle"));
    // Markup in the title is upper-cased with the rest and stays as characters: "<b>2</b>" turns
    // into "<B>2</B>" and is not shown in bold.
    EXPECT_EQ(extra->property("text").toString(), QStringLiteral("CHAIR BLUE <B>2</B>"));
    EXPECT_EQ(extra->property("textFormat").toInt(), int(Qt::PlainText)) << "outside text stays plain";
    QTest::qWait(100);
    const QImage shot = saveScreenshot(&view, QStringLiteral("main-area-header"));
    EXPECT_GE(distinctColours(shot), 16);
    // The corner below the band's right end is the band's colour; left of it white.
    const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
    // The points below are in item coordinates, the image is in device pixels: at a ratio of 2 the
    // point (636, 82) is read at (1272, 164).
    const qreal ratio = view.devicePixelRatio();
    // The band is 640 wide and 80 high, so this point lies 4 pixels in from the right edge and 2
    // below the band.
    EXPECT_EQ(QColor(rgb.pixel(QPoint(636, 82) * ratio)), QColor(QStringLiteral("#64B9C1")));
    EXPECT_EQ(QColor(rgb.pixel(QPoint(606, 112) * ratio)), QColor(Qt::white));
}

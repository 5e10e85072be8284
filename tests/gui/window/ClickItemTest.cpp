// The window tests' click lands where the window shows the item: buttons
// that a row has not placed yet (it places them before the next frame) are
// clicked once placed, not where a sibling lies over them.
#include "tests/gui/window/WindowTestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A row of buttons named after its model, and the name of the last one
// clicked.
const char* const Scene = R"(
import QtQuick 2.15
import QtQuick.Controls 2.15
ApplicationWindow {
    id: root
    width: 400; height: 300; visible: true
    property string last: ""
    property alias names: repeater.model
    Row {
        Repeater {
            id: repeater
            model: ["only"]
            Button { objectName: modelData; text: modelData; width: 100; onClicked: root.last = modelData }
        }
    }
}
)";

} // namespace

TEST(ClickItem, ClicksTheButtonWhereTheRowPlacesIt)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(Scene, QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // New buttons lie at the row's start, the right one over the left,
    // until the row places them: as a dialog's buttons do when they change.
    window->setProperty("names", QStringList{"left", "right"});
    clickItem(window.get(), findItem(window->contentItem(), QStringLiteral("left")));
    EXPECT_EQ(window->property("last").toString(), QStringLiteral("left"));
}

/*
 * Presses F5 in the running program while an AutoReloader shows a page from the resources, and
 * expects a logged refusal. The test puts a small QML host into the real window, waits for its
 * page and remembers that object. Only then does it capture the log and send the key, so the page
 * can be compared afterwards.
 */
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/WindowTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

TEST(ReloadAction, F5InTheProgramSaysWhyNothingReloadsAndUnloadsNoPage)
{
    StudioRun run;
    ASSERT_TRUE(run.start());
    QQuickWindow* window = run.studio().window();
    QQmlComponent component(qmlEngine(window));
    component.setData("import QtQuick 2.15\n"
                      "import \"qrc:/gui/periphery\"\n"
                      "Item {\n"
                      "    property alias action: action\n"
                      "    property alias loader: loader\n"
                      "    AutoReloaderAction { id: action }\n"
                      "    AutoReloader { id: loader; sourceAction: action; source: \"qrc:/gui/controls/Spacer.qml\" }\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/gui/ReloadActionTest.qml")));
    // Created in the content item's context, so the host sees the context properties visible
    // there. made owns the host and, declared after run, is destroyed before it.
    std::unique_ptr<QObject> made(component.create(qmlContext(window->contentItem())));
    ASSERT_NE(made, nullptr) << component.errorString().toStdString();
    auto* host = qobject_cast<QQuickItem*>(made.get());
    // Creating the component sets no visual parent; without this the host would not belong to the
    // window that gets the key.
    host->setParentItem(window->contentItem());
    QObject* loader = host->property("loader").value<QObject*>();
    ASSERT_TRUE(serveUntil([loader] { return loader->property("item").value<QObject*>() != nullptr; }));
    QObject* page = loader->property("item").value<QObject*>();

    LogCapture log("qml");
    window->requestActivate();
    // A window shortcut fires only while its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_F5);
    ASSERT_TRUE(serveUntil([&log] { return log.count(QStringLiteral("Can not reload")) > 0; }, 3000))
        << log.joined().toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Auto reload triggered")), 1);
    const QStringList errors = log.messages(QtCriticalMsg);
    ASSERT_EQ(errors.size(), 1) << log.joined().toStdString();
    EXPECT_TRUE(errors.front().startsWith(QStringLiteral("Can not reload components (not loaded from disk).")));
    EXPECT_TRUE(errors.front().contains(QStringLiteral("KIVO_LOAD_RESOURCES_FROM_DISK")));
    EXPECT_EQ(log.count(QStringLiteral("unloading")), 0);
    // Compares the object, not its source: a reload from the same URL would give a new one.
    EXPECT_EQ(loader->property("item").value<QObject*>(), page) << "no page is unloaded";
}

#pragma once

#include "tests/gui/FakeKivoEngine.h"
#include "tests/gui/window/WindowGlobalState.h"

#include "gui/bridge/GuiIO.h"
#include "gui/models/RecentFilesModel.h"
#include "gui/models/RecentFilesStack.h"
#include "gui/models/StandardFileSortFilterProxyModel.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QVariant>

#include <memory>

// A wait that times out fails the GoogleTest.
#define MW_ASSERT_EVENTUALLY(condition) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << #condition
#define MW_EXPECT_EVENTUALLY(condition) \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << #condition

// The program's main window (main.qml) over the fake engine, with the
// global state the test sets; the access levels are set before the window
// is made, since its engineering menus are decided then. GUI thread.
class MainWindowHarness
{
public:
    explicit MainWindowHarness(int accessLevel = 16, int highestAccessLevel = 16);
    ~MainWindowHarness();

    bool ready() const { return window && exposed && lightbox && content; }

    // A document the engine opened: a file, or without a path the chair's.
    uint open(const QString& path, const QString& name = QString());
    void close(uint handle) { emit io.documentClosed(handle); }

    QObject* object(const char* name) const;
    // By the item tree: what Repeaters and Loaders make is not a QObject child.
    static QQuickItem* item(QQuickItem* root, const QString& name);
    QQuickItem* item(const char* name) const { return item(window->contentItem(), QLatin1String(name)); }

    // A QML function of obj with up to four arguments.
    static QVariant call(QObject* obj, const char* method, const QVariantList& arguments = {});
    // The menu entry's triggered signal, as a click would emit it.
    void trigger(const char* entryName);
    void click(QQuickItem* target);

    int depth() const { return lightbox->property("depth").toInt(); }
    QQuickItem* top() const { return lightbox->property("currentItem").value<QQuickItem*>(); }
    // The names of the tasks enqueued since the last call.
    QStringList taskNames();
    // The arguments of the last tasks taken by taskNames, in order.
    QList<QVariantList> taskArguments() const { return m_arguments; }
    void settle(int ms = 250) { QTest::qWait(ms); }
    // A task ended: the bridge's result signal.
    void finishTask(bool ok, int errorCode = 0);

    FakeKivoEngine engine;
    RecentFilesStack recentFiles;
    GuiIO io;
    WindowGlobalState state;
    QQmlApplicationEngine qml;
    QQuickWindow* window = nullptr;
    QObject* lightbox = nullptr;
    QObject* content = nullptr;
    bool exposed = false;
    uint chairHandle = 0;

private:
    QList<QVariantList> m_arguments;
};

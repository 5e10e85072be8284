/*
 * Builds a small window with a light box, a file dialog and a plain background, in which tests
 * show one dialog at a time or several stacked. The constructor wires the fake engine to the
 * bridge, creates the QML and looks up the objects by name; the other methods then act on the
 * light box through its QML functions and properties. They rely on that having succeeded, as they
 * don't check the pointers.
 */
#include "tests/gui/window/DialogScene.h"

#include "gui/bridge/EngineWiring.h"
#include "gui/registration/QmlRegistration.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "KivoCommon/qdx/Translators.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The saveDialog object does nothing by itself: open() is empty, so a request for a file name
// stays open until a test sets files and emits accepted or rejected.
const char* const kScene = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/gui/dialogs"

Window {
    width: 1024
    height: 750
    visible: true
    color: "#f3f5f8"

    SharedFileDialog {
        objectName: "fileDialog"
        lightbox: box
    }
    // The engine's file-name requests, answered as the platform dialog is.
    QtObject {
        id: saveDialog
        objectName: "saveDialog"
        signal accepted()
        signal rejected()
        property var files: []
        function open() {}
    }
    Rectangle {
        id: content
        anchors.fill: parent
        color: "#2f5d8a"
        Text { anchors.centerIn: parent; text: "Kivo Studio"; color: "white"; font.pixelSize: 40 }
    }
    LightBox {
        id: box
        objectName: "lightbox"
        anchors.fill: parent
        signalObject: io
        windowToDimm: content
        saveDialog: saveDialog
    }
}
)";

} // namespace

DialogScene::DialogScene()
{
    installTranslators();
    QmlRegistration::registerAll();
    EngineWiring::connectAll(&fake, &io);
    m_qml.rootContext()->setContextProperty(QStringLiteral("io"), &io);
    m_qml.rootContext()->setContextProperty(QStringLiteral("globalState"), &state);
    m_qml.rootContext()->setContextProperty(QStringLiteral("kivoEngineInstance"), &engine);
    QQmlComponent component(&m_qml);
    component.setData(kScene, QUrl(QStringLiteral("qrc:/gui/DialogScene.qml")));
    m_root.reset(component.create());
    m_window = qobject_cast<QQuickWindow*>(m_root.get());
    // A constructor can't return a result, so the failure is recorded with the QML error and the
    // lookups are skipped.
    if (!m_window) {
        ADD_FAILURE() << component.errorString().toStdString();
        return;
    }
    m_exposed = QTest::qWaitForWindowExposed(m_window);
    m_lightbox = m_window->findChild<QObject*>(QStringLiteral("lightbox"));
    m_fileDialog = m_window->findChild<QObject*>(QStringLiteral("fileDialog"));
}

// Open dialogs are cleared while the scene still exists, and the scene is deleted before the
// translators are removed.
DialogScene::~DialogScene()
{
    if (m_lightbox)
        QMetaObject::invokeMethod(m_lightbox, "clear");
    m_root.reset();
    removeTranslators();
}

// Returns the item that showItem made, or null if it gave back no such item.
QQuickItem* DialogScene::show(const QString& file, const QVariantMap& properties)
{
    QVariant shown;
    QMetaObject::invokeMethod(m_lightbox, "showItem", Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, file),
                              Q_ARG(QVariant, properties));
    return qobject_cast<QQuickItem*>(shown.value<QObject*>());
}

QQuickItem* DialogScene::top() const
{
    return m_lightbox->property("currentItem").value<QQuickItem*>();
}

int DialogScene::depth() const
{
    return m_lightbox->property("depth").toInt();
}

bool DialogScene::chooseFiles(const QStringList& urls)
{
    return answerFileDialog(m_fileDialog, urls);
}

void DialogScene::settle(int ms)
{
    QTest::qWait(ms);
}

void DialogScene::atStartSize()
{
    // The same size as in the scene's QML, for tests that have resized the window.
    m_window->resize(1024, 750);
    settle();
}

// Searches depth first, the item itself before its children, and returns the first match. It
// follows visual children, so it also finds what Repeaters and Loaders make. A null item gives
// null, which lets calls be nested.
QQuickItem* DialogScene::find(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = find(child, name))
            return found;
    }
    return nullptr;
}

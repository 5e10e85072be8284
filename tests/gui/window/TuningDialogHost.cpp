/*
 * Shows the tuning dialogs in a real window over a fake engine, so that a test can open a dialog,
 * click in it and look at the tasks it queued. The constructor wires the fake engine to the
 * bridge, publishes the objects to QML and loads the window; a failure on the way leaves ready()
 * false. Tasks are not carried out: the test takes them with takeTasks() and plays their end with
 * finishTask().
 */
#include "tests/gui/window/TuningDialogHost.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "gui/bridge/EngineWiring.h"
#include "gui/registration/QmlRegistration.h"

#include "KivoCommon/qdx/Translators.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The content and the light box are siblings filling the window, so dimming the content leaves the
// dialogs bright. The name io is resolved from the context properties set in the constructor.
const char HostQml[] = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/gui/dialogs"

Window {
    width: 1024
    height: 750
    Rectangle {
        id: content
        anchors.fill: parent
        color: "#2f5d8a"
        Text { anchors.centerIn: parent; text: "Chair A"; color: "white"; font.pixelSize: 40 }
    }
    LightBox {
        anchors.fill: parent
        signalObject: io
        windowToDimm: content
    }
}
)";

} // namespace

void TuningGlobalState::setState(int state)
{
    // An unchanged value emits nothing, so a notification always means a real change.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

void TuningGlobalState::setConnected(bool connected)
{
    if (connected == m_connected)
        return;
    m_connected = connected;
    emit connectedChanged();
}

TuningDialogHost::TuningDialogHost()
{
    installTranslators();
    QmlRegistration::registerAll();
    EngineWiring::connectAll(&fake, &io);
    // The context properties are set before loadData, because the bindings look them up while the
    // window is being created.
    QQmlContext* context = m_qml.rootContext();
    context->setContextProperty(QStringLiteral("io"), &io);
    context->setContextProperty(QStringLiteral("globalState"), &state);
    context->setContextProperty(QStringLiteral("kivoEngineInstance"), &engine);
    m_qml.loadData(QByteArray(HostQml), QUrl(QStringLiteral("qrc:/gui/TuningDialogHost.qml")));
    // A load that fails leaves no root object, and the window stays null.
    m_window = m_qml.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(m_qml.rootObjects().first());
    if (!m_window)
        return;
    io.setWindow(m_window);
    m_window->show();
    m_exposed = QTest::qWaitForWindowExposed(m_window);
    m_lightbox = m_window->findChild<QObject*>(QStringLiteral("lightbox"));
}

TuningDialogHost::~TuningDialogHost()
{
    // Closes the open dialogs while the bridge, the engine and the state they are bound to still
    // exist.
    if (m_lightbox)
        QMetaObject::invokeMethod(m_lightbox, "clear");
    removeTranslators();
}

QQuickItem* TuningDialogHost::open(const QString& file, const QVariantMap& properties)
{
    QVariant shown;
    QMetaObject::invokeMethod(m_lightbox, "showItem", Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, file),
                              Q_ARG(QVariant, properties));
    settle();
    return shown.value<QQuickItem*>();
}

int TuningDialogHost::depth() const
{
    return m_lightbox->property("depth").toInt();
}

QQuickItem* TuningDialogHost::top() const
{
    return m_lightbox->property("currentItem").value<QQuickItem*>();
}

QQuickItem* TuningDialogHost::find(const QString& name) const
{
    return findItem(m_window->contentItem(), name);
}

void TuningDialogHost::settle(int ms)
{
    QTest::qWait(ms);
}

void TuningDialogHost::click(QQuickItem* item)
{
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

std::vector<std::pair<QString, int>> TuningDialogHost::takeTasks()
{
    std::vector<std::pair<QString, int>> tasks;
    for (const QueueItem& item : fake.takeItems())
        tasks.emplace_back(item.name(), item.notify());
    return tasks;
}

// Empties the queue just as takeTasks() does, so a test cannot fetch the names first and the
// notify values afterwards.
QStringList TuningDialogHost::takeTaskNames()
{
    QStringList names;
    for (const auto& task : takeTasks())
        names << task.first;
    return names;
}

void TuningDialogHost::finishTask(bool success, int errorCode, const QVariant& errorData)
{
    // Start and finish are sent as a pair, in the order of a real task; the wait then lets the
    // dialogs react before the test looks at them.
    emit fake.taskStarted(TaskType_Manual);
    emit fake.taskFinished(success, QVariant(), errorCode, QString(), errorData, QStringLiteral("tuning"));
    settle(100);
}

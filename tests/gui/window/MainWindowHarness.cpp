/*
 * Runs the main window for the tests: the constructor puts the fake engine, the bridge, the state
 * and the file models behind main.qml and shows it. A test then acts through menu entries, clicks
 * and QML calls, and reads the effect from the tasks left in the engine's queue or plays the
 * engine by emitting its signals. Levels and context properties are set before the load, because
 * the QML reads them while it is built. A failed load is not reported here; callers check ready()
 * first.
 */
#include "tests/gui/window/MainWindowHarness.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "gui/bridge/EngineWiring.h"
#include "gui/registration/QmlRegistration.h"

#include "KivoCommon/qdx/Translators.h"
#include "KivoCommon/system/System.h"

#include <QMetaObject>
#include <QQmlContext>

#include <gtest/gtest.h>

// io is given pointers to engine and recentFiles, which is why both are declared before it in the
// class.
MainWindowHarness::MainWindowHarness(int accessLevel, int highestAccessLevel)
    : io(&engine, nullptr, recentFiles.model(), recentFiles.sortProxy())
{
    installTranslators();
    QmlRegistration::registerAll();
    // The engine's first document is always the chair's, connected or not.
    chairHandle = engine.addSystem(QString());
    EngineWiring::connectAll(&engine, &io);
    state.setLevels(accessLevel, highestAccessLevel);
    QQmlContext* context = qml.rootContext();
    context->setContextProperty(QStringLiteral("io"), &io);
    context->setContextProperty(QStringLiteral("globalState"), &state);
    context->setContextProperty(QStringLiteral("filesModel"), recentFiles.filesModel());
    context->setContextProperty(QStringLiteral("kivoEngineInstance"), &engine);
    qml.load(QUrl(QStringLiteral("qrc:///gui/main.qml")));
    // A failed load leaves no root object, and a root that is no window casts to null. Either way
    // the remaining pointers stay null and ready() is false.
    window = qml.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(qml.rootObjects().first());
    if (!window)
        return;
    io.setWindow(window);
    window->show();
    exposed = QTest::qWaitForWindowExposed(window);
    lightbox = window->findChild<QObject*>(QStringLiteral("lightbox"));
    content = window->findChild<QObject*>(QStringLiteral("mainWindowContent"));
}

MainWindowHarness::~MainWindowHarness()
{
    // Windows the menus opened belong to the main window; the light box's
    // UI lock goes with its items.
    if (lightbox)
        call(lightbox, "clear");
    // Null after a failed load, which delete accepts. The translators stay until the window is
    // gone.
    delete window;
    removeTranslators();
}

// Without a path the chair's existing handle is used again and only its name is set. With a path a
// system is added on each call and the name is ignored.
uint MainWindowHarness::open(const QString& path, const QString& name)
{
    const uint handle = path.isEmpty() ? chairHandle : engine.addSystem(path);
    if (path.isEmpty())
        engine.getSystem(handle)->setRemoteChair(QStringLiteral("02:4B:C1:DA:71:13"), name);
    // The window learns of the document by the bridge's signal alone, so this also stands for the
    // engine's part in opening.
    emit io.documentOpened(handle);
    return handle;
}

QObject* MainWindowHarness::object(const char* name) const
{
    return window->findChild<QObject*>(QLatin1String(name));
}

QQuickItem* MainWindowHarness::item(QQuickItem* root, const QString& name)
{
    return findItem(root, name);
}

QVariant MainWindowHarness::call(QObject* obj, const char* method, const QVariantList& a)
{
    QVariant result;
    // Q_ARG keeps a reference: the values must outlive the call.
    const QVariant v[4] = {a.value(0), a.value(1), a.value(2), a.value(3)};
    auto arg = [&v](int i) { return Q_ARG(QVariant, v[i]); };
    bool ok = false;
    // The number of arguments has to match the QML function, so each count has its own call.
    // Values after the fourth are dropped.
    switch (a.size()) {
    case 0: ok = QMetaObject::invokeMethod(obj, method, Q_RETURN_ARG(QVariant, result)); break;
    case 1: ok = QMetaObject::invokeMethod(obj, method, Q_RETURN_ARG(QVariant, result), arg(0)); break;
    case 2: ok = QMetaObject::invokeMethod(obj, method, Q_RETURN_ARG(QVariant, result), arg(0), arg(1)); break;
    case 3:
        ok = QMetaObject::invokeMethod(obj, method, Q_RETURN_ARG(QVariant, result), arg(0), arg(1), arg(2));
        break;
    default:
        ok = QMetaObject::invokeMethod(obj, method, Q_RETURN_ARG(QVariant, result), arg(0), arg(1), arg(2), arg(3));
        break;
    }
    EXPECT_TRUE(ok) << "no function " << method;
    return result;
}

// Emits the signal without looking at whether the entry is enabled, so a test can also reach the
// handler of an entry that is off.
void MainWindowHarness::trigger(const char* entryName)
{
    QObject* entry = object(entryName);
    ASSERT_NE(entry, nullptr) << entryName;
    ASSERT_TRUE(QMetaObject::invokeMethod(entry, "triggered")) << entryName;
}

void MainWindowHarness::click(QQuickItem* target)
{
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
}

// Empties the queue, so each task is reported once. Arguments without a type are left out: the
// lists hold only those that were filled, for example two for "saveAs".
QStringList MainWindowHarness::taskNames()
{
    QStringList names;
    m_arguments.clear();
    for (const QueueItem& queued : engine.takeItems()) {
        names << queued.name();
        QVariantList values;
        for (const auto& argument : queued.arguments())
            if (argument.typeName)
                values << QVariant(QMetaType::type(argument.typeName), argument.data);
        m_arguments << values;
    }
    return names;
}

void MainWindowHarness::finishTask(bool ok, int errorCode)
{
    // The name is the same text for every task, so the window has to remember itself what it is
    // waiting for.
    emit engine.taskFinished(ok, QVariant(), errorCode, QString(), QVariant(), QStringLiteral("task"));
}

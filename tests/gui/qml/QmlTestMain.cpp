// The QML tests' main: Qt Quick Test with the program's registrations, its
// English texts, a bridge over the fake engine as "io", a fake global state
// and the probe. The components come from the program's resources
// ("qrc:/gui"), as the program loads them.
#include "tests/gui/FakeKivoEngine.h"
#include "tests/gui/qml/QmlTestProbe.h"
#include "tests/support/PointerPark.h"
#include "tests/support/TestEnvironment.h"

#include "gui/bridge/GuiIO.h"
#include "gui/registration/QmlRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTranslator>
#include <QtQuickTest>

#include <memory>

class QmlTestSetup : public QObject
{
    Q_OBJECT

public:
    QmlTestSetup() { KivoTest::prepareProcessEnvironment(); }

public slots:
    void applicationAvailable()
    {
        KivoTest::prepareApplication();
        KivoTest::parkPointer();
        if (m_translator.load(QStringLiteral("kivostudiopc-en_NZ"), QStringLiteral(KIVO_I18N_DIR)))
            QCoreApplication::installTranslator(&m_translator);
        QmlRegistration::registerAll();
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        m_engine = std::make_unique<FakeKivoEngine>();
        m_io = std::make_unique<GuiIO>(m_engine.get(), nullptr, nullptr, nullptr);
        m_globalState = std::make_unique<FakeGlobalState>();
        m_probe = std::make_unique<QmlTestProbe>(m_engine.get());
        QQmlContext* context = engine->rootContext();
        context->setContextProperty(QStringLiteral("io"), m_io.get());
        context->setContextProperty(QStringLiteral("globalState"), m_globalState.get());
        context->setContextProperty(QStringLiteral("probe"), m_probe.get());
        context->setContextProperty(QStringLiteral("screenshotDir"), QStringLiteral(KIVO_SCREENSHOT_DIR));
        QDir().mkpath(QStringLiteral(KIVO_SCREENSHOT_DIR));
    }

    void cleanupTestCase()
    {
        m_probe.reset();
        m_io.reset();
        m_engine.reset();
    }

private:
    QTranslator m_translator;
    std::unique_ptr<FakeKivoEngine> m_engine;
    std::unique_ptr<GuiIO> m_io;
    std::unique_ptr<FakeGlobalState> m_globalState;
    std::unique_ptr<QmlTestProbe> m_probe;
};

QUICK_TEST_MAIN_WITH_SETUP(kivo_qml, QmlTestSetup)

#include "QmlTestMain.moc"

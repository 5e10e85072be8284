#include "gui/startup/StudioApplication.h"

#include "gui/bridge/EngineWiring.h"
#include "gui/bridge/GuiIO.h"
#include "gui/instance/SingleInstanceLock.h"
#include "gui/models/RecentFilesModel.h"
#include "gui/models/RecentFilesStack.h"
#include "gui/models/StandardFileSortFilterProxyModel.h"
#include "gui/platform/BtServiceControl.h"
#include "gui/platform/CrashReporter.h"
#include "gui/platform/Launcher.h"
#include "gui/registration/QmlRegistration.h"
#include "gui/reload/ComponentCache.h"
#include "gui/startup/AppIdentity.h"
#include "gui/startup/WindowGeometry.h"

#include "engine/core/KivoEngine.h"
#include "engine/state/GlobalState.h"

#include "KivoCommon/ExitLauncher.h"
#include "KivoCommon/KivoCore.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/logging/Logging.h"
#include "KivoCommon/qdx/Translators.h"
#include "bluetooth/power/KeepAwake.h"
#include "bluetooth/stack/QtWCLThread.h"
#include "comms/link/KivoTransportManager.h"
#include "simulator/ChairRadioSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSplashScreen>

std::optional<StudioApplication::Options> StudioApplication::parseArguments(const QStringList& arguments,
                                                                            QString* error)
{
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--sim-profile")) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("--sim-profile needs a chair profile (.json)");
                return std::nullopt;
            }
            options.simProfile = KivoChairSim::ChairProfile::fromFile(arguments.at(++i), error);
            if (!options.simProfile)
                return std::nullopt;
        } else if (options.fileArgument.isEmpty()) {
            options.fileArgument = arguments.at(i);
        }
    }
    return options;
}

StudioApplication::StudioApplication() = default;

StudioApplication::~StudioApplication()
{
    if (m_started)
        shutdown();
}

bool StudioApplication::start(const Options& options)
{
    m_started = true;
    // A relative name is the starting folder's: opening the metadata changes
    // the process's folder.
    const QString fileArgument =
        options.fileArgument.isEmpty() ? QString() : QFileInfo(options.fileArgument).absoluteFilePath();
    m_exitLaunch = options.exitLaunch;
    m_instanceLock = options.instanceLock;
    if (!m_instanceLock && !options.instanceLockPath.isEmpty()) {
        auto lock = std::make_shared<SingleInstanceLock>(options.instanceLockPath, QString());
        if (lock->tryAcquire() != SingleInstanceLock::State::Held)
            return false;
        m_instanceLock = std::move(lock);
    }
    AppIdentity::setApplicationProperties();
    if (options.showSplash)
        showSplash();
    if (!startLog())
        return false;
    qCDebug(logMain()).noquote() << kivoTag("main", 509) << "Version:" << QCoreApplication::applicationVersion();
    installTranslators();
    KivoCore::create(); // publishes itself as the property "KivoCoreAPI"
    chooseFont();
    QmlRegistration::registerAll();
    if (!startEngine(options))
        return false;
    if (!loadQml())
        return false;
    if (m_splash)
        m_splash->close();
    enqueueFileArgument(fileArgument);
    WindowGeometry::restore(m_window);
    m_engine->startGate().set();
    return true;
}

QPixmap StudioApplication::splashPixmap(qreal devicePixelRatio)
{
    const QString suffix = devicePixelRatio > 2   ? QStringLiteral("@3x")
                           : devicePixelRatio > 1 ? QStringLiteral("@2x")
                                                  : QString();
    QPixmap pixmap(QStringLiteral(":/gui/res/splash") + suffix + QStringLiteral(".png"));
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(QFont(QStringLiteral("Calibri"), 13, QFont::Normal, false));
    painter.setPen(QColor(QStringLiteral("#8191a9")));
    painter.drawText(QPoint(133, 512), QStringLiteral("v") + QCoreApplication::applicationVersion());
    return pixmap;
}

void StudioApplication::showSplash()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap pixmap = splashPixmap(screen ? screen->devicePixelRatio() : 1);
    if (pixmap.isNull())
        return;
    m_splash = std::make_unique<QSplashScreen>(pixmap);
    m_splash->show();
    QCoreApplication::processEvents();
}

bool StudioApplication::startLog()
{
    QElapsedTimer timer;
    timer.start();
    Kivo::Logging* log = Kivo::Logging::instance();
    m_loggingThread.setObjectName(QStringLiteral("thread_logging"));
    log->moveToThread(&m_loggingThread);
    QObject::connect(&m_loggingThread, &QThread::started, log, &Kivo::Logging::start);
    m_loggingThread.start(QThread::InheritPriority);
    m_logStarted = log->readyFlag().wait(std::chrono::milliseconds(HandshakeLimitMs));
    m_logHandshakeMs = timer.elapsed();
    return m_logStarted;
}

void StudioApplication::chooseFont()
{
    const QLocale::Script script = QLocale().script();
    const QString pattern = script == QLocale::SimplifiedHanScript    ? QStringLiteral("SimSun")
                            : script == QLocale::TraditionalHanScript ? QStringLiteral("MingLiU")
                                                                      : QStringLiteral("Calibri");
    const QRegularExpression match(pattern, QRegularExpression::CaseInsensitiveOption);
    QFont font;
    for (const QString& family : QFontDatabase().families()) {
        if (match.match(family).hasMatch()) {
            font = QFont(family);
            break;
        }
    }
    font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    QGuiApplication::setFont(font);
}

bool StudioApplication::startEngine(const Options& options)
{
    const auto kind = KivoBluetooth::BtKitChoice::fromSettings();
    m_radio = std::make_unique<KivoChairSim::ChairRadioSetup>(
        kind, options.simProfile ? *options.simProfile : KivoChairSim::ChairProfile::sample());
    m_stack = std::make_unique<QtWCLThread>(
        KivoBluetooth::BtStackSetup{m_radio->kit(), nullptr, std::make_shared<KivoBluetooth::KeepAwake>(nullptr)});
    QElapsedTimer timer;
    timer.start();
    m_engine = std::make_unique<KivoEngine>();
    m_engine->ensureUpdateManager();
    QtBluetoothWCLTask* task = m_stack->task();
    m_engine->setTransportFactory([task] { return KivoComms::KivoTransportManager::create(task); });
    m_engineStopLimitMs = options.engineStopLimitMs;
    m_engineThread->setObjectName(QStringLiteral("thread_engine"));
    m_engine->moveToThread(m_engineThread.get());
    QObject::connect(m_engineThread.get(), &QThread::started, m_engine.get(), &KivoEngine::setup);
    m_engineThread->start(QThread::InheritPriority);
    const bool started = m_engine->engineStarted().wait(std::chrono::milliseconds(HandshakeLimitMs));
    m_engineHandshakeMs = timer.elapsed();
    if (!started)
        return false;

    m_globalState = std::make_unique<GlobalState>(m_engine.get(), task);
    const BtServiceControl service(kind);
    m_recentFiles = std::make_unique<RecentFilesStack>();
    m_io = std::make_unique<GuiIO>(m_engine.get(), m_globalState.get(), m_recentFiles->model(),
                                   m_recentFiles->sortProxy(), [service] { return service.isRunning(); });
    m_io->setBluetoothServiceStart([service](bool elevate) { return service.start(elevate); });
    EngineWiring::connectAll(m_engine.get(), m_io.get());
    m_io->listenForHandOver(qApp->property("appSocketName").toString());
    qRegisterMetaType<std::function<void()>>("std::function<void()>");
    qRegisterMetaType<std::function<void(int)>>("std::function<void(int)>");
    qRegisterMetaType<std::function<void(QString)>>("std::function<void(QString)>");
    return true;
}

bool StudioApplication::loadQml()
{
    QQuickWindow::setDefaultAlphaBuffer(true);
    m_qml = std::make_unique<QQmlApplicationEngine>();
    QQmlContext* context = m_qml->rootContext();
    context->setContextProperty(QStringLiteral("io"), m_io.get());
    context->setContextProperty(QStringLiteral("filesModel"), m_recentFiles->filesModel());
    context->setContextProperty(QStringLiteral("globalState"), m_globalState.get());
    context->setContextProperty(QStringLiteral("kivoEngineInstance"), m_engine.get());
    m_componentCache = std::make_unique<ComponentCache>();
    context->setContextProperty(QStringLiteral("componentcache"), m_componentCache.get());
    context->setContextProperty(QStringLiteral("debug"), false);
    context->setContextProperty(QStringLiteral("win32"), false);
    if (CrashReporter* reporter = CrashReporter::instance()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        reporter->setTag(QStringLiteral("locale"), QLocale().name());
        reporter->setContext(QStringLiteral("tool"),
                             QJsonObject{{QStringLiteral("version"), QCoreApplication::applicationVersion()},
                                         {QStringLiteral("qdxVersion"), m_globalState->qdxVersion()},
                                         {QStringLiteral("oemVersion"), m_globalState->oemVersion()},
                                         {QStringLiteral("current_access_level"), int(m_globalState->accessLevel())},
                                         {QStringLiteral("defaultLocale"), QLocale::system().name()},
                                         {QStringLiteral("screen_geometry"),
                                          screen ? QStringLiteral("%1x%2").arg(screen->size().width()).arg(screen->size().height())
                                                 : QString()},
                                         {QStringLiteral("logical_DPI"), screen ? int(screen->logicalDotsPerInch()) : 0}});
    }
    m_qml->load(QUrl(QStringLiteral("qrc:///gui/main.qml")));
    const auto roots = m_qml->rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!m_window)
        return false;
    m_io->setWindow(m_window);
    return true;
}

std::optional<QueueItem> StudioApplication::openItemFor(const QString& file)
{
    if (file.isEmpty() || !QFile::exists(file))
        return std::nullopt;
    return QueueItem::make(QStringLiteral("open"), QueuePriority::DEFAULT, QueueNotify::NOBUSY, file);
}

void StudioApplication::enqueueFileArgument(const QString& file)
{
    auto item = openItemFor(file);
    if (!item)
        return;
    qCDebug(logEngine()).noquote() << kivoTag("main", 725)
                                   << "ENQUEUE_IN_ENGINE_X macro: engine->open(file.fileName()) [QueueNotify::NOBUSY]";
    m_engine->enqueue(std::move(*item));
}

int StudioApplication::shutdown()
{
    if (!m_started)
        return 0;
    m_started = false;
    // A procedure running on the chair is stopped while its link is up.
    if (m_engine)
        m_engine->interruptChairTuning();
    if (m_instanceLock)
        m_instanceLock->release();
    m_instanceLock.reset();
    WindowGeometry::save(m_window);
    if (m_logStarted) {
        Kivo::Logging* log = Kivo::Logging::instance();
        log->readyFlag().clear();
        log->stop();
        m_logStopConfirmed = log->readyFlag().wait(std::chrono::milliseconds(HandshakeLimitMs));
    }
    // The log is a process-wide object: back to this thread before its
    // thread ends (only its own thread can move it), so that a later start
    // can take it into a new one.
    if (m_loggingThread.isRunning()) {
        Kivo::Logging* log = Kivo::Logging::instance();
        QThread* home = QThread::currentThread();
        QMetaObject::invokeMethod(log, [log, home] { log->moveToThread(home); }, Qt::BlockingQueuedConnection);
    }
    // Joined before anything is taken down, so no log work runs on a
    // half-destroyed program.
    m_loggingThread.quit();
    m_loggingThread.wait(HandshakeLimitMs);
    Launcher::install();
    if (m_exitLaunch) {
        const auto launch = m_exitLaunch;
        setExitLaunchHook([launch](const QString& path) { return Launcher::mayLaunch(path) && launch(path); });
    }
    runExecuteOnExit();
    m_qml.reset();
    // Items the views released with deleteLater (a chart grid's cells) go
    // now, while this thread's event dispatcher still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_componentCache.reset();
    m_window = nullptr;
    stopEngine();
    m_io.reset();
    m_recentFiles.reset();
    m_globalState.reset();
    m_engineJoinedBeforeDeletion = !m_engine || m_engineThread->isFinished() || !m_engineThread->isRunning();
    if (m_engineJoinedBeforeDeletion) {
        m_engine.reset();
        m_stack.reset();
        m_radio.reset();
    } else {
        // Destroyed now, the engine would go under its own running thread:
        // both are left undeleted, and the radio stack it uses stays until
        // this object goes.
        qCWarning(logMain()).noquote() << kivoTag("main", __LINE__)
                                       << "thread_engine is still running: the engine is left undeleted";
        (void)m_engine.release();
        (void)m_engineThread.release();
    }
    m_splash.reset();
    return 0;
}

void StudioApplication::stopEngine()
{
    if (!m_engine)
        return;
    // A request the user never answered would keep the engine thread.
    if (m_io)
        m_io->answerAllPending();
    m_engine->quit();
    QElapsedTimer timer;
    timer.start();
    while (m_engine->isRunning() && timer.elapsed() < m_engineStopLimitMs) {
        if (m_io)
            m_io->answerAllPending();
        QThread::msleep(5);
    }
    m_engineThread->quit();
    if (!m_engineThread->wait(m_engineStopLimitMs))
        qCWarning(logMain()).noquote() << kivoTag("main", __LINE__) << "thread_engine did not end in time";
}

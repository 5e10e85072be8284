#pragma once

#include "engine/core/QueueItem.h"
#include "simulator/ChairProfile.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

class ComponentCache;
class GlobalState;
class GuiIO;
class KivoEngine;
class QQmlApplicationEngine;
class QQuickWindow;
class QSplashScreen;
class QtWCLThread;
class RecentFilesStack;
class SingleInstanceLock;

namespace KivoChairSim {
class ChairRadioSetup;
} // namespace KivoChairSim

// The running program after its application object exists: start() builds
// it in the fixed order (splash, log thread, translators, core object,
// font, engine thread with its radio, global state, bridge, QML window, the
// command-line file, geometry, start gate) and shutdown() takes it down:
// tuning interrupt, instance lock, geometry, log stop, exit program, then the
// engine loop is stopped and its thread joined before the engine is deleted
// (an engine whose thread did not end in time is left undeleted, logged).
//
// Thread affinity: GUI thread. It owns "thread_logging" and "thread_engine".
class StudioApplication
{
public:
    struct Options
    {
        // The file to open, as given on the command line (may be empty).
        QString fileArgument;
        // Another chair for the simulated kit.
        std::optional<KivoChairSim::ChairProfile> simProfile;
        // The single-instance lock (acquireSingleInstance), held until the
        // exit begins; null: none.
        std::shared_ptr<SingleInstanceLock> instanceLock;
        // Without instanceLock: a lock file taken at start (tests); start()
        // fails when another holds it. Empty: none.
        QString instanceLockPath;
        bool showSplash = true;
        // What starts the "ExecuteOnExit" program once Launcher's checks
        // passed; empty: a detached process.
        std::function<bool(const QString&)> exitLaunch;
        // How long the exit waits for the engine's loop, then its thread.
        int engineStopLimitMs = EngineStopLimitMs;
    };

    // The options of a command line (program first): "--sim-profile <json>"
    // and the file; a problem goes to error and gives nothing.
    static std::optional<Options> parseArguments(const QStringList& arguments, QString* error);

    // The start-up task for a command-line file: "open" with the name,
    // announced but never reported busy; nothing for a name that is no
    // existing file.
    static std::optional<QueueItem> openItemFor(const QString& file);

    // The splash for the screen's pixel ratio ("@2x" above 1, "@3x" above
    // 2) with the version painted at (133, 512); null without the image.
    static QPixmap splashPixmap(qreal devicePixelRatio);

    StudioApplication();
    ~StudioApplication();
    StudioApplication(const StudioApplication&) = delete;
    StudioApplication& operator=(const StudioApplication&) = delete;

    // False when the lock of instanceLockPath is held elsewhere, the engine
    // did not start or the QML gave no window; what was built is taken down by shutdown().
    bool start(const Options& options);
    // Returns the exit code (0).
    int shutdown();

    QQuickWindow* window() const { return m_window; }
    GuiIO* io() const { return m_io.get(); }
    KivoEngine* engine() const { return m_engine.get(); }
    GlobalState* globalState() const { return m_globalState.get(); }
    // The radio the engine's links use (the simulated chair on that kit).
    KivoChairSim::ChairRadioSetup* radio() const { return m_radio.get(); }
    // Null after an exit that left the engine's thread running.
    QThread* engineThread() { return m_engineThread.get(); }
    QThread* loggingThread() { return &m_loggingThread; }
    bool logStopConfirmed() const { return m_logStopConfirmed; }
    bool engineJoinedBeforeDeletion() const { return m_engineJoinedBeforeDeletion; }
    // Milliseconds of the two start hand-shakes (log, engine); -1 before.
    qint64 logHandshakeMs() const { return m_logHandshakeMs; }
    qint64 engineHandshakeMs() const { return m_engineHandshakeMs; }

    // Bounded waits of the hand-shakes and of the engine's end.
    static constexpr int HandshakeLimitMs = 10000;
    static constexpr int EngineStopLimitMs = 10000;

private:
    void showSplash();
    bool startLog();
    void chooseFont();
    bool startEngine(const Options& options);
    bool loadQml();
    void enqueueFileArgument(const QString& file);
    void stopEngine();

    std::function<bool(const QString&)> m_exitLaunch;
    std::shared_ptr<SingleInstanceLock> m_instanceLock;
    std::unique_ptr<QSplashScreen> m_splash;
    QThread m_loggingThread;
    std::unique_ptr<KivoChairSim::ChairRadioSetup> m_radio;
    std::unique_ptr<QtWCLThread> m_stack;
    std::unique_ptr<KivoEngine> m_engine;
    std::unique_ptr<QThread> m_engineThread = std::make_unique<QThread>();
    int m_engineStopLimitMs = EngineStopLimitMs;
    std::unique_ptr<GlobalState> m_globalState;
    // Outlives the bridge and the QML, which both use it.
    std::unique_ptr<RecentFilesStack> m_recentFiles;
    std::unique_ptr<GuiIO> m_io;
    // "componentcache" of the QML: made before the QML engine and, since
    // the QML uses it to the end, destroyed after it.
    std::unique_ptr<ComponentCache> m_componentCache;
    std::unique_ptr<QQmlApplicationEngine> m_qml;
    QQuickWindow* m_window = nullptr;
    bool m_started = false;
    bool m_logStarted = false;
    bool m_logStopConfirmed = false;
    bool m_engineJoinedBeforeDeletion = false;
    qint64 m_logHandshakeMs = -1;
    qint64 m_engineHandshakeMs = -1;
};

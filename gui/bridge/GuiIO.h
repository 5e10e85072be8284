#pragma once

#include "gui/bridge/AcknowledgeSlot.h"
#include "gui/bridge/AnswerSlot.h"

#include "engine/core/EngineClient.h"
#include "engine/core/QueueItem.h"
#include "engine/core/QueueOptions.h"
#include "engine/core/TaskTypes.h"
#include "engine/core/UILock.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/Enums.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

class BtServiceStarter;
class GlobalState;
class HandOverReceiver;
class QSortFilterProxyModel;
class QWindow;
class RecentFilesSink;
class TaskbarProgress;
class WindowCloseGuard;

namespace Kivo {
class ParameterSet;
} // namespace Kivo

// The kind of a file-name request; the engine only asks for a name to save to.
enum InputType {
    InputType_SaveFile = 0,
};
Q_DECLARE_METATYPE(InputType)

// The one object through which the user interface reaches the engine ("io"
// in QML). Its actions turn into queue items (enqueueAction); the engine's
// questions, notifications, file-name requests, progress and task results
// come back through the request slots below, which the wiring connects
// directly (EngineWiring.h).
//
// Thread affinity: lives on the GUI thread; actions, invokables and the
// answers run there. The request, progress and task receivers run on the
// thread that emits them (the engine's), block it while the user answers,
// and reach QML through queued signals. The task result is guarded by a
// mutex; the multiple-progress state is the engine thread's alone.
class GuiIO : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isBluetoothServiceRunning READ isBluetoothServiceRunning NOTIFY isBluetoothServiceRunningChanged)

public:
    // A null global state or recent-files sink is allowed (tests, a program
    // without recent files); isServiceRunning answers the Bluetooth service query.
    GuiIO(EngineClient* engine, GlobalState* globalState, std::shared_ptr<RecentFilesSink> recentFiles,
          QSortFilterProxyModel* recentFilesProxy, std::function<bool()> isServiceRunning = {});
    ~GuiIO() override;

    bool isBluetoothServiceRunning() const { return m_isBluetoothServiceRunning; }
    EngineClient* engine() const { return m_engine; }

    // The connection-loss code for a connection state: ConnectionLost for
    // not connected, PowerLost for powered off, else 0.
    static int connectionLossError(int connectionState);
    // The overall percentage of a multi-step progress: the step's own share
    // added to the completed steps, truncated and clamped to 0..100 (0 when
    // the count is 0).
    static int overallProgress(int stepIndex, int stepCount, int progress);

    // A question or file-name request waits for the user.
    bool isQuestionPending() const { return m_questionSlot.isPending(); }
    bool isInputPending() const { return m_inputSlot.isPending(); }
    bool isMessagePending() const { return m_acknowledgeSlot.isPending(); }

    // Made by setWindow; null before.
    TaskbarProgress* taskbarProgress() const { return m_taskbar; }
    WindowCloseGuard* closeGuard() const { return m_closeGuard; }

    // Exit: every pending question, file-name request and notification gets
    // its default answer, so the engine thread can end.
    void answerAllPending();

    // ---- engine requests (engine thread, direct connections)
public slots:
    void question(QString title, QString message, QStringList options, uint default_option,
                  std::function<void(int)> setResult, CommonDefs::DialogType type);
    void notification(CommonDefs::DialogType type, QString title, QString message, std::function<void()> acknowledge);
    void saveFileNameRequest(std::function<void(QString)> setFilename);
    void taskStarted(TaskType type);
    void taskFinished(bool success, QVariant data, int errorCode, QString errorString, QVariant errorData,
                      QString taskName);
    void setupPB(QString title, int pbtype = Progress);
    void updatePB(int progress = -1, int subprogress = -2, QString title = QString());
    void startMultiplePB();
    void finishMultiplePB();
    void setMultiplePBStepCount(int count);

    // ---- the user's answers (GUI thread)
    void ansQuestion(uint index);
    void ackMessage();
    void ansInput(QString input, bool valid);
    // The dialog host popped the item unanswered: the request gets its
    // default (the question's default option, no file name, acknowledged).
    void dismissQuestion();
    void dismissInput();
    void dismissMessage();

    // ---- task results (any thread, under the result mutex)
    QVariant data() const;
    Q_INVOKABLE int getErrorCode() const;
    Q_INVOKABLE QString getErrorStr() const;
    Q_INVOKABLE QVariant getErrorSpecificData() const;
    Q_INVOKABLE QString getEngineErrorAsString(int errorCode, QVariant specificdata) const;
    Q_INVOKABLE QString getEngineErrorAsString(int errorCode) const;

    // ---- window (GUI thread); before setWindow both do nothing
    void setWindow(QWindow* window);
    void disableCloseButton(bool disable);

    // Fails a pending question and file-name request when the global state
    // reports a lost connection or power (GUI thread).
    void abortOnConnectionLoss(int connectionState);

    void fileOpened(QString filename);
    // The engine opened a document: announced when the engine knows it, and
    // a file document goes to the recent files.
    void engineDocumentOpened(uint handle);

    // ---- actions (GUI thread): each enqueues one engine task and returns
    // Connection and devices
    Q_INVOKABLE void connect(QString macAddress);
    Q_INVOKABLE void connectWithoutOpening(QString macAddress);
    Q_INVOKABLE void disconnectRemoteConnection();
    Q_INVOKABLE void deviceSearch(QString message = QString());
    Q_INVOKABLE void forgetDevice(QString macAddress);
    Q_INVOKABLE void repairDevice(QString macAddress);
    Q_INVOKABLE void setFriendlyName(QString name);
    Q_INVOKABLE void reboot();
    Q_INVOKABLE void runBluetoothBenchmark(uint size, uint latency, uint repeatCount);
    // Documents and files
    Q_INVOKABLE void openFile(QString filename);
    Q_INVOKABLE void close(size_t handle);
    Q_INVOKABLE void saveFile(size_t handle);
    Q_INVOKABLE void saveFileAs(size_t handle, QString filename);
    Q_INVOKABLE void createBundleFile(QString bundleFilename, QList<QUrl> kciFileNames, QList<QUrl> firmwareFileNames);
    Q_INVOKABLE void openWriteCloseBundleFile(QString filename);
    Q_INVOKABLE void dumpParameters(size_t handle);
    // Chair program
    Q_INVOKABLE void read(size_t handle);
    Q_INVOKABLE void write(size_t handle);
    Q_INVOKABLE void rebootInNormalMode();
    Q_INVOKABLE void setLiveUpdate(bool state);
    Q_INVOKABLE void setTemporaryAccessLevel(int level);
    Q_INVOKABLE void migrateConfiguration(size_t handle, QString mrVersion = QString());
    Q_INVOKABLE void checkIfConfigOversized(uint handle);
    Q_INVOKABLE void addChannel(uint handle, uint channelType, uint moduleKey, bool updateSelectedUID);
    Q_INVOKABLE void deleteChannel(uint handle, int section, uint UID, uint sortOrderID, bool updateSelectedUID);
    Q_INVOKABLE void updatePosition(uint handle, uint UID);
    Q_INVOKABLE void infoScreenForFunctionAndProfiles(QString info);
    Q_INVOKABLE void clearStore();
    // Chair configurations
    Q_INVOKABLE void storeChairConfig(uint slot);
    Q_INVOKABLE void restoreChairConfig(uint slot);
    Q_INVOKABLE void deleteChairConfig(uint slot);
    Q_INVOKABLE void resetToOEMDefaults();
    // Firmware
    Q_INVOKABLE void upgrade(QString nodeSerialNumber);
    Q_INVOKABLE void upgradeAll();
    Q_INVOKABLE void rebootInFirmwareUpgradeMode();
    Q_INVOKABLE void importFirmware(QList<QUrl> urlFilenames);
    // Tuning
    Q_INVOKABLE void configureALCTuning();
    Q_INVOKABLE void startALCTuning();
    Q_INVOKABLE void configureGyroTuning();
    Q_INVOKABLE void startGyroTuning();
    Q_INVOKABLE void startSipAndPuffTuning();
    Q_INVOKABLE void startJoystickShaping(uint8_t nodeId);
    Q_INVOKABLE void queuedInterruptChairTuning();
    // Direct, not queued: a running procedure holds the engine thread.
    Q_INVOKABLE void interruptChairTuning();
    // Logs and statistics
    Q_INVOKABLE void clearLog();
    Q_INVOKABLE void resetStats(QString group);
    Q_INVOKABLE void exportLogs();
    // Settings and application
    Q_INVOKABLE void setLanguage(QString localeName);
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void applicationWantsToClose();
    Q_INVOKABLE void addRecentFile(QString filename);
    Q_INVOKABLE void removeRecentFile(QString filename);
    // Ends the process abnormally on the engine thread (a crash report of a
    // known cause).
    Q_INVOKABLE void crash();

    // ---- open-file hand-over and UI lock (bridge/GuiIOHandOver.cpp)
public:
    // Listens for files handed over by a second instance on the per-user
    // name made from baseName (the property "appSocketName"); false when
    // that failed. Before, no hand-over arrives.
    bool listenForHandOver(const QString& baseName);
    HandOverReceiver* handOverReceiver() const { return m_handOver; }
    // The user interface's hold on the process-wide UI lock: taken at once
    // or not at all (not recursive), released only after an own success.
    Q_INVOKABLE bool tryGetUILock(QString desc);
    Q_INVOKABLE void releaseUILock();
    // How long a hand-over waits for the UI lock before it drops the file.
    static constexpr int HandOverLockWaitMs = 50;

public slots:
    // One finished hand-over: an acceptable file becomes the task
    // "openWithLock" unless a dialog owns the screen; the window comes to
    // the front either way.
    void handleOpenFileRequest(QByteArray data);
    void refuseOpenFileRequest(QString reason);

private:
    HandOverReceiver* m_handOver = nullptr;
    UILock m_uiLock;

public slots:
    // ---- end of open-file hand-over and UI lock

    // ---- queries for the views (bridge/GuiIOQueries.cpp)
    // Answered at once on the GUI thread from the engine's guarded document
    // snapshots and atomic flags; an unknown handle or a document without a
    // parameter set gives false, 0, an empty list, null or " ?". Access
    // rules are taken from AccessLevels here, never from an argument.
public:
    Q_PROPERTY(Enums::RecentFilesFilter selectedFilesFilter READ selectedFilesFilter WRITE setSelectedFilesFilter
                   NOTIFY selectedFilesFilterChanged)
    // Documents (entry 0 of the engine's list is the connected chair's).
    Q_INVOKABLE QList<int> getCurrentOpenHandles() const;
    Q_INVOKABLE int remoteHandle() const;
    Q_INVOKABLE bool isConnectionDocument(uint h) const;
    // A new proxy without parent (QML owns it); null for an unknown handle.
    Q_INVOKABLE QObject* getSystemProxy(size_t h) const;
    Q_INVOKABLE QString getDocumentVersionString(size_t h) const;
    Q_INVOKABLE bool systemHasParameters(size_t h) const;
    // The main node's feature table records at least that version.
    Q_INVOKABLE bool systemSupportsFeature(size_t h, uint8_t feature, uint8_t version) const;
    Q_INVOKABLE bool systemSupportsStats(size_t h) const;
    Q_INVOKABLE bool systemSupportsMotion(size_t h) const;
    Q_INVOKABLE bool systemSupportsGyro(size_t h) const;
    Q_INVOKABLE bool systemSupportsLighting(size_t h) const;
    Q_INVOKABLE bool systemSupportsHID(uint h) const;
    Q_INVOKABLE bool systemSupportsUtility(uint h) const;
    Q_INVOKABLE bool systemSupportsSwitchControl(uint h) const;
    // The navigation kinds hold only for tables of known release vectors,
    // except for function modification.
    Q_INVOKABLE bool systemSupportsConstrainedNavigation(size_t h) const;
    Q_INVOKABLE bool systemSupportsFixedNavigation(size_t h) const;
    Q_INVOKABLE bool systemSupportsFlexibleNavigation(size_t h) const;
    Q_INVOKABLE bool systemSupportsProfileModification(uint h) const;
    Q_INVOKABLE bool systemSupportsFunctionModification(uint h) const;
    Q_INVOKABLE bool isALCEnabled(size_t h) const;
    Q_INVOKABLE bool isFYX6xxModulePresent(uint h) const;
    Q_INVOKABLE bool migrateConfigurationAvailable(size_t h) const;
    Q_INVOKABLE QVariant availableMigrationVersions(size_t h) const;
    // Rows {"name", "value", "moduleKey", "enabled"} the user's level may add.
    Q_INVOKABLE QVariantList addableChannels(uint h) const;
    // A QStandardItemModel (display text, ChannelTypeRole, ModuleKeyRole)
    // of the modules not fitted; null below OEM or when none is left.
    Q_INVOKABLE QObject* addableModules(uint h) const;
    // Rows {"node_id", "name"} by ascending hardware variant.
    Q_INVOKABLE QVariantList shapeableJoysticks(uint h) const;
    // Rows {"name", "value"}: the NAPI table, rules blob and profile table in upper-case hex.
    Q_INVOKABLE QVariantList getblobValuesAsHex(uint h) const;
    // From HVR Engineering up.
    Q_INVOKABLE bool extractStrings(size_t h, QString filename);
    // Connected chair and firmware.
    Q_INVOKABLE bool isLiveDiagnosticsAvailable() const;
    Q_INVOKABLE bool missingFirmware() const;
    Q_INVOKABLE bool moreUpgradesAvailable() const;
    Q_INVOKABLE void updateFirmwareUpgradeStatus();
    // Texts and local services.
    Q_INVOKABLE QString getNameOfMetaProfile(int metaprofileID) const;
    // The text of a validation status in its list form [status, code, details].
    Q_INVOKABLE QString toValidationErrorStr(QVariant value) const;
    // From HVR Engineering up; a name ending in "kvo" is an exported bundle.
    Q_INVOKABLE bool decryptLogs(QString filename) const;
    // Starts the service on a worker; the busy indicator runs meanwhile and
    // success(true) ends it whatever the outcome.
    Q_INVOKABLE void startBluetoothService();

    Enums::RecentFilesFilter selectedFilesFilter() const;
    void setSelectedFilesFilter(Enums::RecentFilesFilter filter);
    // What starts the service (blocking; run on the worker). Without one a
    // start fails.
    void setBluetoothServiceStart(std::function<bool(bool elevateIfDenied)> start);

signals:
    void selectedFilesFilterChanged(Enums::RecentFilesFilter filter);

private:
    std::shared_ptr<Kivo::ParameterSet> parameterSetOf(size_t h) const;
    bool supportsNapiName(size_t h, uint32_t napiName) const;
    void serviceStartFinished(bool running);

    // A child of the bridge, made by the first start.
    BtServiceStarter* m_serviceStarter = nullptr;
    std::function<bool(bool)> m_startService;

public:
    // ---- end of queries for the views

    // ---- parameter view controller
public:
    // ---- end of parameter view controller

    // ---- main window, toolbar and tabs
public:
    // ---- end of main window, toolbar and tabs

    // ---- tuning views
public:
    // ---- end of tuning views

    // ---- live diagnostics
public:
    // ---- end of live diagnostics

    // ---- diagnostics page and log window (bridge/GuiIODiagLogs.cpp)
public:
    // A message event of level info under the logger's name for the crash
    // reports; nothing without a crash reporter.
    Q_INVOKABLE void sendSentryEvent(QString info, QString logger = QStringLiteral("custom"));
    // ---- end of diagnostics page and log window

    // ---- bundle views, system summary, chair configurations
public:
    // ---- end of bundle views, system summary, chair configurations

    // ---- single instance, languages, about dialogs, reload
public:
signals:
    // A QML source file changed (only a build that loads its QML from the
    // source folder would say so; this one never does).
    void sourceFileChanged();

public:
    // ---- end of single instance, languages, about dialogs, reload

    // ---- document window
public:
    // ---- end of document window

    // ---- devices and home page
public:
    // ---- end of devices and home page

signals:
    void isBluetoothServiceRunningChanged(bool isBluetoothServiceRunning);
    void clearPB();
    void updatePB_qml(int progress, int subprogress, QString title);
    void setupPB_qml(TaskType type, QString title, PBType pbtype = Progress);
    void busy();
    void startSequence();
    void stopSequence();
    void success(bool rc);
    void showMessage(CommonDefs::DialogType type, QString title, QString message);
    void showQuestion(QString title, QString message, QStringList options, uint default_option,
                      CommonDefs::DialogType type);
    void showInput(InputType type);
    void documentOpened(uint handle);
    void documentClosed(uint handle);
    void documentRead(uint handle);
    void connectionStateChanged();
    void readyForApplicationClose();
    void sipAndPuffError();
    void joystickShapingError();
    void joystickShapingCommitComplete();
    void migrationStatusChanged();
    void usingNewParameterSet();
    void parameterUpdated();
    void transactionsExecuted();
    void benchmarkResultReady(double sum, double mean);
    void channelAdded(uint uidToSelect);
    void channelDeleted(uint uidToSelect);

private:
    // The debug line "<method>@<line> ENQUEUE_IN_ENGINE macro: m_engine-><call>"
    // (with the option when not the default), formatted only when
    // "log.engine" shows debug lines; then the item goes to the engine.
    void enqueueAction(const char* method, int line, const char* call, QueueItem item,
                       const QueueOptions& options = QueueOptions());
    int waitForAnswer(const QString& title, const QString& message, const QStringList& options, uint defaultOption,
                      CommonDefs::DialogType type);
    bool waitForInput(InputType type, QString& name);
    void waitForAcknowledgement(CommonDefs::DialogType type, const QString& title, const QString& message);
    void finishTask(bool success);
    void resortRecentFiles();

    bool m_isBluetoothServiceRunning = false;
    EngineClient* m_engine;
    GlobalState* m_globalState;
    std::shared_ptr<RecentFilesSink> m_recentFiles;
    QSortFilterProxyModel* m_recentFilesProxy;

    AnswerSlot<int> m_questionSlot;
    AnswerSlot<std::pair<QString, bool>> m_inputSlot;
    AcknowledgeSlot m_acknowledgeSlot;

    mutable std::mutex m_resultMutex;
    QVariant m_data;
    int m_errorCode = 0;
    QString m_errorString;
    QVariant m_errorData;
    TaskType m_taskType = TaskType_Manual;

    bool m_multipleProgress = false;
    int m_stepCount = 0;
    int m_stepIndex = -1;

    QWindow* m_window = nullptr;
    TaskbarProgress* m_taskbar = nullptr;
    WindowCloseGuard* m_closeGuard = nullptr;
};

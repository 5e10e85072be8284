#pragma once

#include "engine/core/EngineClient.h"
#include "engine/core/EngineError.h"
#include "engine/core/EngineLoopState.h"
#include "engine/core/EngineModes.h"
#include "engine/core/PendingReplies.h"
#include "engine/core/QueueItem.h"
#include "engine/core/TaskErrorState.h"
#include "engine/core/TaskProgress.h"
#include "engine/core/TaskTypes.h"
#include "engine/core/TraceHeaders.h"
#include "engine/core/TraceSpan.h"
#include "engine/diagnostics/LDStreamSelection.h"
#include "engine/edit/SubstitutionMapping.h"
#include "engine/link/HeartbeatState.h"
#include "engine/link/LadderState.h"
#include "engine/link/LinkState.h"
#include "engine/link/PowerCycleState.h"
#include "engine/program/ConfigurationLoadStatus.h"
#include "engine/program/DocumentList.h"
#include "engine/program/LiveUpdateState.h"
#include "engine/tuning/TuningRun.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/ParameterRecords.h"
#include "KivoCommon/ReadyFlag.h"
#include "KivoCommon/kivoparams/values/PId.h"
#include "KivoCommon/system/WriteCompatibility.h"
#include "comms/generators/WriteOptions.h"
#include "comms/link/KivoWheelchair.h"
#include "comms/messages/ByteVector.h"
#include "comms/messages/ChairTuningMessages.h"
#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/LogAndStatisticsMessages.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class Migration;
class RecentDevicesModel;
class Tracing;
class UpdateManager;

namespace Kivo {
class Bundle;
class Connection;
class Firmware;
class Node;
class ParameterSet;
class ParameterSetOwner;
class System;
} // namespace Kivo

namespace KivoComms {
class KivoTransaction;
class KivoTransportManager;
class KivoWheelchairConnection;
struct WriteParamsReply;
} // namespace KivoComms

// Logs the enqueue of an engine slot call as written, then enqueues it:
//     ENQUEUE_IN_ENGINE(this, "KivoEngine::run", 412, (QueueOptions{0, QueueNotify::NOTIFY}), showDisclaimer);
#define ENQUEUE_IN_ENGINE(engine, caller, line, options, slot, ...)                                              \
    (engine)->enqueueLogged(caller, line, QStringLiteral("this->" #slot "(" #__VA_ARGS__ ")"),                   \
                            QueueItem::make(QStringLiteral(#slot), (options).priority, (options).notify,          \
                                            ##__VA_ARGS__),                                                       \
                            (options))

// The worker object that runs every chair, file and update operation as a
// task of its queue, one at a time, on its own thread ("thread_engine").
// Other threads only enqueue, read the snapshots (documents, link, session
// record) and the atomics, and answer the blocking requests it emits.
//
// Start: main constructs it, moves it to its thread, runs setup there (the
// thread's started signal) and waits on engineStarted(); the loop then
// waits on startGate() before its first task. quit (any thread) drops the
// pending tasks, ends every open request with its default answer and lets
// the loop return after the running task.
//
// Signals to the user interface are emitted holding no engine lock except
// the queue mutex for enqueuedButBusy, so receivers may be connected
// directly or queued. Blocking requests (question, notification,
// saveFileNameRequest) carry a function object that may be called from any
// thread, once; a second call, or one after the engine gave up, is ignored,
// and dropping it unanswered gives the default answer.
class KivoEngine : public QObject, public EngineClient
{
    Q_OBJECT

public:
    using TransportFactory = LinkState::TransportFactory;
    using WriteOptions = KivoComms::WriteOptions;

    explicit KivoEngine(QObject* parent = nullptr);
    ~KivoEngine() override;

    // Before setup: how the transport manager is made (default: the
    // process-wide Bluetooth stack) and the tracing (default: report files
    // in the data folder, nothing without a published core).
    void setTransportFactory(TransportFactory factory);
    void setTracing(std::shared_ptr<Tracing> tracing);
    Tracing& tracing() const { return *m_tracing; }

    // Start-up and modes. A command-line front end clears the disclaimer,
    // whose default answer in command-line mode quits.
    void setShowDisclaimerOnStart(bool show) { m_modes.showDisclaimerOnStart = show; }
    ReadyFlag& engineStarted() { return m_modes.engineStarted; }
    ReadyFlag& startGate() { return m_modes.startGate; }
    bool cliMode() const { return m_modes.cliMode.load(); }
    void setCliMode(bool on) { m_modes.cliMode = on; }
    Q_INVOKABLE void unsetCliMode() override { m_modes.cliMode = false; }
    bool suppressDocumentOpened() const { return m_modes.suppressDocumentOpened.load(); }
    void setSuppressDocumentOpened(bool on) { m_modes.suppressDocumentOpened = on; }
    bool isRunning() const { return m_loop.running.load(); }

    // The queue; any thread.
    void enqueue(QueueItem item, bool unique = false) override;
    // enqueue after the log line "ENQUEUE_IN_ENGINE macro: " (…_X for a call
    // with arguments and options) with the call and the changed options.
    void enqueueLogged(const char* caller, int line, const QString& call, QueueItem item,
                       const QueueOptions& options);
    QStringList pendingTaskNames() const;
    // The name of the task being run; empty while idle.
    QString currentTaskName() const;
    // With m_loop.mutex held.
    void insertQueueItem(QueueItem item, bool unique);
    QueueItem popQueueItem();

    // Task error state, engine thread only. The setters mark the task
    // failed and chain.
    KivoEngine* setTaskFailed();
    KivoEngine* setTaskErrorCode(int code);
    KivoEngine* setTaskErrorString(const QString& text);
    KivoEngine* setTaskErrorData(const QVariant& data);
    void clearTaskError();
    bool taskFailed() const { return m_taskError.failed; }
    bool taskSucceeded() const { return !m_taskError.failed; }
    int taskErrorCode() const { return m_taskError.code; }
    QString taskErrorString() const { return m_taskError.text; }
    QVariant taskErrorData() const { return m_taskError.data; }
    QVariant taskResult() const { return m_taskError.result; }
    void setTaskResult(const QVariant& result) { m_taskError.result = result; }
    bool muted() const { return m_progress.muted; }
    void setMuted(bool muted) { m_progress.muted = muted; }

    // Runs a step whose failure must neither hide nor be hidden by an
    // earlier failure of the task: what the step reports wins field by field.
    template <typename F>
    auto withCleanErrorState(F&& step) -> decltype(step());

    // Fails the task with GenericOperationError "insufficient access level"
    // (an EngineException) below minimum.
    void requireAccessLevel(int minimum) const;

    // Progress; nothing while muted.
    void startProgress(const QString& title, int type);
    void startGenericProgress();
    void updateProgress(int progress, int subprogress, const QString& title);
    void finishProgress();
    void beginMultipleProgress();
    void endMultipleProgress();
    void updateMultipleProgressStepCount(int count);
    void emitTaskStarted(bool automatic);
    void emitTaskFinished(const QString& taskName);

    // Blocking requests, engine thread. In command-line mode they answer at
    // once: the default option, no wait, an empty file name.
    int askQuestion(const QString& title, const QString& message, const QStringList& options,
                    uint defaultOption, CommonDefs::DialogType type);
    QString getSaveFileName();
    void showNotification(CommonDefs::DialogType type, const QString& title, const QString& message);
    // True when the document's unsaved changes may go (asks unless in
    // command-line mode); false with OperationCancelled otherwise.
    bool handleConnectionModified(const std::shared_ptr<Kivo::System>& document);

    // Documents: entry 0 is the connected chair's (may be empty). Any thread.
    std::vector<std::shared_ptr<Kivo::System>> documents() const override;
    std::shared_ptr<Kivo::System> remoteSystem() const;
    void setRemoteSystem(std::shared_ptr<Kivo::System> system);
    void addDocument(std::shared_ptr<Kivo::System> system);
    std::shared_ptr<Kivo::System> getSystem(uint handle) const override;
    std::shared_ptr<Kivo::ParameterSet> parameterSet(uint handle) const;
    std::shared_ptr<Kivo::ParameterSet> remoteParameterSet() const;
    // Bundles, engine thread; the last is the current one.
    std::shared_ptr<Kivo::Bundle> getBundle(size_t handle) const;
    void addBundle(std::shared_ptr<Kivo::Bundle> bundle);

    // The link and its session record as snapshots; any thread.
    std::shared_ptr<KivoComms::KivoWheelchairConnection> connection() const;
    void setConnection(std::shared_ptr<KivoComms::KivoWheelchairConnection> connection);
    std::shared_ptr<Kivo::Connection> connectionRecord() const;
    void setConnectionRecord(std::shared_ptr<Kivo::Connection> record);
    // The session's write version; 0 without a session.
    int32_t writeVersion() const;
    // The session's access-certificate identity (20 bytes), or empty.
    KivoComms::ByteVector sessionCertificateId() const;
    std::shared_ptr<KivoComms::KivoTransportManager> transportManager() const { return m_link.transportManager; }

    // Shared operations.
    void attachParameterSet(const std::shared_ptr<Kivo::ParameterSet>& set);
    static TraceHeaders traceHeaders(const std::shared_ptr<TraceSpan>& transaction);
    std::shared_ptr<TraceSpan> startTransactionFromHeaders(const QString& name, const QString& operation,
                                                           const TraceHeaders& headers);
    void reportFailure(const QString& key, const QString& text, const std::shared_ptr<TraceSpan>& transaction);
    void reportSpanFailure(const QString& key, const QString& text, const std::shared_ptr<TraceSpan>& span);
    // Made once; main calls it when it makes the engine.
    UpdateManager* ensureUpdateManager();

    // ---- link lifecycle (link/KivoEngineConnection.cpp)
    // The link is up; any thread.
    bool isConnected() const;
    // The link state last reported (0 before the first report); any thread.
    int connectionState() const { return m_link.state.load(); }
    // Blocks the calling (engine) thread until the link reports state, the
    // link is lost (state 1) or timeoutMs pass; true when state was reached.
    bool waitForConnectionState(int state, int timeoutMs = DefaultConnectionStateWaitMs);
    // The current link's state callback; any thread.
    void connection_callback(int state);
    // The recent device with that address (any letter case) as a chair;
    // name and address empty when none is known.
    KivoComms::KivoWheelchair chairForAddress(const QString& macAddress) const;
    RecentDevicesModel* recentDevices() const { return m_recentDevices.get(); }
    // What listening hands the transport manager: the handler runs the
    // decision on the engine thread. An empty expected address takes a chair
    // only after the user confirmed its address (never in command-line mode).
    std::function<void(const KivoComms::KivoWheelchair&)> incomingConnectionHandler(
        const KivoComms::KivoWheelchair& expected);

    // ---- handshake, heartbeat, power and clock (link/KivoEngineHeartbeat.cpp)
    bool performHandshake();
    bool startHeartbeat();
    // The engine thread (first beat) or the link's worker (periodic beats).
    void handleHeartbeatReply(std::unique_ptr<KivoComms::HeartbeatReply> reply);
    bool requestHeartbeat();
    // True when the flag changed; any thread.
    bool setChairPowered(bool powered);
    // Queued by the heartbeat handling; engine thread.
    Q_INVOKABLE void newHeartbeatData(const KivoComms::HeartbeatStateInfo& state, bool isFirst,
                                      bool powerStateChanged);
    void newPowerState();
    bool syncClock();
    bool chairPowered() const { return m_power.chairPowered.load(); }
    int powerCycleState() const { return m_power.cycle.load(); }
    void setPowerCycleState(int state) { m_power.cycle = state; }
    bool resumeLiveUpdate() const { return m_power.resumeLiveUpdate.load(); }
    bool disconnectOnPowerOff() const { return m_power.disconnectOnPowerOff.load(); }
    void setDisconnectOnPowerOff(bool on) { m_power.disconnectOnPowerOff = on; }
    int lastActiveUserFunction() const { return m_heartbeat.lastActiveUserFunction; }
    // The computer's time for the clock check (the system clock when empty).
    void setWallClock(std::function<QDateTime()> clock) { m_heartbeat.wallClock = std::move(clock); }
    // How long the handshake waits after a programming-locked reply.
    static constexpr int ProgrammingLockPauseMs = 1000;
    static constexpr int HeartbeatPeriodMs = 1000;
    static constexpr int DefaultConnectionStateWaitMs = 10000;

    // ---- live update switch and user-function status (program/KivoEngineLiveUpdate.cpp)
    bool liveUpdateEnabled() const { return m_liveUpdate.enabled.load(); }
    bool supportsUserFunctionStatus() const;
    int32_t userFunctionStatus(uint8_t id);
    // A fresh remote system for the chair in entry 0.
    void recreateRemoteSystem(const KivoComms::KivoWheelchair& chair);
    // Arms live update for the remote set just read or resumed: the change
    // handler on its parameterChanged (once per set), then the switch on.
    void setupNewLiveUpdate();
    // Stamps the chair's program for a live-update session; true on success.
    bool liveUpdateSession(const KivoComms::HeartbeatStateInfo& state);
    // Live-update sessions are refreshed when this much time has passed.
    static constexpr qint64 LiveUpdateSessionTicks = 110000000; // 100-ns ticks: 11 s
    // Most scalars one live-update packet carries.
    static constexpr int LiveUpdateMaxScalars = 15;

    // ---- session resume after a power cycle or reconnection (link/KivoEngineResume.cpp)
    // The previous remote system in; true when the chair's session was taken up again.
    bool resumeSession(std::shared_ptr<Kivo::System>& previous);

    // ---- the "view as" access level (state/KivoEngineAccess.cpp)
public slots:
    // False when refused (above the highest level); the open sets are
    // refreshed for the current level either way.
    bool setTemporaryAccessLevel(int level);

signals:
    // The tuning interrupt began (true) or ended (false); the global state
    // publishes it.
    void updateInInterrupt(bool inInterrupt);

public slots:
    // One packet of the remote set's changes (queued by the change handler).
    void doLiveUpdatePacket();
    bool resetAndResumeConnection();

private:
    // Live update's change handler and the end of every packet task.
    void liveUpdateParameterChanged();
    void liveUpdatePacketFinished();

public:

    // ---- initialisation ladder (link/KivoEngineLadder.cpp)
    // Each step first climbs the steps below it, then does its own work only
    // when its result is not recorded yet for this connection record; a step
    // that cannot finish throws EngineException from the task error state.
    void init_minimum();
    void init_power(int mode);
    void init_nodeIds();
    void init_versionInfo();
    // init_versionInfo, then the connection record it filled (throws without one).
    std::shared_ptr<Kivo::Connection> recordWithVersionInfo();
    void init_normalMode(bool allowReboot);
    void init_fugMode(bool allowReboot);
    void init_versionInfoFeatures();
    void init_versionInfoHardwareParams(int nodeId);
    void init_versionInfoNAPI();
    void init_versionInfoLiveDiagnostics();
    void init_writeVersion();
    void init_certificate();
    void init_updateVersionInfoForNode(int nodeId);
    void init_reboot(int mode);
    // The read's climb: normal mode, then (a power loss from here on ends
    // the task on a closed link) certificate, versions, hardware and NAPI
    // information, angle sensors, live diagnostics, write version.
    void climbReadLadder();
    // A write's climb: as the read's, without the angle sensors and the
    // power-loss rule.
    void climbWriteLadder();
    // Firmware-upgrade mode's climb: the mode, certificate, versions and
    // hardware information.
    void climbFirmwareUpgradeLadder();
    // The frame of the per-node version reads: init_versionInfo, nothing when
    // the record's flag is set, a progress display (evenMuted: also in a
    // muted task), read for each node, then the flag.
    void readEachNodeOnce(std::atomic<bool> Kivo::Connection::*done, bool evenMuted,
                          const std::function<void(Kivo::Node&)>& read);
    // How long init_reboot waits for the chair to come back.
    static constexpr int RebootWaitMs = LadderState::DefaultRebootWaitMs;
    void setRebootWaitMs(int ms) { m_ladder.rebootWaitMs = ms; }
    // How often the ladder's waits check that the link is still up.
    static constexpr int LinkWatchMs = 1000;
    // Delay of the angle-sensor retry task.
    static constexpr int AngleSensorRetryMs = 5000;

    // The key reports the chair powered, and so does the last heartbeat
    // when one is recorded.
    static bool countsAsPowered(Kivo::Connection& record);

    // ---- program stamps and friendly name (program/KivoEngineStamps.cpp)
    // Stamps the chair's program (now and the key's certificate identity,
    // 5 or 25 bytes), then the tool's identifier unless the chair holds it
    // already; true once the stamp is written and the program has the
    // identifier parameter, written or already the tool's. Leaves the task
    // error state alone.
    bool writeProgramModificationParameters(const KivoComms::HeartbeatStateInfo& state);
    // One blob in one packet with the session's write version (2 or 3);
    // null when nothing was sent or no reply came.
    std::unique_ptr<KivoComms::WriteParamsReply> sendBlobParameter(const KivoComms::HeartbeatStateInfo& state,
                                                                  int flags, uint32_t fullId,
                                                                  std::vector<uint8_t> bytes);
    // The name as the key takes it: at most 100 code points and 100 UTF-8
    // bytes, cut at whole code points.
    static QString fittedFriendlyName(const QString& name);
    static constexpr int FriendlyNameMax = 100;

    // ---- writing a program, chair configurations and the store tasks
    // (program/KivoEngineWrite.cpp, program/KivoEngineChairConfigs.cpp,
    // program/KivoEngineStoreTasks.cpp)
public slots:
    // writeWithoutReboot, then rebootAndRead unless the write failed.
    bool write(size_t handle, KivoEngine::WriteOptions options);
    bool write(size_t handle);
    // Checks, merges the document into the chair's and writes it; no reboot.
    bool writeWithoutReboot(size_t handle, KivoEngine::WriteOptions options);
    bool writeWithoutReboot(size_t handle);
    // Stores the chair's configuration into slot 1..8 and makes it the default.
    bool storeChairConfig(uint toSlot);
    bool restoreChairConfig(uint fromSlot);
    // Restores the slot that the chair's default-slot parameter names.
    bool restoreOEMDefaults();
    // Follows a copy the chair runs after a store or restore; with
    // rereadOnSuccess a good copy reboots and reads the chair again.
    bool chairConfigsTracking(bool rereadOnSuccess);
    bool deleteChairConfig(uint deleteSlot, bool showProgressAndUpdateChairConfigsOnCompletion = true);
    bool deleteAllChairConfigs();
    bool clearLogAndResetStats(bool quiet = false);
    // clearParameterStore for a user at the Developer level.
    bool clearStore();

public:
    // One parameter set through the write generator of the chair's store
    // (version 3 or later: the V3 writer). No ladder, no questions. Waits in
    // WriteSliceMs slices, ends on link loss (ConnectionLost, transaction
    // withdrawn) or after WriteWaitLimitMs. Engine thread.
    bool writeKivoProgram(const std::shared_ptr<Kivo::ParameterSet>& set, const KivoComms::WriteOptions& options);
    // Empties the chair's store; the local program goes only once the chair
    // has acknowledged. No level check: for callers that made their own.
    bool clearParameterStore();
    // The chair store's version (id 800 with prefix 0, which any prefix
    // matches); nullopt without a usable reply.
    std::optional<double> readStoreVersion();
    static constexpr int WriteSliceMs = 100;
    static constexpr int WriteWaitLimitMs = 600000;
    static constexpr uint32_t StoreVersionBaseId = 800;
    // The default chair-configuration slot (parameter 118, prefix 1).
    static constexpr uint32_t DefaultChairConfigBaseId = 118;
    // A chair supports chair configurations at exactly this feature version.
    static constexpr int ChairConfigFeatureVersion = 1;
    // Copy tracking: one status request every CopyStatusPeriodMs, given up
    // after CopyTrackingLimitMs or on link loss.
    static constexpr int CopyStatusPeriodMs = 500;
    static constexpr int CopyTrackingLimitMs = 120000;
    // The access levels the views offer these actions at.
    static constexpr int ChairConfigStoreAccessLevel = 32;
    static constexpr int ChairConfigRestoreAccessLevel = 16;
    static constexpr int ClearStoreAccessLevel = 32768;

private:
    // The remote system when it supports chair configurations; otherwise
    // null with the code: noSystemCode without a remote system,
    // ChairConfigsNotSupported (and its warnings) for a chair without them.
    std::shared_ptr<Kivo::System> chairConfigSystem(int noSystemCode);
    // A chair task's start: the access level, then normal mode; false with
    // the failure in the task error state.
    bool normalModeAt(int accessLevel);
    // The default slot written as parameter 118 after a store.
    bool writeDefaultChairConfigSlot(uint slot);
    // The unable-to-restore notification; the task fails without a code.
    bool unableToRestore();

public:
    // ---- firmware upgrade and its bookkeeping (firmware/)
    using FirmwareImages = std::vector<std::shared_ptr<Kivo::Firmware>>;
    // One image into one node, through the generator its upgrade type asks
    // for; true when the transfer finished without error. Only an image whose
    // source file still has the SHA-256 the catalogue recorded is sent
    // (otherwise FUGFailed and nothing goes out). The wait ends on the
    // transfer's end, the link's loss or FirmwareTransferLimitMs; a transfer
    // given up on is withdrawn from the link's queue.
    bool performFirmwareUpgrade(std::shared_ptr<Kivo::Firmware> image, uint8_t nodeId);
    // The images a node other than the key needs, in list order; the node's
    // bookkeeping is refreshed in any case. False when an image failed.
    bool updateFirmwareVector(FirmwareImages images, std::shared_ptr<Kivo::Node> node, const TraceHeaders& headers,
                              bool ignoreVersion);
    // The key's application, after its in-application programmer (two
    // reboots) when one is to be written. False on any failure.
    bool updateKSKFirmwareVector(FirmwareImages images, const TraceHeaders& headers, bool ignoreVersion);
    // Reads the node's versions again and recomputes the offers; always true.
    bool refreshNodeAfterUpgrade(uint8_t nodeId, const FirmwareImages& installed);
    // The node's offered upgrades; true when anything is offered.
    bool updateNodeUpgradeInfo(Kivo::Node& node);
    void updateFirmwareUpgradesAvailable() override;
    // The newest catalogue set for the node, within the OEM limit where it applies.
    FirmwareImages compatibleFirmwareForNode(const Kivo::Node& node, bool ignoreOemRestrictions);
    // Variant 1 or 2 whose slot record at index 2 is of major version 1.
    static bool isNodeExcludedFromUpgrade(const Kivo::Node& node);
    // "<variant name> HW: <major>.<minor>.0.0", for logs and reports.
    static QString upgradeNodeText(const Kivo::Node& node);
    static constexpr int FirmwareTransferLimitMs = 900000;
    // ignoreVersion counts only from HVR Engineering up, ignoreOemRestrictions
    // only from OEM up: below, they would let a dealer force or downgrade.
    static constexpr int IgnoreVersionAccessLevel = 64;
    static constexpr int IgnoreOemAccessLevel = 32;

public slots:
    bool firmwareUpgradeAll(bool ignoreOemRestrictions = false, const TraceHeaders& headers = TraceHeaders());
    bool firmwareUpgradeNode(const QString& nodeSerialNumber);
    // Any thread: the flag only.
    bool firmwareUpgradesAvailable() const override { return m_firmwareUpgradesAvailable.load(); }

private:
    // The node found again in the remote system after the ladder rebuilt it.
    std::shared_ptr<Kivo::Node> upgradeTarget(const std::shared_ptr<Kivo::Node>& before) const;
    // A failed upgrade task keeps the callee's code, FUGFailed otherwise.
    void markUpgradeFailed();
    std::atomic<bool> m_firmwareUpgradesAvailable{false};


public:
    // ---- pairing, listening and reboots (link/KivoEnginePairing.cpp)
public slots:
    // The chair's link becomes the engine's (the earlier one is left as it
    // is) and the key is paired (FailedToPair) or unpaired (FailedToUnPair).
    bool pair(const KivoComms::KivoWheelchair& chair);
    bool unpair(const KivoComms::KivoWheelchair& chair);
    // Unpairs and pairs again a recent device; an unknown address fails
    // without a code and without touching the radio.
    bool repairDevice(const QString& macAddress);
    // Waits for that key (any letter case) to connect in; the task ends at
    // once and kskConnectedFromListen follows when it does. An empty
    // address accepts a key only after the user confirmed its address, and
    // is refused in command-line mode.
    bool listen(const QString& macAddress);
    bool listen(const KivoComms::KivoWheelchair& chair);
    bool listenStop();
    // Restarts the chair in the mode it is in; without a chair, fails with
    // GenericOperationError and sends nothing; a chair not back in time
    // fails with ConnectionLost.
    bool reboot();
    bool rebootInFirmwareUpgradeMode();

private:
    // What a listen for one key started: the manager lets only keys of a
    // chair it has a connection for call in, so one waits for it here
    // until the key is taken or listening stops. Engine thread.
    void startListening(const KivoComms::KivoWheelchair& expected);
    std::shared_ptr<KivoComms::KivoWheelchairConnection> m_listenAwaited;

    // ---- position update (diagnostics/KivoEnginePositionUpdate.cpp)
public slots:
    // Teaches the position with that tree uid, in the connected chair's
    // document, the chair's present angles: one short live-diagnostics
    // session, polled until every (module, stream) pair answered, ended
    // with LDStopSession. Refused while a streaming session is held.
    void updatePosition(uint handle, uint UID);

public:
    // Polls after the first before the position update gives up.
    static constexpr int PositionUpdateRetries = 10;

    // ---- text dump and Bluetooth benchmark (diagnostics/KivoEngineDump.cpp)
    // What show writes: the sections, each on its own flag (all: every
    // section), then one line per parameter id (top byte the prefix, low 24
    // bits the base id). texts is carried for callers and not read.
    struct ShowOptions
    {
        bool parameters = false;
        bool dirtyParameters = false;
        bool invalidParameters = false;
        bool eventLog = false;
        bool nodes = false;
        bool statistics = false;
        std::vector<std::string> texts;
        bool chairConfigs = false;
        bool all = false;
        std::vector<int> parameterIds;
    };
public slots:
    // The document's dump as one debug message of "log.engine"; fails
    // without a code for a handle that names no open document.
    bool show(size_t handle, KivoEngine::ShowOptions options);
    bool show(size_t handle);
    // repeatCount benchmark exchanges, each timed; benchmarkResultReady
    // follows with the total and the mean in milliseconds, whatever the
    // exchanges' outcome (a failed one stays in the task error state).
    void runBluetoothBenchmark(uint size, uint latency, uint repeatCount);

signals:
    void benchmarkResultReady(double sum, double mean);

public:
    // ---- firmware from files and folders, imports and software updates
    // (firmware/KivoEngineFirmwareFiles.cpp, update/)
    // The sets of the list the OEM limit leaves the node: all of them for the
    // access key, a module missing firmware, from OEM level up, or with
    // ignoreOemRestrictions at OEM level and up; else those within the
    // system's OEM maximum, or none while the system's answer on the limit
    // is still 0.
    std::vector<FirmwareImages> oemPermittedFirmwareSets(const Kivo::Node& node,
                                                         const std::vector<FirmwareImages>& sets,
                                                         bool ignoreOemRestrictions);

public slots:
    // One firmware image file (a path or a "file:" URL) into the one module
    // of the chair it fits; succeeds with cliTaskMessage(1) and no traffic
    // when none fits. The catalogue's list in use before is back afterwards.
    bool firmwareUpgradeWithFile(const QString& fwPath, bool ignoreVersion = false);
    // The firmware files of a folder into every module they upgrade, the
    // access key first; the catalogue's list in use before is back afterwards.
    bool firmwareUpgradeWithFilesInFolder(const QString& fwFolderPath);
    // Copies the files into the firmware folder (a file of the same name and
    // SHA-1 stays, another replaces it), then rescans the catalogue and the
    // chair's offers; fails without a code when a copy fails.
    bool importFirmware(const QStringList& localAbsolutePaths);
    // The update service fetched new files: the catalogue and the offers
    // again, outside the queue.
    bool reloadFilesAfterBackgroundUpdate();
    // Asks, downloads the offered updates and offers to close for the
    // installation; a downloaded installer the verifier refuses is dropped.
    bool installUpdates();
    // The update check under the UI lock (SilentAbort while another holder
    // has it), then installUpdates or a notification.
    bool checkForUpdates();

public:
    static constexpr const char* CheckForUpdatesLockOwner = "checkForUpdates";
    // The pause after a check, so that a fast answer still shows the spinner.
    static constexpr int UpdateCheckPauseMs = 500;

private:
    // Drops a recorded installer that may not run (one warning, one
    // notification); true when what is recorded may run at exit.
    bool keepLaunchableExecuteOnExit();

public:
    // ---- end of firmware from files and updates

    // ---- bundles, saving, closing and exports (bundle/, document/)
public slots:
    // Bundle documents and their write to the connected chair
    // (bundle/KivoEngineBundleWrite.cpp). The task result is the
    // chair-changed flag of the write; both wrappers clear it first.
    bool newBundle(uint* newHandle = nullptr);
    bool openBundle(QString fname, const TraceHeaders& headers = TraceHeaders());
    bool writeBundle(size_t handle, const TraceHeaders& headers = TraceHeaders());
    bool writeCloseBundleFile();
    bool openWriteCloseBundleFile(QString filename);
    // Bundle creation (bundle/KivoEngineBundleCreate.cpp): nothing the task
    // opened stays open; documents that were open before are left alone.
    bool createBundleFile(QString bundleFileName, QStringList configurationFiles, QStringList firmwareFiles);
    bool createBundleFileFromGui(QString bundleFileName, QList<QUrl> configurationUrls, QList<QUrl> firmwareUrls);
    bool addKCIToBundle(size_t bundleHandle, size_t documentHandle);
    // Only a catalogue set whose every image still verifies is added.
    bool addFirmwareToBundle(size_t bundleHandle, size_t setIndex);
    bool doesBundleHaveFirmware();
    // Saving (document/KivoEngineSave.cpp): every writer replaces its target
    // only once the whole file is written.
    bool save(size_t handle);
    bool saveAs(size_t handle, QString fname);
    bool saveRemoteFile(QString filename);
    bool saveRemoteToFile(QString filename);
    bool saveRemoteModuleInfoToFile(QString filename);
    // Closing (document/KivoEngineClose.cpp).
    bool close(size_t handle, const TraceHeaders& headers = TraceHeaders());
    bool closeAll(bool closeRemote = true);
    // Exports (document/KivoEngineExports.cpp). exportCSV never exports
    // above the current access level; the dump needs the Developer level.
    bool exportCSV(size_t handle, QString table, QString filename, int accessLevel);
    bool exportLogs();
    bool extractStrings(size_t handle, const QString& filename) override;
    bool dumpParameters(size_t handle);
    QString getUniqueFilename(QString filename, QString extension);
    bool factoryWriteKci(size_t handle, KivoEngine::WriteOptions options);
    bool factoryWriteKci(size_t handle);

public:
    // After a bundle write: a chair that was changed is disconnected
    // (signals muted) and the task fails with BundleFailedWorkDone.
    bool handleBundleWorkDone();
    // The images the active catalogue would install on the nodes (the OEM
    // limit lifted as the bundle's upgrade lifts it).
    int countBundleFirmwareUpgrades(const std::vector<std::shared_ptr<Kivo::Node>>& nodes);
    // Where dumpParameters writes, in the application's local data folder.
    static QString parameterDumpPath();
    static constexpr int ParameterDumpAccessLevel = 32768;
    // The log service's answer to an export is awaited at most this long.
    static constexpr int ExportLogsLimitMs = 60000;
    static constexpr int MaxBundleConfigurations = 8;

private:
    // The documents and bundles of the list now, to tell later which a task opened.
    std::vector<uint> openHandles() const;
    // The write compatibility of a bundle's configuration, its parameters
    // judged against the chair's modules (ParametersInvalid: not valid there).
    Kivo::WriteCompatibility::Type compatibilityWithChair(const std::shared_ptr<Kivo::ParameterSet>& set,
                                                          const std::shared_ptr<Kivo::System>& chair);
    // The start both bundle wrappers share: a chair, and the user's leave
    // to drop its document's changes; false with the failure reported.
    bool mayWriteBundleToChair(const QString& task, const std::shared_ptr<TraceSpan>& transaction);
    // ---- end of bundles, saving, closing and exports

public:
    // ---- document edit tasks: channels, contexts, migrations, text
    // substitution, enum options (edit/)
    // GUI asks before a migration and rebuilds a file document after it; CLI
    // does neither. CLI counts only in command-line mode, and lifts the
    // Dealer condition only at the Developer level.
    enum class MigrationType { GUI = 0, CLI = 1 };
    Q_ENUM(MigrationType)
    // The migration that applies to the document (to version, or the newest
    // allowed for an empty one); null below Dealer unless forced, for no
    // document or set, and for a set holding invalid parameters.
    const Migration* getMigration(size_t handle, const QString& version, bool force) const;
    // The level a user needs to add or delete a channel of the type (module
    // types included); 0 for a type that is no channel.
    static int channelAccessLevel(uint channelType);
    static constexpr int MigrationAccessLevel = 16;
    static constexpr int MigrationCheckExemptLevel = 32768;
    // Reporting of the command-line edit tasks: the text on the console
    // (standard output, local 8-bit, unless a sink is set) and, at debug
    // level, in the engine log. The sink is set before the engine runs
    // (a front end that keeps stdout for values sends it to stderr).
    void reportToConsole(const QString& text, bool alsoLog = true);
    void setConsoleSink(std::function<void(const QString&)> sink) { m_consoleSink = std::move(sink); }
    // The migrations offered and chosen from, newest first: the program's
    // registry unless others are set before the engine runs (tests).
    void setMigrations(std::vector<const Migration*> migrations) { m_migrations = std::move(migrations); }

public slots:
    // The uid to select goes to channelAdded/channelDeleted (0 for none) and
    // to the task result. Below the type's level the task fails
    // ("insufficient access level") and nothing changes.
    void addChannel(uint handle, uint channelType, uint moduleKey, bool updateSelectedUID);
    void deleteChannel(uint handle, int section, uint UID, uint sortOrderID, bool updateSelectedUID);
    // Any thread (the views call it directly).
    CommonDefs::MetaProfileId getContextAsMetaProfileId(const QString& contextString);
    QStringList getAvailableMigrations(size_t handle) override;
    bool migrateConfiguration(size_t handle, QString mrVersion, KivoEngine::MigrationType migrationType);
    bool migrateConfiguration(size_t handle, QString mrVersion);
    bool migrateConfigurationAvailable(size_t handle) override;
    // Text substitution: a language table loaded into the mapping, then
    // applied to a document's, a set's or the open bundle's text parameters.
    bool setSubstitutionMapping(QString fileName, QString targetColumnName, bool isVerbose);
    void substituteStrings(size_t handle, bool isVerbose);
    void substituteStrings(std::shared_ptr<Kivo::ParameterSet> pset, bool isVerbose);
    bool substituteStringsInBundle(bool isVerbose);
    // One enumerated parameter set to an option by its number.
    bool setEnumParameterOption(std::shared_ptr<Kivo::ParameterSet> pset, Kivo::PId pid, uint value);
    bool setEnumParameterOption(size_t handle, Kivo::PId pid, uint value);
    bool setEnumParameterOptionInBundle(Kivo::PId pid, uint value);

signals:
    void channelAdded(uint uidToSelect);
    void channelDeleted(uint uidToSelect);
    void migrationStatusChanged();

public:
    const SubstitutionMapping& substitutionMapping() const { return m_substitutionMapping; }

private:
    // The open bundle (the last one), null without one. Engine thread.
    std::shared_ptr<Kivo::Bundle> currentBundle() const;
    const std::vector<const Migration*>& migrations() const;
    // Engine thread only.
    SubstitutionMapping m_substitutionMapping;
    // Empty: the program's registry. Read from any thread, set only before the engine runs.
    std::vector<const Migration*> m_migrations;
    std::function<void(const QString&)> m_consoleSink;


public:
    // ---- chair tuning (tuning/KivoEngineTuning.cpp, tuning/TuningProcedures.cpp)
    // Any thread: the chair's key offers the tuning interface and one of
    // its nodes carries NAPI 6; the key offers version 1 of it.
    bool isChairTuningSupported() const;
    bool kskSupportsJoystickShaping() const override;
    // The connected chair has a gyro module (identity variant 50 or 51), a
    // sip-and-puff module (151).
    bool hasGyroModule() const;
    bool hasSipAndPuffModule() const;
    // A procedure's code as the task's outcome: not 0 fails the task with
    // it and the tuning type (an int) as error data.
    bool handleTuningResult(int code, int tuningType);
    bool sipAndPuffCalibrationActive() const { return m_sipAndPuffCalibrationActive.load(); }
    bool joystickShapeCalibrationActive() const { return m_joystickShapeCalibrationActive.load(); }
    TuningRun& tuningRun() { return m_tuningRun; }
    // ALC and gyro are polled at this period on the engine thread; sip and
    // puff and joystick shaping repeat their status request at the other.
    static constexpr int TuningPollPeriodMs = 250;
    static constexpr int TuningRepeatPeriodMs = 100;
    // How long a quit from another thread waits for a polling loop to end
    // after its interrupt: a pass, then the gyro Stop with its resends.
    static constexpr int TuningStopWaitMs = 5000;
    // How long the gyro results wait for the heartbeat's end-of-calibration flag.
    static constexpr int GyroHeartbeatFlagWaitMs = 3000;
    // The levels at which the views offer the procedures.
    static constexpr int TuningDealerAccessLevel = 16;
    static constexpr int GyroTuningAccessLevel = 32;

public slots:
    bool configureALCTuning();
    bool startALCTuning();
    bool configureGyroTuning();
    bool startGyroTuning();
    bool testIfSipAndPuffIsAvailable();
    bool startSipAndPuffTuning();
    // False at once, nothing sent, for a node without exactly one shaping prefix.
    bool startJoystickShaping(uint8_t nodeId);
    // Any thread: the GUI calls it directly to end a polling loop that
    // holds the engine thread. Reads the link snapshot and the atomics and
    // takes the tuning tasks still queued out of the queue; Stop commands
    // run as synchronous exchanges on the calling thread.
    void interruptChairTuning();
    uint8_t joystickShapingPrefix() const { return m_shapingPrefix.load(); }
    std::optional<uint8_t> joystickShapingPrefixFromNodeId(uint8_t nodeId);
    // The four shaping factors into the chair's program (live update takes
    // them to the chair).
    bool commitJoystickShapingResults(uint8_t prefix, double left, double right, double forward, double reverse);

signals:
    // Emitted on the engine thread (ALC, gyro) or the link's worker (sip
    // and puff, joystick shaping).
    void aLCTuningStatusDataChanged(KivoComms::ChairTuning::ALCTuningStatusData data);
    void gyroTuningStatusDataChanged(KivoComms::ChairTuning::GyroTuningStatusData data);
    void sipAndPuffStatusDataChanged(KivoComms::ChairTuning::SipAndPuffStatusData data);
    void joystickShapingStatusDataChanged(KivoComms::ChairTuning::JoystickShapingStatusData data);
    void sipAndPuffError();
    void joystickShapingError();
    void joystickShapingCommitComplete();

private:
    // A failed access check for a tuning slot: code, text and tuning type.
    bool tuningAccessRefused(int minimum, int tuningType);
    // One tuning procedure at a time: a tuning task asked for while another
    // is queued, or while one polls the chair and was not interrupted, is
    // refused (logged). The caller holds the queue's mutex.
    bool refusesTuningTask(const QueueItem& item) const;
    // Takes the tuning tasks still queued out of the queue: an interrupt
    // ends what the user asked for, also what had not begun yet.
    void withdrawQueuedTuningTasks();

    std::atomic<bool> m_sipAndPuffCalibrationActive{false};
    std::atomic<bool> m_joystickShapeCalibrationActive{false};
    // Written by startJoystickShaping, read by the status transaction's
    // handler on the link's worker and by an interrupt on the GUI thread.
    std::atomic<uint8_t> m_shapingPrefix{0};
    TuningRun m_tuningRun;


public:
    // ---- what the GUI bridge calls (EngineClient): enqueue, unsetCliMode,
    // documents and getSystem above are its members as well.
    QObject* engineObject() override { return this; }


public:
    // ---- register-family controllers (program/KivoEngineRegisterFamily.cpp)
    // Handshake and heartbeat only, no ladder: true when an unpowered chair
    // answers the parameter table (and its certificate was read).
    bool init_zephraSystem();
    bool readZephraParameterTable(QByteArray& table);
    // The program in one register read; null on failure (with a code but
    // for a table that did not read). populated: populate's answer.
    std::shared_ptr<Kivo::ParameterSet> readZephraProgram(bool& populated);
    // The set's changed values in one register write, closed by its
    // 0x3FF11E register (refused with GenericCommsError without one).
    bool writeZephraProgram(const std::shared_ptr<Kivo::ParameterSet>& set, const KivoComms::WriteOptions& options);

    // ---- node information (link/KivoEngineNodeInfo.cpp)
    // 1 normal, 0 firmware upgrade, 254 a node cannot run normal mode, 255
    // unknown. A node without firmware sets MissingFirmware or
    // MissingFirmwareNoRecovery with its variant name and node id.
    int getMode();
    void getAssets(const std::shared_ptr<Kivo::Node>& node);
    static bool isNodeMissingFirmware(const Kivo::Node& node);
    bool firmwareMissing() const override { return m_ladder.firmwareMissing.load(); }

    // ---- documents and the read of a chair's program (program/KivoEngineDocuments.cpp,
    // program/KivoEngineRead.cpp)
    // What a read brings, in this order; the overloads without it read all.
    struct ReadOptions
    {
        bool program = true;
        bool diagnostics = true;
        bool statistics = true;
        bool chairConfigs = true;
    };
    // Opens a configuration image as a document (an open path gives its
    // document again); openedHandle, when given, takes the handle.
    bool open(const QString& fname, uint* openedHandle, bool treatInvalidAsError = false);
    // The chair's program: programRead is true only when the search ran to
    // its end; the set may be null, or present while programRead is false.
    std::shared_ptr<Kivo::ParameterSet> readKivoProgram(bool& programRead);
    // The NAPI table, store layout and central directory in one request;
    // useCentralDirectory goes in as a wish and comes out as the answer.
    bool readParameterStore(bool& useCentralDirectory, KivoComms::Blobs::NapiTableData& napiTable,
                            std::vector<uint8_t>& napiTableBytes, KivoComms::ScalarParameter& storeLayout,
                            std::optional<KivoComms::BlobParameter>& centralDirectory);
    // Installs a read (or reloaded) set in the system, or keeps it aside as
    // unusable; the set's WellFormed value goes to the task result.
    bool useNewParameterSet(const std::shared_ptr<Kivo::System>& system, const std::shared_ptr<Kivo::ParameterSet>& pset,
                            bool programRead, bool withCurrentSet);
    // The diagnostics, statistics and chair configurations the options ask for.
    bool readNonParameterInfo(const std::shared_ptr<Kivo::System>& system, const ReadOptions& options);
    // The store information's ids.
    static constexpr uint32_t StoreLayoutId = 0x01000320;
    static constexpr uint32_t SystemNameBaseId = 0x800001;
    // WellFormed's value for a program that was not read.
    static constexpr int ProgramNotRead = 4;
    // How long openWithLock tries for the user-interface lock.
    static constexpr int OpenLockWaitMs = 50;

public slots:
    bool open(const QString& fname);
    bool openTreatsInvalidAsError(const QString& fname);
    // A file handed over from outside (a second instance): only an existing
    // regular file of a known document kind is opened.
    bool openWithLock(const QString& fname);
    bool reloadDocument(uint handle);
    bool read(size_t handle, KivoEngine::ReadOptions options, const TraceHeaders& headers);
    bool read(size_t handle, KivoEngine::ReadOptions options);
    bool read(size_t handle);
    bool readRemote(KivoEngine::ReadOptions options);
    bool readRemote();
    bool rebootAndRead();
    // Connects and, with load, reads the chair at once (link/KivoEngineConnection.cpp).
    bool connect(const QString& macAddress, bool load);
    bool connect(const KivoComms::KivoWheelchair& chair, bool load);

public:
    using QObject::connect;

private:
    // Acts on the configuration status of a set just installed by a read.
    void reportLoadStatus(const std::shared_ptr<Kivo::System>& system, const std::shared_ptr<Kivo::ParameterSet>& pset,
                          const std::shared_ptr<TraceSpan>& transaction);

public:
    // ---- end of documents and the read

    // The engine's meta-types, by the names its slots are written with.
    static void registerMetaTypes();

    // ---- write compatibility, store size and configuration status
    // (program/KivoEngineChecks.cpp); the program read with a generator
    // (program/KivoEngineGeneratorRead.cpp)
    ConfigurationLoadStatus checkConfigurationStatus(const std::shared_ptr<Kivo::ParameterSet>& set) const;
    // A store-size report ("centralDirectoryCount", "storeBlockCount") over
    // the chair's limits; a report missing either count is not.
    static bool storeSizeOverLimits(const QJsonObject& size);
    static constexpr int MaxDirectoryEntries = 294;
    static constexpr int MaxStoreBlocks = 446;
    // Runs the generator in one transaction on the link, relaying its
    // progress, and populates set (mode 3) from what it read. On false the
    // task error code says why; a failed link or a wait that ran out (after
    // waitLimitMs, or on link loss) also resets set. Engine thread.
    template <typename Generator>
    bool readProgramWithGenerator(std::unique_ptr<Generator> generator, std::shared_ptr<Kivo::ParameterSet>& set,
                                  int waitLimitMs = ProgramReadWaitMs);
    static constexpr int ProgramReadWaitMs = 120000;

public slots:
    // The answer (a Kivo::WriteCompatibility::Type) in the task result.
    bool checkWritable(size_t handle);
    Kivo::WriteCompatibility::Type checkWriteCompatibility(size_t handle);
    Kivo::WriteCompatibility::Type checkPsetWriteCompatibility(std::shared_ptr<Kivo::ParameterSet> set);
    // Tells the user when the document's program would overflow the chair's
    // store; cliTaskMessage(bool oversized) in any case.
    void checkIfConfigOversized(uint handle);
    bool isConfigOverSized(std::shared_ptr<Kivo::ParameterSet> set);

    // ---- start, stop, modes and the link lifecycle tasks (core/KivoEngine.cpp,
    // link/KivoEngineConnection.cpp)
public slots:
    void setup();
    void run();
    void quit();

    bool showDisclaimer();
    bool setLanguage(const QString& locale);
    bool infoScreenForFunctionAndProfiles(const QString& info);
    bool applicationWantsToClose();
    bool factoryCliWantsToClose(bool result = true);

    // Link lifecycle tasks.
    bool connectWithoutOpening(const QString& macAddress);
    bool connectWithoutOpening(const KivoComms::KivoWheelchair& chair);
    bool disconnectRemoteConnection(bool muteSignals);
    void cleanupAfterDisconnect();
    bool deviceSearch(const QString& message = QString());
    bool forgetDevice(const QString& macAddress);
    bool doBenchmark(uint size, uint latency);
    bool setLiveUpdate(bool muteSignals, bool state);
    // The key's friendly name (program/KivoEngineStamps.cpp).
    bool setFriendlyName(const QString& name);

    // Node information.
    bool getNapiInfo();
    void getAngleSensorVersionInfo();
    void init_AngleSensorVersionInfo();
    // The parameter set's question, answered on the asking thread.
    void onAskQuestionRequested(const QString& title, const QString& message, const QStringList& options,
                                int defaultOption, uint& result, int type);

    // ---- diagnostics, logs, statistics, chair-configuration names and live
    // diagnostics (diagnostics/KivoEngineDiagnostics.cpp, program/KivoEngineChairConfigs.cpp,
    // diagnostics/KivoEngineLiveDiagnostics.cpp)
public slots:
    bool readDiagnostics(bool muteSignals);
    bool readLog(bool muteSignals, KivoComms::TypeOfLog logType);
    bool readStatistics();
    bool resetStats(QString group, bool quiet);
    bool resetStats(QString group);
    bool clearLog(bool quiet = false);
    bool readChairConfigs();
    // Any thread: they read only the snapshots of the documents and the
    // session record, and the GUI thread calls them directly.
    std::vector<KivoComms::LDStartSessionEntry> availableStreamsForLDScreen(
        std::map<LD_Dictionary, StreamInfo> streams) override;
    bool doesAnyNodeSupportLiveDiagnostics() override;
    std::vector<KivoComms::LDStartSessionEntry> activeChairAngleLDStreams();
    bool setupLDSession(std::vector<KivoComms::LDStartSessionEntry> toStream) override;
    bool startLiveDiagnosticsSession(std::vector<KivoComms::LDStartSessionEntry> ldStreams);
    std::vector<KivoComms::LDValue> requestLDvalues();
    bool stopLDSession() override;

public:
    bool isLiveDiagnosticsSessionActive() const;
    static QString ldScreenName(int screen);
    // The finish callback of the streaming transaction (the link's worker).
    void handleLDReply(KivoComms::KivoTransaction& transaction);
    static constexpr int LDPollPeriodMs = 50;
    // Below this level the statistics reset and the log clear are refused.
    static constexpr int DiagnosticsResetAccessLevel = 16;

Q_SIGNALS:
    // One poll's values in reply order and the chair time in seconds; emitted
    // on the link's worker thread (streaming) or the caller's.
    void newLDValues(std::vector<KivoComms::LDValue> data, double timestamp);

private:
    // The error setters only on the engine thread: the GUI thread calls the
    // live-diagnostics entry points directly and learns from the result.
    void setLDTaskErrorCode(int code);
    // ---- end of diagnostics

signals:
    void notifyQueueLoop();
    void question(QString title, QString message, QStringList options, uint default_option,
                  std::function<void(int)> setResult, CommonDefs::DialogType type);
    void notification(CommonDefs::DialogType type, QString title, QString message,
                      std::function<void()> acknowledge);
    void saveFileNameRequest(std::function<void(QString)> setFilename);
    void taskStarted(TaskType type);
    void taskFinished(bool success, QVariant data, int errorCode, QString errorString, QVariant errorData,
                      QString taskName);
    void progressStart(QString title, int pbtype);
    void progressFinish();
    void progressUpdate(int progress, int subprogress, QString title);
    void multipleProgressStart();
    void multipleProgressFinish();
    void multipleProgressStepCountChanged(int count);
    void enqueuedButBusy();
    void startSequence();
    void stopSequence();
    void statusChanged();
    void accessLevelChanged();
    void readyForApplicationClose(int result);
    void updatesAvailable();
    void documentOpened(uint handle);
    void documentClosed(uint handle);
    void documentRead(uint handle);
    void cliTaskMessage(QVariant taskMessage);
    void usingNewParameterSet();
    void parameterUpdated();
    void transactionsExecuted();
    void connectionStateChanged();
    void kskDisconnected();
    void kskConnectedFromListen();

private slots:
    void awaitResumedConnection();

private:
    // Each link started gets a generation; its callback reports with it, and
    // what an earlier link reports changes nothing (any thread). A queued
    // clean-up also carries the count of connects it followed.
    int startLinkGeneration();
    bool isCurrentLink(int generation, int connects) const;
    void linkReported(int generation, int state);
    void takeIncomingChair(const KivoComms::KivoWheelchair& incoming, const KivoComms::KivoWheelchair& expected);
    // Serves the engine's events while the link is closing, at most
    // LinkCloseWaitMs.
    void waitUntilLinkDown(const std::shared_ptr<KivoComms::KivoWheelchairConnection>& link);
    static constexpr int LinkCloseWaitMs = 3000;
    void startEngineLoop();
    // The queue until the loop is told to stop.
    void serveQueue();
    void runCurrentItem();
    void invokeCurrentItem();
    void removeDocument(const std::shared_ptr<Kivo::System>& system);

    EngineLoopState m_loop;
    TaskErrorState m_taskError;
    TaskProgress m_progress;
    EngineModes m_modes;
    PendingReplies m_pendingReplies;
    DocumentList m_documents;
    LinkState m_link;
    PowerCycleState m_power;
    HeartbeatState m_heartbeat;
    LiveUpdateState m_liveUpdate;
    LadderState m_ladder;
    std::unique_ptr<RecentDevicesModel> m_recentDevices;
    std::unique_ptr<UpdateManager> m_updateManager;
    std::shared_ptr<Tracing> m_tracing;
};

template <typename F>
auto KivoEngine::withCleanErrorState(F&& step) -> decltype(step())
{
    const TaskErrorState earlier = m_taskError;
    clearTaskError();
    try {
        if constexpr (std::is_void_v<decltype(step())>) {
            step();
            m_taskError.keepEarlierFailure(earlier);
        } else {
            auto result = step();
            m_taskError.keepEarlierFailure(earlier);
            return result;
        }
    } catch (...) {
        m_taskError.keepEarlierFailure(earlier);
        throw;
    }
}

Q_DECLARE_METATYPE(KivoEngine::ReadOptions)
Q_DECLARE_METATYPE(KivoComms::WriteOptions)
Q_DECLARE_METATYPE(KivoEngine::ShowOptions)
Q_DECLARE_METATYPE(std::function<void(int)>)
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(std::function<void(QString)>)

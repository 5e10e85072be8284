#pragma once

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/NapiData.h"
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/files/QueryRows.h"
#include "KivoCommon/system/SystemSetOwner.h"
#include "KivoCommon/system/ActiveError.h"
#include "KivoCommon/system/ChairConfigSlot.h"
#include "KivoCommon/system/Container.h"
#include "KivoCommon/system/EventBase.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/Statistic.h"
#include "KivoCommon/system/SystemLog.h"
#include "KivoCommon/system/WriteCompatibility.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantHash>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class KivoKCI;

namespace Kivo {

class FeatureVersion;
class ParameterSet;
class TreeSource;

// One chair system as a document: the connected chair or an opened
// configuration image. Holds the program in use and a program kept aside,
// the tree of the program, the nodes, the three event logs, the active
// errors and the merged events, statistics, chair-configuration slots, the
// diagnostics read time and a dirty flag that follows the program. The eight
// containers are made once and never replaced. Parameter sets see it through
// its SystemSetOwner (setOwner), which shares the system's ownership; the
// owner interface's nodes() would clash with the node container's accessor.
// Always owned by a std::shared_ptr (create).
//
// Thread affinity: a QObject of the engine thread, which makes every change.
// The node queries read a copy of the node list taken under the container's
// lock, so they may be called from the GUI thread too; a receiver connected
// directly to the node container must therefore not call them. The values
// the proxy reads from the GUI thread (name, path, dirty, readAttempted,
// systemKind, the diagnostics read time, the set pointers) are guarded by a
// small mutex of their own.
class System : public QObject, public std::enable_shared_from_this<System>
{
    Q_OBJECT
    Q_PROPERTY(bool readAttempted READ readAttempted NOTIFY readAttemptedChanged)
    Q_PROPERTY(CommonDefs::SystemKind systemKind READ systemKind NOTIFY systemKindChanged)

public:
    using Nodes = std::vector<std::shared_ptr<Node>>;

    // Use create: a system no shared pointer owns refuses setParameterSet
    // (with a set) and addNode with std::bad_weak_ptr.
    System();
    ~System() override;
    static std::shared_ptr<System> create();

    // Identity and names.
    uint32_t handle() const { return m_handle; }
    // For a file the file name of its path, else the chair's name.
    QString name() const;
    // Empty unless a file.
    QString path() const;
    void setPath(const QString& path);
    bool isFile() const;
    void setIsFile(bool isFile);
    void setRemoteChair(const QString& address, const QString& name);
    bool readAttempted() const;
    void setReadAttempted();
    CommonDefs::SystemKind systemKind() const;
    void setSystemKind(CommonDefs::SystemKind kind);
    // Both have a main node and those are the same module.
    bool isSameSystem(const System& other) const;
    // The installed set's name, else the last one known.
    QString systemName() const;
    // The installed set's parameter54State, else the last one known.
    int parameter54State() const;

    // Parameter set and dirty flag.
    std::shared_ptr<ParameterSet> parameterSet() const;
    std::shared_ptr<ParameterSet> invalidParameterSet() const;
    std::shared_ptr<TreeSource> treeSource() const;
    void setParameterSet(std::shared_ptr<ParameterSet> set);
    // Keeps a program that cannot be used aside; the tree shows no parameters.
    void setInvalidParameterSet(std::shared_ptr<ParameterSet> set);
    // Detaches and releases the installed set without a signal.
    void clearParameterSet();
    bool isDirty() const;
    void setDirty(bool dirty);

    // Nodes.
    const std::shared_ptr<Container<Node>>& nodes() const { return m_nodes; }
    // A copy of the node list, taken under the container's lock.
    Nodes nodeSnapshot() const;
    void addNode(std::shared_ptr<Node> node);
    // The first node of hardware-variant group 0; null when none.
    std::shared_ptr<Node> mainNode() const;
    Nodes nodesInVariantGroup(int base) const;
    std::shared_ptr<Node> findNodeById(uint8_t id) const;
    std::shared_ptr<Node> findNodeByIdentity(const std::shared_ptr<Node>& other) const;
    std::shared_ptr<Node> findNodeBySerialNumber(const QString& serial) const;
    // The main node's, else a process-wide default.
    std::shared_ptr<FeatureVersion> featureVersion() const;
    // Every node's NAPI entries, sorted by name and version, without repeats.
    std::vector<KivoComms::Blobs::NapiData> napiEntries() const;
    bool hasGyroNode() const;
    bool hasSipAndPuffNode() const;
    bool hasNapi6Node() const;
    std::vector<std::shared_ptr<Node>> shapeableJoystickNodes() const;

    // Write compatibility: Ok, Partial, Incompatible or Unknown.
    WriteCompatibility::Type writeCompatibility(const std::vector<KivoComms::Blobs::NapiData>& vector) const;
    WriteCompatibility::Type bestWriteCompatibility(const KivoComms::Blobs::NapiTableData& table) const;
    WriteCompatibility::Type parameterSetWriteCompatibility() const;

    // Logs, errors, events, statistics, chair configurations, diagnostics.
    const std::shared_ptr<Container<SystemLog>>& errorLog() const { return m_errorLog; }
    const std::shared_ptr<Container<SystemLog>>& eventLog() const { return m_eventLog; }
    const std::shared_ptr<Container<SystemLog>>& configurationLog() const { return m_configurationLog; }
    const std::shared_ptr<Container<ActiveError>>& activeErrors() const { return m_activeErrors; }
    const std::shared_ptr<Container<EventBase>>& events() const { return m_events; }
    const std::shared_ptr<Container<Statistic>>& statistics() const { return m_statistics; }
    const std::shared_ptr<Container<ChairConfigSlot>>& chairConfigs() const { return m_chairConfigs; }
    void setErrorLog(std::vector<std::shared_ptr<SystemLog>>&& entries);
    void setEventLog(std::vector<std::shared_ptr<SystemLog>>&& entries, bool rebuildEvents);
    void setConfigurationLog(std::vector<std::shared_ptr<SystemLog>>&& entries);
    void setActiveErrors(std::vector<std::shared_ptr<ActiveError>>&& errors, bool rebuildEvents);
    // The active errors, then the event-log entries.
    void updateEvents();
    void clearLogs(bool alsoActiveErrors);
    // By group text, then sort order.
    void setStatistics(std::vector<std::shared_ptr<Statistic>>&& statistics);
    // Updates the slots in place, appends new ones, removes none.
    void updateChairConfigs(std::vector<std::shared_ptr<ChairConfigSlot>>&& incomingSlots);
    void setDiagnosticsReadTime(const QDateTime& time, uint8_t errorState);
    QDateTime diagnosticsReadTime() const;
    QString diagnosticsParameterText() const;
    uint8_t diagnosticsErrorState() const;
    // Takes the other system's diagnostics, statistics, event and error logs,
    // nodes (with their hardware parameters) and active errors as copies.
    void copyNonParameterInfoFrom(const System& other);
    // Before a chair is read again; no signal.
    void clear();

    // Configuration images (KivoKCI). toDict gives the eleven tables of the
    // image, changing nothing; writeToFile saves them to path (empty: the
    // system's own) in one transaction, replacing the target only when all
    // is written; a file system then takes the path and its set's values
    // as saved. openFile and open read an image into a new system.
    QVariantHash toDict() const;
    bool writeToFile(const QString& path);
    bool openFile(const QString& path);
    bool open(KivoKCI& image);

    // What the installed set asks of its system; lives as long as the system.
    std::shared_ptr<ParameterSetOwner> setOwner();
    void cacheParameter54State(int32_t state);

signals:
    void readAttemptedChanged(bool readAttempted);
    void systemKindChanged(CommonDefs::SystemKind systemKind);
    void parameterSetChanged();
    void diagnosticsChanged();
    void statsChanged();
    void nodesChanged();
    void nameChanged();
    void dirtyChanged(bool dirty);
    void configSummaryChanged();
    void chairConfigsChanged();

public slots:
    void parameterSetStateChanged();

private:
    void installTree(std::shared_ptr<TreeSource> tree);

    // The steps of open, each over the image's table dictionary.
    void readMeta(const QueryTables& tables);
    void readNodes(const QueryTables& tables, bool integerTimeStamps,
                   const QHash<QPair<qint64, qint64>, qint64>& timeStamps); // by (node id, slot)
    void readHardwareParameters(const QueryTables& tables);
    void readActiveErrors(const QueryTables& tables);
    void readEventLogs(const QueryTables& tables, bool integerTimeStamps,
                       const QHash<QPair<int, int>, qint64>& timeStamps); // by (log type, sort order)
    void readStatistics(const QueryTables& tables);
    bool readParameterSet(const QueryTables& tables);

    bool m_readAttempted = false;
    CommonDefs::SystemKind m_systemKind = CommonDefs::UnknownSystem;
    const uint32_t m_handle;
    std::shared_ptr<ParameterSet> m_parameterSet;
    std::shared_ptr<ParameterSet> m_invalidParameterSet;
    const std::shared_ptr<Container<Statistic>> m_statistics;
    const std::shared_ptr<Container<SystemLog>> m_errorLog;
    const std::shared_ptr<Container<SystemLog>> m_eventLog;
    const std::shared_ptr<Container<SystemLog>> m_configurationLog;
    const std::shared_ptr<Container<ActiveError>> m_activeErrors;
    const std::shared_ptr<Container<EventBase>> m_events;
    const std::shared_ptr<Container<ChairConfigSlot>> m_chairConfigs;
    const std::shared_ptr<Container<Node>> m_nodes;
    bool m_isFile = true;
    QString m_remoteName;
    QString m_path;
    QString m_diagnosticsParameterText;
    QDateTime m_diagnosticsReadTime;
    uint8_t m_diagnosticsErrorState = 0;
    std::shared_ptr<TreeSource> m_treeSource;
    mutable QString m_cachedSystemName;
    mutable int m_cachedParameter54State = 2;
    bool m_dirty = false;
    SystemSetOwner m_setOwner{*this};
    // Guards the members above that other threads read (see the class comment).
    mutable std::mutex m_valuesMutex;
};

} // namespace Kivo

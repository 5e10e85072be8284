#pragma once

#include "KivoCommon/VersionList.h"
#include "KivoCommon/kivoparams/PId.h"
#include "KivoCommon/kivoparams/VirtualId.h"
#include "KivoCommon/qdx/ChannelCaches.h"
#include "KivoCommon/qdx/ChannelInstance.h"
#include "KivoCommon/qdx/EnumItem.h"
#include "KivoCommon/qdx/ModuleCaches.h"
#include "KivoCommon/qdx/ModuleCatalogue.h"
#include "KivoCommon/qdx/ParameterDefinition.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QVariantHash>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class QdxTranslationTable;
namespace Kivo {
class Parameter;
}

// The process-wide reader of the metadata database qdx.db: chooses and opens
// the file once (read-only, with the program's SQL extension), keeps the
// prepared statements and answers every question about parameter
// definitions, enum items and texts. Queries return rows as hashes keyed by
// camel-cased column names ("data_type" -> "dataType"); integers arrive as
// 32-bit ints.
//
// Thread affinity: called from the GUI and the engine thread. The connection
// is opened in SQLite's serialized mode. Every use of a prepared statement,
// and of a lookup cache, happens under the metadata lock (not recursive);
// sqlQuery uses a statement private to the call and takes no lock, so it may
// be called with the lock held.
//
// SQL safety: every number put into SQL text is a program integer formatted
// with QString::number and every text is bound. sqlQuery takes SQL text and
// must never be reached from QML or from file content.
class KivoQDX : public QObject
{
    Q_OBJECT

public:
    enum Result {
        OK = 0,                         // the statement ran; rows (possibly none) were delivered
        SQL_ERROR = 1,                  // the SQL cannot be prepared, or (StepErrors::Fail) a step failed
        MALFORMED_INPUT_BLOB_ERROR = 2, // a table-valued function rejected its blob (code 267)
        VALIDATION_ERROR = 3,           // a rules validation check failed
    };
    Q_ENUM(Result)

    // How fetchRows and sqlQuery treat a step that ends in an error other
    // than a malformed blob. Lookups keep the rows read so far (and the error
    // is logged); checks and edits, which must not pass on a half-read
    // answer, ask for Fail.
    enum class StepErrors { KeepRows, Fail };

    using Rows = QList<QVariantHash>;

    // The answer of parameterNapiVersions: type 0 and no versions when there
    // is no single answer.
    struct ParameterNapiVersions
    {
        int32_t type = 0;
        std::vector<uint8_t> versions;
    };

    using RowFilter = bool (*)(const QVariantHash& row);
    using Completion = bool (*)(const QVariantHash& row, Kivo::ParameterDefinition& definition);

    // The process-wide reader, opened on first call (thread-safe).
    static KivoQDX& instance();

    // A reader of its own: the program's copy is programCopyPath (empty: the
    // default of qdxProgramCopyPath()); a newer, verified copy in the core's
    // data directory wins. Tests and tools use this; the program uses instance().
    explicit KivoQDX(const QString& programCopyPath = QString());
    ~KivoQDX() override;
    KivoQDX(const KivoQDX&) = delete;
    KivoQDX& operator=(const KivoQDX&) = delete;

    // Runs SQL text (UTF-8) on a statement private to the call, appending
    // its rows. SQL_ERROR (logged) when it cannot be prepared.
    int sqlQuery(const QString& sql, Rows& rows, StepErrors stepErrors = StepErrors::KeepRows);
    // Steps an already bound statement to its end, appending its rows, then
    // clears its bindings and resets it. A null statement gives OK, no rows.
    int fetchRows(sqlite3_stmt* statement, Rows& rows, StepErrors stepErrors = StepErrors::KeepRows);

    // The translation of a key through tr(): the key itself when nothing is
    // translated, empty only when the statement cannot run.
    QString translate(const QString& key);

    // meta "version" of the opened file; empty when it could not be read.
    QString versionText() const { return m_versionText; }
    // Absolute path of the chosen file (also when it failed to open).
    QString databasePath() const { return m_databasePath; }
    bool isOpen() const { return m_db != nullptr; }

    // Finalizes the statements and closes the connection; false (handle
    // kept) when SQLite refuses.
    bool close();

    // A table of the rows at debug level of "log.kivo_common".
    void dumpQueryResults(const Rows& rows) const;

    // The language code of the translations ("de", "zh-Hans", ...; "en" otherwise).
    static QString languageCode(QLocale::Language language, QLocale::Script script);
    // "HVR Engineering" 64, "OEM" 32, "Dealer" 16, "Factory" 8, anything else 0.
    static int accessLevelFromName(const QString& name);

    // Parameter definitions.
    Kivo::ParameterDefinitions readParameterDefinitions(RowFilter filter, Completion completion);
    Kivo::ParameterDefinitions parameterDefinitions();        // rows not "Derived"
    Kivo::ParameterDefinitions derivedParameterDefinitions(); // "Derived" rows of known kinds
    // Both of the above from one pass over the rows (what the process-wide
    // lists are built from).
    struct StoredAndDerived
    {
        Kivo::ParameterDefinitions stored;
        Kivo::ParameterDefinitions derived;
    };
    StoredAndDerived storedAndDerivedParameterDefinitions();
    bool isDerivedParameter(unsigned parameterId);

    // Statistics (true when the statement ran).
    bool queryStatistics(Rows& rows);

    // Event, hardware-variant and application texts (KivoQDXTexts.cpp). The
    // lookups hold the metadata lock and read the database on every call;
    // a failure gives the empty answer. eventFormatData takes no lock.
    // The event's name and message (translated), "id" and "type": true and
    // the hash replaced when the event exists, else false and the hash as it was.
    bool eventDescription(int32_t eventCode, int32_t eventSubcode, QVariantHash& description);
    // The text the event's own payload query makes of the record's data;
    // empty without a payload query or when the query is refused.
    QString eventFormatData(int32_t eventCode, int32_t eventSubcode, const QByteArray& eventData,
                            uint16_t variantIndex, uint8_t moduleKey);
    QString variantName(int32_t variantIndex);
    QString variantShortName(int32_t variantIndex);
    // Variant index -> name; a later row of the same index wins.
    QHash<int32_t, QString> allVariantNames();
    QString applicationDisplayName(uint16_t applicationIndex);

    // Parameter store size (KivoQDXStoreSize.cpp): the parameter set copied
    // into the TEMP table `param`, measured by the store_size aggregate. One
    // computation at a time per reader; every failure gives an empty object.
    QJsonObject storeSize(const QByteArray& napiTable,
                          const std::vector<std::shared_ptr<Kivo::Parameter>>& parameters);
    // (Re)creates `param` with a row per stored parameter, then the NAPI
    // table under 0x01800006.
    bool createTempParamTable(const QByteArray& napiTable,
                              const std::vector<std::shared_ptr<Kivo::Parameter>>& parameters);
    bool insertBlobsIntoParamTable(uint32_t fullId, const QByteArray& blob);

private:
    // `param` is one table per connection: held across a whole computation.
    QRecursiveMutex m_storeSizeLock;

public:
    // Enum items and parameter lookups; none caches anything.
    Kivo::EnumItems enumItems(int parameterId);
    Kivo::EnumItems enumItemsForNapiTable(int parameterId, const QByteArray& napiTable);
    QString parameterName(int parameterId);
    ParameterNapiVersions parameterNapiVersions(int parameterId);

    // Channels and channel instances (KivoQDXChannels.cpp). The per-key
    // lookups cache their answers, negative ones included, for the life of
    // the reader; none throws or reports an error: a failed query gives the
    // empty answer and is not cached.
    using ChannelInstance = KivoQdxChannels::ChannelInstance;
    using ChannelVariant = KivoQdxChannels::ChannelVariant;
    using NapiChannelReason = KivoQdxChannels::NapiChannelReason;

    // The control-I/O (reason 8) channel at a prefix.
    std::optional<ChannelInstance> channelInstance(uint8_t prefix);
    // The reason-8 channel of a virtual input or output (the first, when
    // there are several); none for a link id.
    std::optional<ChannelInstance> virtualInputCioChannel(uint16_t virtualInputId);
    std::optional<ChannelInstance> virtualOutputCioChannel(uint16_t virtualOutputId);
    std::optional<ChannelInstance> reason9ChannelOfVirtualInput(uint16_t virtualInputId);
    // The one channel (any reason) of a virtual id; none when it has no
    // channel or several (the latter is asked again on every call).
    std::optional<ChannelInstance> virtualIoChannel(Kivo::ControlIO::VirtualId id);
    // The base id of a virtual id's block; a link id is its own base id; 0
    // (not cached) when the database does not hold the id.
    uint16_t virtualIoBaseId(Kivo::ControlIO::VirtualId id);
    // The access bits of the channels at the parameter's prefix whose reason
    // a NAPI of the parameter brings; none when there is no such channel or
    // they disagree.
    std::optional<int32_t> parameterChannelAccessLevel(Kivo::PId id);
    // The translated display name; empty when there is no such channel.
    QString channelName(int32_t channelReasonId, uint8_t prefix);
    // The addable channel kinds of a NAPI table blob, one per reason, sorted
    // by the sort order of their metaprofile. Remembers the last blob.
    std::vector<NapiChannelReason> napiChannelReasons(const QByteArray& napiTable);
    bool hasActiveChannel(const QByteArray& napiTable, int32_t channelReasonId, uint8_t prefix);
    std::vector<uint8_t> channelPrefixesForVariant(int32_t channelReasonId, uint16_t variantIndex);
    std::vector<uint8_t> channelPrefixesForVariantAndModuleKey(int32_t channelReasonId, uint16_t variantIndex,
                                                               uint8_t moduleKey);
    // The variants of the reason-8 channel at a prefix, by variant index then key.
    std::vector<ChannelVariant> channelVariants(uint8_t prefix);
    // The variant indexes of the reason-10 channel at a prefix, one per row.
    std::vector<uint16_t> channelVariantIndexes(uint8_t prefix);
    // 0 when the metaprofile is unknown or the query fails.
    uint32_t metaProfileSortOrder(uint32_t metaProfileId);

    // NAPI tables and parameter ids (KivoQDXNapis.cpp). A NAPI table is
    // passed as its blob; pairs the database does not know drop out. A failed
    // query gives the empty answer (-1 for a release order); nothing here is
    // cached.
    struct NapiVectorInfo
    {
        QByteArray rawVector; // pair count, then (NAPI type, version) bytes by ascending type
        QString mrName;       // market release; "v ?" when it cannot be read
    };
    // Every NAPI vector of the market releases by vector id.
    QHash<int32_t, NapiVectorInfo> napiVectors();
    // The order of a market release; -1 for an unknown name.
    int32_t marketReleaseOrder(const QString& marketReleaseName);
    // Ascending ids of the stored parameters of one NAPI version.
    std::vector<int32_t> storedParameterIds(uint8_t napiType, uint8_t napiVersion);
    // Ascending ids of the derived parameters of one NAPI version, with the
    // ids some NAPI types add or remove.
    std::vector<int32_t> derivedParameterIds(uint8_t napiType, uint8_t napiVersion);
    // The full ids (prefix 1) of the stored parameters a chair with that
    // table is asked for: those on some metaprofile page.
    std::vector<uint32_t> parameterKeys(const QByteArray& napiTable);

    // Modules, variants and metaprofiles (KivoQDXModules.cpp).
    using ModuleChannels = KivoQdxModules::ModuleChannels;
    using AddableModule = KivoQdxModules::AddableModule;
    using ModuleParameter = KivoQdxModules::ModuleParameter;

    // Every module with its profiled channels, over every NAPI version of the
    // database, by sort order. Computed once (an empty answer is asked again).
    std::vector<ModuleChannels> profiledModuleChannels();
    // (module name, channel name) of a channel, translated; two empty texts
    // when there is no such channel.
    std::pair<QString, QString> moduleName(int32_t channelReasonId, uint8_t prefix);
    // The modules of the addable table that the NAPI table has channels for,
    // by sort order. Remembers the last blob.
    std::vector<AddableModule> modulesForNapis(const QByteArray& napiTable);
    // The module of the control-I/O channel at a prefix; 0 when none.
    int32_t cioChannelModuleDisplayNameId(uint8_t prefix);
    // The profiled parameters (stored and derived) of a channel under a NAPI table.
    std::vector<Kivo::PId> profiledChannelParameters(const QByteArray& napiTable, int32_t channelReasonId,
                                                     uint8_t prefix);
    // The stored profiled parameters of a fitted module's channels.
    std::vector<ModuleParameter> moduleParameters(int32_t moduleDisplayNameId, int32_t moduleKey,
                                                  const QByteArray& napiTable);
    // The derived profiled parameters of a fitted module's channels that do
    // (hasParameters 1) or do not (0) carry parameters of their own.
    std::vector<ModuleParameter> moduleDerivedParameters(int32_t moduleDisplayNameId, int32_t moduleKey,
                                                         const QByteArray& napiTable, uint8_t hasParameters);
    // Prefixes of the module's control-I/O channels without parameters of
    // their own but with derived profiled ones.
    std::vector<uint8_t> moduleCioDerivedChannels(int32_t moduleDisplayNameId, int32_t moduleKey,
                                                  const QByteArray& napiTable);
    // Metaprofile id -> sort order, with the program's own pages 1, 2 and 3;
    // empty when the table is empty or cannot be read.
    QHash<uint32_t, uint32_t> metaProfileSortOrders();
    // The translated name; empty when none.
    QString metaProfileName(uint32_t metaProfileId);
    // SHA-1 of the opened file, an identity of the database contents (not an
    // integrity check); empty when the file cannot be read.
    QByteArray databaseFileHash() const;

    // The connection itself, for statement tracing in diagnostics and tests;
    // queries go through the operations above.
    sqlite3* connection() const { return m_db; }

private:
    // The prepared statements, in preparation order.
    enum PreparedStatement {
        StmtNapiTableParameters,
        StmtNapiTableParameterIds,
        StmtParameterDefinitions,
        StmtEventDescription,
        StmtVariantName,
        StmtVariantShortName,
        StmtAllVariants,
        StmtEnumItemNapis,
        StmtEnumItems,
        StmtStatistics,
        StmtApplicationName,
        StmtModuleName,
        StmtChannelName,
        StmtTranslate,
        StmtMarketReleaseOrder,
        PreparedStatementCount
    };

    VersionList readDatabaseVersion(const QString& path) const;
    bool openDatabase();
    bool prepareStatements();
    QString chooseDatabase(const QString& programCopyPath) const;
    bool keyConnection(sqlite3* db) const;
    sqlite3_stmt* statement(PreparedStatement which) const { return m_statements[which]; }
    struct DefinitionReader
    {
        RowFilter filter;
        Completion completion;
    };
    // One list per reader, from one run of the definition statement.
    std::vector<Kivo::ParameterDefinitions> readDefinitionLists(const std::vector<DefinitionReader>& readers);
    Kivo::EnumItem enumItemFromRow(const QVariantHash& row) const;
    // Every parameter's enum items in two queries (labels translated from
    // the table), the same lists enumItems() gives one by one.
    std::unordered_map<uint32_t, Kivo::EnumItems> allEnumItems(const QdxTranslationTable& texts);
    std::vector<KivoComms::Blobs::NapiData> enumItemNapis(uint32_t itemId);
    // Runs a channel query; false when it failed or stopped early (whatever
    // rows were read are still delivered, but such an answer is not cached).
    bool runChannelQuery(const QString& sql, Rows& rows);
    // Runs SQL text on a statement private to the call after bind has bound
    // its parameters; SQL_ERROR when it cannot be prepared or bound.
    int boundQuery(const char* sql, const std::function<bool(sqlite3_stmt*)>& bind, Rows& rows,
                   StepErrors stepErrors = StepErrors::KeepRows);
    std::vector<ModuleParameter> moduleParametersFromRows(const Rows& rows, bool isVirtual) const;
    std::optional<ChannelInstance> cioChannel(std::map<uint16_t, ChannelCaches::Instance>& cache,
                                              const char* table, uint16_t virtualId, int32_t channelReasonId);

    QString m_versionText;
    sqlite3* m_db = nullptr;
    std::array<sqlite3_stmt*, PreparedStatementCount> m_statements{};
    QString m_databasePath;
    QByteArray m_key;          // page-codec key text; never logged
    mutable QMutex m_lock;     // the metadata lock
    ChannelCaches m_channels;  // under m_lock
    ModuleCaches m_modules;    // under m_lock
};

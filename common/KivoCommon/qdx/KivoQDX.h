#pragma once

#include "KivoCommon/VersionList.h"
#include "KivoCommon/kivoparams/values/PId.h"
#include "KivoCommon/kivoparams/rules/VirtualId.h"
#include "KivoCommon/qdx/BlobQueryCache.h"
#include "KivoCommon/qdx/ChannelCaches.h"
#include "KivoCommon/qdx/ChannelInstance.h"
#include "KivoCommon/qdx/EnumItem.h"
#include "KivoCommon/qdx/ModuleCaches.h"
#include "KivoCommon/qdx/ModuleCatalogue.h"
#include "KivoCommon/qdx/ParameterDefinition.h"
#include "KivoCommon/qdx/RulesCaches.h"
#include "KivoCommon/qdx/TextCaches.h"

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
class PayloadStatements;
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
    // translated, empty only when the statement cannot run. Answers are kept
    // while the default locale's language stays the same.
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
    // a failure gives the empty answer. eventFormatData keeps each event's
    // checked payload statement on the connection until the data change or
    // the reader closes.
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
    // Kept like translate's answers.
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
    // query gives the empty answer (-1 for a release order); only what says
    // so is remembered.
    struct NapiVectorInfo
    {
        QByteArray rawVector; // pair count, then (NAPI type, version) bytes by ascending type
        QString mrName;       // market release; "v ?" when it cannot be read
    };
    // Every NAPI vector of the market releases by vector id.
    QHash<int32_t, NapiVectorInfo> napiVectors();
    // The order of a market release; -1 for an unknown name.
    int32_t marketReleaseOrder(const QString& marketReleaseName);
    // The (NAPI type, version) pairs of one vector by ascending type; empty
    // when it has none or the query fails (other answers remembered).
    KivoComms::Blobs::NapiVector napisOfVector(int32_t vectorId);
    // Ascending ids of the stored parameters of one NAPI version (remembered).
    std::vector<int32_t> storedParameterIds(uint8_t napiType, uint8_t napiVersion);
    // Ascending ids of the derived parameters of one NAPI version, with the
    // ids some NAPI types add or remove (remembered).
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
    // empty when the table is empty or cannot be read. Read once (every
    // tree build sorts by it).
    QHash<uint32_t, uint32_t> metaProfileSortOrders();
    // The translated name; empty when none. Kept like translate's answers.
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
        StmtEventFormatData,
        PreparedStatementCount
    };

    VersionList readDatabaseVersion(const QString& path) const;
    bool openDatabase();
    bool prepareStatements();
    QString chooseDatabase(const QString& programCopyPath) const;
    bool keyConnection(sqlite3* db) const;
    sqlite3_stmt* statement(PreparedStatement which) const { return m_statements[which]; }
    // Runs a prepared statement after bind has bound its parameters; the
    // caller holds the metadata lock. A refused binding gives SQL_ERROR and
    // leaves the statement cleared and reset; a statement that was never
    // prepared gives OK and no rows.
    int preparedQuery(PreparedStatement which, const std::function<bool(sqlite3_stmt*)>& bind, Rows& rows);
    // The text column of the first row of a prepared lookup by one integer
    // key; empty when there is none. Takes the metadata lock; kept like
    // translate's answers (a failed query is asked again).
    QString preparedText(PreparedStatement which, int64_t key, const QString& column);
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
    // Reads parameterChannelAccessLevel's table once; false when the query fails.
    bool loadChannelAccessLevels();
    // Reads every channel's translated name into the text caches (under
    // m_lock); false when a query fails.
    bool loadChannelNames();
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
    // eventFormatData's payload statements, used by the SQL function under
    // the connection's mutex; cleared before the connection closes.
    std::unique_ptr<PayloadStatements> m_payloads;
    QString m_databasePath;
    QByteArray m_key;          // page-codec key text; never logged
    mutable QMutex m_lock;     // the metadata lock
    ChannelCaches m_channels;  // under m_lock
    ModuleCaches m_modules;    // under m_lock

    // ---- Virtual-I/O selection trees, rule queries, rules edits and checks ----
public:
    // Selection trees (KivoQDXSelectionTrees.cpp). The role picks the input
    // or the output tables. Trees are built once, never change and live as
    // long as the reader; the cached lookups keep every definite answer
    // (negative ones where noted), never that of a failed query. Those with
    // a cache hold the metadata lock for the whole call.
    using NapiChannel = KivoQdxRules::NapiChannel;
    using SelectionNodeData = Kivo::VirtualIOSelectionNodeData;
    using SelectionNode = Kivo::VirtualIOSelectionNode;

    // The first root node's data; empty data when there is none. No cache.
    SelectionNodeData selectionNodeRoot(Kivo::ControlIO::VIDRole role);
    // A node's children by ascending display order. No cache.
    std::vector<SelectionNodeData> selectionNodeChildren(int32_t parentId, Kivo::ControlIO::VIDRole role);
    // The whole tree below the first root (a childless root from empty data
    // when there is none, or, not remembered, when it cannot be read); the
    // same root on every call. Each node id is taken once, so parent links
    // that loop end.
    const SelectionNode& getVirtualIOSelectionNodeTree(Kivo::ControlIO::VIDRole role);
    // The tree of the nodes whose virtual I/O some NAPI of the table has,
    // with their ancestors; one per distinct table blob. A childless root
    // from empty data when nothing matches, or (not remembered) when the
    // query fails. Never null.
    const SelectionNode* inputSelectionTreeForNapis(const KivoComms::Blobs::NapiTableData& table);
    const SelectionNode* outputSelectionTreeForNapis(const KivoComms::Blobs::NapiTableData& table);
    // The first selection node naming the virtual I/O; none not remembered.
    std::optional<SelectionNodeData> selectionNodeForVirtualIo(Kivo::ControlIO::VirtualId id);
    // NAPI type and prefix of the parameter-carrying channel of an output node.
    std::optional<NapiChannel> outputSelectionNodeNapiChannel(uint16_t nodeId);
    // True for "Event" activation, false for "State"; other answers give
    // true and are asked again.
    bool supportedActivation(Kivo::ControlIO::VirtualId id);
    // The NAPIs of a virtual I/O by name then version; empty for a link id.
    std::vector<KivoComms::Blobs::NapiData> virtualIoNapis(Kivo::ControlIO::VirtualId id);
    // The user function of a virtual I/O; none for a link id or an id with
    // several rows (asked again).
    std::optional<uint8_t> virtualIoUserFunction(Kivo::ControlIO::VirtualId id);
    // The base id of the control-I/O (reason 8) virtual inputs at a prefix.
    std::optional<uint16_t> cioVirtualInputBaseId(uint8_t prefix);
    // "User Function", "Motion" and "Position" (exactly); anything else is Fixed.
    static Kivo::SelectionNodeNameType nameTypeFromText(const QString& text);

    // Rule queries over a rules blob (KivoQDXRuleQueries.cpp). No cache, no
    // lock; a failed statement gives the empty answer (false), one that stops
    // early the rows read until then (logged).
    // purpose: an Enums::Purpose, bound as its low 8 bits (Enums::Purpose_Unknown is 255).
    Rows userNavigationFunctionsForPurpose(const QByteArray& userNavigation, int32_t purpose);
    std::vector<uint16_t> ruleInputsWithGroupBaseIds(const QByteArray& rules);
    bool ruleFunctionOutputUserFunctions(const QByteArray& rules, int32_t userFunctionId);
    Rows ruleInputsForReason(const QByteArray& rules, int32_t channelReasonId);
    std::vector<uint32_t> ruleVirtualInputsOnChannel(const QByteArray& rules, int32_t channelReasonId, uint8_t prefix);
    std::vector<uint32_t> ruleVirtualOutputsOnChannel(const QByteArray& rules, int32_t channelReasonId, uint8_t prefix);
    Rows ruleOutputsOfNapiType(const QByteArray& rules, int32_t napiType);
    Rows ruleInputUserFunctions(const QByteArray& rules);
    Rows ruleOutputUserFunctions(const QByteArray& rules);

    // Rules blob edits (KivoQDXRulesEdits.cpp): each is one statement over
    // the rules functions of the SQL extension, or a sequence of them. The
    // caller's blob is never changed. An edit that cannot be made (SQL
    // failure, a blob the functions cannot read, kind Unknown, an Else
    // pattern without negated conditions) gives SQL_ERROR (or
    // MALFORMED_INPUT_BLOB_ERROR) with the caller's blob. A sequence keeps
    // its running blob past a failed step (with a warning), goes on, and
    // reports the first failure.
    using RulePattern = KivoQdxRules::RulePattern;
    using RulePatternKind = KivoQdxRules::RulePatternKind;
    struct RulesEditResult
    {
        QByteArray blob;
        Result result = OK;
    };
    static RulePatternKind patternKindFromText(const QString& text);
    // Kivo::FailFast for an If pattern without a condition (nothing is run).
    RulesEditResult addRulePattern(const QByteArray& rules, const RulePattern& pattern);
    RulesEditResult dropRulePattern(const QByteArray& rules, const RulePattern& pattern);
    RulesEditResult dropRuleInput(const QByteArray& rules, uint16_t input);
    RulesEditResult dropRuleOutput(const QByteArray& rules, uint16_t output);
    RulesEditResult dropUnreferencedRules(const QByteArray& rules);
    RulesEditResult duplicateRulesWithSub(const QByteArray& rules, uint16_t a, uint16_t b);
    RulesEditResult notToBufferWithSub(const QByteArray& rules, uint16_t a, uint16_t b);
    RulesEditResult substituteRuleInput(const QByteArray& rules, uint16_t a, uint16_t b);
    // The i-th input becomes 868 + 2i in NOT rules (turned to BUFFER) and 869 + 2i elsewhere.
    RulesEditResult substituteRuleInputs(const QByteArray& rules, const std::vector<uint16_t>& inputs);
    // The patterns of a blob; remembers the last blob (under the lock). A
    // blob that cannot be read gives none.
    std::vector<RulePattern> rulePatterns(const QByteArray& rules);
    // For each state-activated input of the slots on the control-I/O channel
    // at prefix: If 1 -> 35, If 2 -> 14, If 768 -> 35. Kivo::FailFast when the
    // channel has no virtual-input base id.
    RulesEditResult addChannelInputRules(const QByteArray& rules, uint8_t prefix, const std::vector<uint32_t>& slotIds);
    // For each utility function f: If 7992 with f + 256 -> output; with
    // lighting also 7999, 8000, 8002, 8003 -> 28676..28679.
    RulesEditResult addUtilityFunctionRules(const QByteArray& rules, const QByteArray& userNavigation, uint16_t output,
                                            bool withLighting);
    RulesEditResult navOperation_userFunctionDeletion(const QByteArray& rules, uint8_t userFunctionId);
    RulesEditResult navOperation_userProfileDeletion(const QByteArray& rules, uint8_t userProfileId);

    // Rules validation checks and scrubs (KivoQDXRulesChecks.cpp). A check
    // gives OK, VALIDATION_ERROR (one warning naming the finding), SQL_ERROR
    // (it could not run to its end) or MALFORMED_INPUT_BLOB_ERROR.
    static constexpr int kMaxRuleCount = 200; // limit of the three counting checks
    Result runRulesValidationCheck_validInputIds(const QByteArray& rules);
    Result runRulesValidationCheck_validOutputIds(const QByteArray& rules);
    Result runRulesValidationCheck_uniqueLinkOutputs(const QByteArray& rules);
    Result runRulesValidationCheck_inputGuardedness(const QByteArray& rules);
    Result runRulesValidationCheck_maxNumberOfLogicExpressions(const QByteArray& rules);
    Result runRulesValidationCheck_maxNumberOfActiveVirtualInputs(const QByteArray& rules);
    Result runRulesValidationCheck_maxNumberOfActiveVirtualOutputs(const QByteArray& rules);
    Result runRulesValidationCheck_ruleTreesSupportedByNapis(const QByteArray& rules, const QByteArray& napiTable);
    Result runRulesValidationCheck_functionsPresent(const QByteArray& rules, const QByteArray& userNavigation);

    using PortModeBand = KivoQdxRules::PortModeBand;
    struct RuleInputPortModes
    {
        std::vector<PortModeBand> bands;
        Result result = OK;
    };
    struct PrefixList
    {
        std::vector<uint32_t> prefixes;
        Result result = OK;
    };
    struct RequiredParameters
    {
        std::vector<Kivo::PId> parameters; // stored ids
        Result result = OK;
    };
    RuleInputPortModes ruleInputPortModes(const QByteArray& rules);
    PrefixList cioEventInputPrefixes(const QByteArray& rules);
    PrefixList cioOutputPrefixesWithParameters(const QByteArray& rules);
    RequiredParameters parametersRequiredByRuleInputs(const QByteArray& rules, const QByteArray& napiTable);
    RequiredParameters parametersRequiredByRuleOutputs(const QByteArray& rules, const QByteArray& napiTable);
    // Rows {input, prefix, hasParameters}; empty for an empty metadata blob.
    Rows cioInputsWithoutMetadata(const QByteArray& rules, const QByteArray& ruleMetadata);
    // Drop the lighting (NAPI 13) outputs / the inputs of profiles the
    // navigation table lacks; a failed drop keeps the running blob.
    RulesEditResult runRulesScrub_lightingNapiNotPresent(const QByteArray& rules);
    RulesEditResult runRulesScrub_userProfilesNotPresent(const QByteArray& rules, const QByteArray& userNavigation);

private:
    const SelectionNode* selectionTreeForNapis(Kivo::ControlIO::VIDRole role,
                                               const KivoComms::Blobs::NapiTableData& table);
    static SelectionNodeData selectionNodeDataFromRow(const QVariantHash& row);
    // The tree below the first row (rows by ascending parent, NULL first);
    // a childless root from empty data without rows, or when the first row
    // must be a root (NULL parent) and is not.
    static std::unique_ptr<SelectionNode> selectionTreeFromRows(const Rows& rows, bool rootMustBeARoot);
    // The childless root answered, under the lock, when a tree cannot be read.
    const SelectionNode& unreadableTree(Kivo::ControlIO::VIDRole role);
    // One edit statement: the rules blob bound to parameter 1, bindMore (may
    // be empty) binds the rest; the blob of its row or the failure.
    RulesEditResult runEdit(const char* sql, const QByteArray& rules, const std::function<bool(sqlite3_stmt*)>& bindMore);
    RulesEditResult patternEdit(const char* function, const QByteArray& rules, const RulePattern& pattern);
    // Runs sql with the blobs bound to parameters 1, 2, ... (StepErrors::Fail).
    int runBlobsQuery(const char* sql, const std::vector<QByteArray>& blobs, Rows& rows);
    Result runListCheck(const char* check, int tag, const char* sql, const std::vector<QByteArray>& blobs,
                        const std::function<QString(const Rows&)>& message);
    Result runCountingCheck(const char* check, int tag, const char* sql, const std::vector<QByteArray>& blobs,
                            const char* column, const std::function<QString(int)>& message);
    PrefixList prefixList(const char* sql, const QByteArray& rules);
    RequiredParameters requiredParameters(const char* sql, const QByteArray& rules, const QByteArray& napiTable);

    RulesCaches m_rules; // under m_lock
    // supportedActivation's lookup per role ([0] inputs, [1] outputs),
    // prepared on its first use (a database without the table still opens)
    // and kept: a rule cell asks for each of its inputs on every refresh, and
    // answers other than "Event" or "State" are not remembered. Under m_lock;
    // finalised by close().
    std::array<sqlite3_stmt*, 2> m_activationStatements{};
    // isDerivedParameter's answers of queries that ran; under m_lock.
    std::map<unsigned, bool> m_derivedParameters;
    TextCaches m_texts; // under m_lock
    // The default locale's language code, as preferredLanguage() gives it to SQL.
    static QString currentLanguage();
    // runBlobsQuery's complete answers; a lock of its own.
    BlobQueryCache m_blobQueries;
};

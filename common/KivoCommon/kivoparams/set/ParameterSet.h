#pragma once

#include "KivoCommon/CentralDirectory.h"
#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/LockedAccess.h"
#include "KivoCommon/ParameterRecords.h"
#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/set/DependencyList.h"
#include "KivoCommon/kivoparams/set/LiveValueEntries.h"
#include "KivoCommon/kivoparams/set/OrderedParameterSet.h"
#include "KivoCommon/kivoparams/set/ParameterIndex.h"
#include "KivoCommon/kivoparams/set/ParameterSetOwner.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/ParameterValues.h"
#include "KivoCommon/kivoparams/set/UniqueUpdater.h"
#include "KivoCommon/kivoparams/values/HeartbeatState.h"
#include "KivoCommon/kivoparams/values/Validity.h"
#include "KivoCommon/qdx/ModuleCatalogue.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class KivoQDX;

namespace Kivo {

namespace Store {
class MetaDataSource;
}
class NavTransactionInterface;
class ParameterTreeBuilder;
class UserNavManager;
namespace ControlIO {
class RuleManager;
}

// One chair program in memory: its parameters, the metadata store that
// describes them, its NAPI table, its tree and whether it was changed or is
// invalid. Always owned by a std::shared_ptr (createEmpty and create make
// it so); parameters see it through ParameterSet_ParameterInterface by weak
// pointer.
//
// Thread affinity: a QObject of the engine thread, which makes every
// structural change. Each structural step (add, remove, sort) and every
// lookup (findParameter, the store queries) takes the set's recursive mutex,
// step by step: a GUI-thread reader waits at most one step, never a whole
// finalise. The id of a member (setPId, setPrefix) changes only under the
// mutex too, as findParameter reads it. parametersWritten re-posts itself to
// the set's thread; newHandle may be called from any thread.
class ParameterSet : public QObject,
                     public ParameterSet_ParameterInterface,
                     public std::enable_shared_from_this<ParameterSet>
{
    Q_OBJECT

public:
    using Parameters = std::vector<std::shared_ptr<Parameter>>;

    // Use createEmpty: a set that no shared pointer owns refuses add and
    // buildTree with std::bad_weak_ptr.
    ParameterSet();
    ~ParameterSet() override;

    // Creation. create answers null for a table without vectors and for
    // incomplete metadata (logged); source null: the program's metadata.
    static std::shared_ptr<ParameterSet> createEmpty();
    static std::shared_ptr<ParameterSet> create(KivoComms::Blobs::NapiTableData table,
                                                const Store::MetaDataSource* source = nullptr);
    static std::shared_ptr<ParameterSet> createFromNapiTableBytes(const QByteArray& bytes,
                                                                  const Store::MetaDataSource* source = nullptr);

    // Filling from the chair's records (a read, an image file, a bundle):
    // the parameters, the derived ones, the rules scrub, the tree, finalise
    // and markAllSaved. False when the set is incomplete or inconsistent; a
    // user profile table that does not decode stops before the tree.
    bool populate(const std::vector<KivoComms::ScalarParameter>& scalars,
                  const std::vector<KivoComms::BlobParameter>& blobs,
                  const KivoComms::Blobs::CentralDirectory& directory, int logLevel);
    // A new set with the source's values, its written values taken from the
    // reference (none: every parameter reads as modified). Null source:
    // FailFast; a table without metadata: null.
    static std::shared_ptr<ParameterSet> cloneWithReference(const std::shared_ptr<ParameterSet>& source,
                                                            const std::shared_ptr<ParameterSet>& reference,
                                                            int logLevel);
    // populate changed the rules blob while scrubbing it.
    bool rulesScrubbed() const { return m_rulesScrubbed; }

    // Membership.
    bool add(const std::shared_ptr<Parameter>& parameter);
    bool addParameterById(PId id);
    bool addParameter(const std::shared_ptr<Parameter>& parameter, TreeNodeSource* parent) override;
    std::shared_ptr<Parameter> createParameter(uint32_t virtualBaseId, uint8_t prefix) override;
    void removeParameter(const std::shared_ptr<Parameter>& parameter) override;
    void removeAndForget(const std::shared_ptr<Parameter>& parameter) override;
    void finalise() override;
    void finaliseParameters(const std::vector<std::shared_ptr<Parameter>>& parameters) override;
    // On the set's thread at once; from another thread queued to it, as a
    // connection would.
    void hearParameterChange(Parameter& parameter, const ParameterProperties& changes) override;
    // Bulk operations hold one while they work: finalise runs once, when the
    // outermost guard goes.
    Util::UniqueUpdater uniqueFinaliser();
    // Stored ids before virtual ones, each part by PId (stable).
    void sortParameters();
    // The set's list; engine thread only (GUI-thread readers use findParameter).
    const Parameters& parameters() const { return m_parameters; }
    const Parameters& parameterList() const override { return m_parameters; }

    // Lookups.
    std::shared_ptr<Parameter> findParameter(PId id) const override;
    std::vector<std::shared_ptr<Parameter>> parametersForBaseId(uint32_t baseId) const override;
    std::vector<std::shared_ptr<Parameter>> parametersForVirtualBaseId(uint32_t virtualBaseId) const override;
    std::vector<std::shared_ptr<Parameter>> parametersOfType(int32_t dataType) const;
    std::shared_ptr<Parameter_Enum> functionEnumParameter(uint8_t prefix) const override;
    bool hasMetaParameterForBaseId(uint32_t baseId) const override;
    bool hasMetaParameterForVirtualBaseId(uint32_t virtualBaseId) const override;
    bool hasMetaProfile868257AtPrefix3() const override;
    bool hasMetaProfile417990AtPrefix79To86() const override;
    bool anyParameterModified(const std::vector<PId>& ids) const override;
    // The blob (0x800001, 1) as text, else (0x3FF080, 1), else empty.
    QString systemName() const;
    // (0x800006, 1) beside (0x800001, 1), else (0x3FF082, 1) beside (0x3FF080, 1).
    std::optional<PId> napiTableParameterId() const;
    LockedAccess<Store::MetaDataStore> lockedStore();

    // NAPIs (under the mutex, except napiVectors and cachedNapiFeatureFlag).
    KivoComms::Blobs::NapiTableData napiTable() const override;
    // While populate fills the set (nothing edits the table then), one copy
    // serves every enum refresh.
    std::shared_ptr<const KivoComms::Blobs::NapiTableData> napiTableSnapshot() const override;
    QByteArray napiTableBytes() const override;
    std::vector<uint8_t> napiVersions(KivoComms::Blobs::NapiName name) const;
    bool supportsNAPI(KivoComms::Blobs::NapiData napi) const override;
    bool supportsNAPI(KivoComms::Blobs::NapiName name) const;
    bool supportsMinimumNAPI(KivoComms::Blobs::NapiName name, uint8_t version) const override;
    bool supportsNapi13() const override;
    bool cachedNapiFeatureFlag() const override { return m_napiFeatureFlag; }
    const std::vector<KivoComms::Blobs::NapiVector>& napiVectors() const override { return m_napiVectors; }
    void refreshNapiVectors();

    // Tree: made afresh by buildTree and filled by the installed builder
    // (the parameter tree building unless another is set).
    std::shared_ptr<TreeSource> treeSource() const override;
    void setTreeBuilder(std::shared_ptr<ParameterTreeBuilder> builder) { m_treeBuilder = std::move(builder); }
    bool buildTree(bool withParameters);

    // State.
    uint32_t state() const { return m_stateFlags; }
    void updateState();
    void setStateFlag(uint32_t bits);
    void setModified(bool modified);
    const OrderedParameterSet& modifiedParameters() const { return m_modified; }
    const OrderedParameterSet& invalidParameters() const { return m_invalid; }
    bool isMigrating() const override { return m_migrating; }
    void setMigrating() override { m_migrating = true; }
    void clearMigrating() override { m_migrating = false; }
    bool isPopulated() const override { return m_populated; }

    // The chair store's directory the values came from, and the copy that
    // markAllSaved takes (what the chair holds now); both under the mutex.
    void setCentralDirectory(const KivoComms::Blobs::CentralDirectory& directory);
    KivoComms::Blobs::CentralDirectory centralDirectory() const;
    KivoComms::Blobs::CentralDirectory savedCentralDirectory() const;
    void markAllSaved();
    bool allParametersValid();

    // Dependencies: which parameters re-evaluate when one changes. add
    // registers the rules by base id and data type, removeParameter drops
    // the parameter's id, finalise adds the constraint, purpose and fixed ones.
    const DependencyList& dependencies() const { return m_dependencies; }
    void addDependency(PId dependent, PId source);
    void registerTypeDependencies(const std::shared_ptr<Parameter>& parameter);
    // Each listed id depends on every current instance of the rule-context
    // blobs, of the motion marker, of the position markers.
    void dependOnRuleContextBlobs(const std::vector<PId>& ids);
    void dependOnMotionMarkers(const std::vector<PId>& ids);
    void dependOnPositionMarkers(const std::vector<PId>& ids);
    void registerConstraintDependencies(const std::shared_ptr<Parameter>& parameter);
    void registerFunctionPurposeDependency(const UserProfileTable::Function& function,
                                           const UserProfileTable::Profile& profile);
    // The fixed pairs, then registerFixedDependencies for every parameter.
    void registerStaticDependencies();
    // The fixed table by base id; a null parameter is a FailFast.
    void registerFixedDependencies(const std::shared_ptr<Parameter>& parameter);
    // For a parameter a channel add created: what the new marker drives.
    void registerChannelMarkerDependents(const std::shared_ptr<Parameter>& parameter);

    // Value edits by tree uid (a uid without a parameter node does nothing)
    // or by id; safe from any thread.
    Q_INVOKABLE void setParameterValue(uint uid, const QVariant& value);
    Q_INVOKABLE void setParameterValue(Kivo::PId id, const QVariant& value);
    Q_INVOKABLE void setToDefault(uint uid);
    Q_INVOKABLE void setToMin(uint uid);
    Q_INVOKABLE void setToMax(uint uid);
    Q_INVOKABLE void increment(uint uid);
    Q_INVOKABLE void decrement(uint uid);
    // The parameter shown at that tree node; null without one. Any thread.
    std::shared_ptr<Parameter> treeParameterForUid(uint uid) const;
    // The user function shown at that tree node is the target of a
    // force-to-function rule output. Answers on the calling thread (the
    // views ask from theirs); false for any other node.
    Q_INVOKABLE bool hasForceToFunctionRuleForThisFunction(uint uid) const;

    // Limits (status 2 written to out, 4 none found and out untouched, 6 the
    // parameter is not this set's), the clamp and the position defaults.
    int32_t minimumFor(const Parameter& parameter, ScalarValue& out) const override;
    int32_t maximumFor(const Parameter& parameter, ScalarValue& out) const override;
    // Snaps Q15.16 values lying within one raw unit of a limit onto it.
    virtual void clampToLimits();
    // Position channel word: value bits 0-15, mode bits 16-23, top byte kept.
    uint32_t modeDependentDefault(PId id, uint32_t raw, std::optional<uint8_t> mode = std::nullopt) const override;

    // Read-only and visibility rules of 1003 and 1103 by access level.
    void apply1003Rule(const Parameter& parameter);
    void apply1103Rule(const Parameter& parameter);
    void refreshForAccessLevel();

    // Value operations across lists. applyValues checks every mapping first
    // and changes nothing when one cannot be served.
    bool applyValues(std::vector<LiveValueEntry> values, std::vector<PositionUpdateEntry> mappings);
    // Kind 1: the written values, any other: the current ones.
    bool equalValues(int32_t ownKind, const Parameters& others, int32_t otherKind) const;
    // (54, 1): missing 2, value 0 or 1 as is, any other 2.
    uint8_t parameter54State() const;

    // Well-formedness (messages may be null): the codes in the order found.
    enum class WellFormed : int32_t { Ok = 0, InconsistentFunctions = 1, UserProfileRulesBroken = 2, SystemRulesBroken = 3 };
    Q_ENUM(WellFormed)
    std::vector<WellFormed> allWellFormednessIssues(QString* messages, int logLevel) const;
    WellFormed firstWellFormednessIssue(QString* messages = nullptr) const;
    // (first NAPI name, its parameters in PId order without repeats); empty
    // when a parameter lacks metadata or a NAPI.
    using NapiGroup = std::pair<int32_t, Parameters>;
    std::vector<NapiGroup> groupParametersByNapi() const;
    std::vector<int32_t> napiNamesOfParameter(const Parameter& parameter) const;
    // Decodes (or builds) the user profile table and applies its fixes;
    // false when it cannot be decoded or breaks the user-profile rules.
    bool parseUserProfileTable(int logLevel);
    std::map<uint8_t, int> followProfileInputFixes() const;
    // askQuestion when a fix was applied; nothing otherwise.
    void reportAppliedFixes();
    bool followProfileFixApplied() const { return m_followProfileFixApplied; }
    bool redundantProfileRemoved() const { return m_redundantProfileRemoved; }
    bool profileInputFlagFixApplied() const { return m_profileInputFlagFixApplied; }
    // Drops the 0x800007 blobs unless the table has NAPI 4 at version 2.
    void removeFunctionNameParameterIfUnnecessary();
    // The table has NAPI 4 at version 2, so the set keeps its 0x800007 blobs.
    bool needsFunctionNameParameters() const;

    // User navigation: the manager owns the decoded user profile table.
    UserNavManager& userNavManager() const { return *m_userNavManager; }
    UserProfileTable_ParameterInterface* userProfileTable() const override;
    void reattachNavigationParameters() override;

    // Change propagation and navigation links. A parameter's change reaches
    // its dependents through parameterDataChanged, nested at most
    // maxPropagationDepth deep: two-way links stop there with a warning.
    static constexpr int maxPropagationDepth = 64;
    // The set's parameters, in list order, whose id matches the pattern.
    Parameters parametersMatching(PId pattern) const;
    // Re-links parameter 164 of the functions at prefix functionPrefix (0:
    // all) to parameter 209 of the input their function uses now, when that
    // input matches inputPrefix (0: any); answers the linked ids. Only for
    // the user profile table blob (0x80002A, 1) as tableId.
    std::vector<PId> linkFunctionInputParameters(PId tableId, uint8_t functionPrefix, uint8_t inputPrefix);
    // Empty: the prefixes of every Drive function.
    void linkFunctionInputs(const std::vector<uint8_t>& prefixes);
    // The channel selectors (739-742, virtual 100084) of the prefixes (empty:
    // every instance) follow the motion and position markers and the table.
    void linkNavigationDependents(const std::vector<uint8_t>& prefixes);
    // Mode -1: both links, 0: the function inputs, 1: the channel selectors.
    void registerNavigationDependencies(const std::vector<uint8_t>& prefixes, int mode);
    // Drops the matching dependents of every matching source (PId::matches).
    void removeDependency(PId dependentPattern, PId sourcePattern);

    // Navigation-entity parameters (the set's side of the navigation
    // manager's executions); the creating ones hold the mutex throughout.
    bool createNavEntityParameters(const UserProfileTable::Function& function, const UserProfileTable::Profile& profile,
                                   UserProfileTable::FunctionPosition position) override;
    bool createMetaProfile857440Parameters(const UserProfileTable::Profile& profile,
                                           UserProfileTable::ProfilePosition position) override;
    bool duplicateNavEntityParameters(const UserProfileTable::Function& source, const UserProfileTable::Function& copy,
                                      const UserProfileTable::Profile& profile,
                                      UserProfileTable::FunctionPosition position) override;
    std::optional<PId> moveFunction(uint8_t sourceProfile, uint8_t functionId, uint8_t targetProfile,
                                    int index) override;
    // A null node is a FailFast.
    void removeTreeChild(TreeNodeSource* node, int childIndex) override;
    bool moveParameterNode(const std::shared_ptr<Parameter>& parameter, TreeNodeSource* newParent) override;
    TreeNodeData_NavEntity* navEntity(uint uid) const override;
    void unregisterEntityParameters(int32_t metaProfileId, uint8_t prefix) override;
    // Unregisters the set's parameters that are among them, in set order.
    void unregisterParameters(const std::unordered_set<const Parameter*>& parameters);

    // Navigation transactions. The create functions may be called from any
    // thread: the sequence is prepared on the set's thread (the caller
    // waits, refused while the engine waits for the user, at most
    // BlockingInvoker's time-out) and belongs to the caller; null
    // when no sequence can be prepared.
    QObject* createAddProfileSequence(uint positionUid);
    QObject* createAddFunctionSequence(uint positionUid, Kivo::Purpose purpose);
    QObject* createDuplicateFunctionSequence(uint functionUid);
    QObject* createMoveFunctionSequence(uint functionUid, uint positionUid);
    QObject* createDeleteFunctionOrProfileSequence(uint uid);
    QObject* createFunctionFromTemplateSequence(uint positionUid);
    Q_INVOKABLE void initAddProfile(QObject* result, uint positionUID);
    Q_INVOKABLE void initAddFunction(QObject* result, uint positionUID, Kivo::Purpose purpose);
    Q_INVOKABLE void initDuplicateFunction(QObject* result, uint functionUID);
    Q_INVOKABLE void initMoveFunction(QObject* result, uint functionUID, uint positionUID);
    Q_INVOKABLE void initDeleteFunctionOrProfile(QObject* result, uint uid);
    Q_INVOKABLE void initDuplicationFromTemplate(QObject* result, uint positionUID);
    // Blocking from another thread (false when refused or timed out).
    Q_INVOKABLE bool areTransactionsSupported(QVector<int> transactionIDs);
    // Queued from another thread.
    Q_INVOKABLE void executeTransactions(QVector<int> transactionIDs, QVariantList data);
    std::size_t registeredTransactionCount() const { return m_transactions.size(); }
    ControlIO::RuleManager& ruleManager() const { return *m_ruleManager; }

    // Channels: motions, positions, chair angles, trigger angles and the
    // channels of control-I/O modules. Each takes the set's mutex for its
    // whole run, so getNextChannelPrefix may be asked from the GUI thread
    // while the engine adds or deletes one. addChannel and deleteChannel
    // answer 0 to a user below the kind's access level.
    // The prefix a new channel of the kind would get; none when it cannot be added.
    std::optional<unsigned> getNextChannelPrefix(CommonDefs::AddRemoveChannelType type) const;
    // The tree uid to select; 0 when nothing was added.
    unsigned addChannel(int type, int moduleKey);
    // The tree uid to select afterwards; 0 when nothing was deleted, 1 for a
    // module type (deleteModuleChannel deletes those).
    unsigned deleteChannel(int type, unsigned uid);
    // 0 as well while a user function keeps settings on the module (below).
    unsigned deleteModuleChannel(int displayNameId, int moduleKey, unsigned uid);
    // The names of the user functions, in table order, whose own settings
    // the module's deletion would take: they share its channels' NAPI and
    // prefix. The module goes only once they have been deleted.
    QStringList functionsWithSettingsOnModule(int displayNameId, int moduleKey) const;
    // The modules of the set's NAPI table that the user's level may add and
    // that are not fitted: none of the module's control-I/O channels (by its
    // hardware variant and key) holds a module page parameter. By sort order.
    std::vector<KivoQdxModules::AddableModule> addableModules() const;
    // The advanced-settings switch (100075) and input type (100036) of every
    // control-I/O channel that lacks them; answers those it made.
    Parameters ensureChannelVirtualParameters();
    // Settle times (163) under their channel's advanced-settings node.
    void placeSettleTimeParameters();
    void refreshAfterChannelChange(bool refreshRuleCells);

    // Positions, by the tree uid of the position's node; safe from any thread
    // (each holds the set's mutex while it reads). computePositionUpdate adds
    // UpdatePositionIssues bits to issues and answers the targets of the
    // streams, empty when the position cannot be taught.
    std::vector<PositionUpdateEntry> computePositionUpdate(unsigned uid, const std::vector<LiveStreamEntry>& streams,
                                                           int& issues) const;
    // UpdatePositionIssues flags; 0 when the position can be taught.
    int canUpdatePosition(unsigned uid) const;
    // Parameter 1103 at the position's prefix is not 0 (a dealer may delete it).
    bool positionFlagSet(unsigned uid) const;
    bool mayUpdatePosition(unsigned uid) const;
    // Some angle- or linear-controlled actuator takes part in the position.
    bool hasNonZeroSequence(unsigned uid) const;

    // The system that holds the set.
    void setSystem(std::weak_ptr<ParameterSetOwner> owner);
    bool isValidForSystem(std::weak_ptr<ParameterSetOwner> system);
    std::shared_ptr<ParameterSetOwner> validationSystem() const { return m_validationSystem.lock(); }
    std::optional<bool> hasModule(uint16_t hardwareVariant, uint8_t moduleKey) const override;
    std::optional<bool> hasModuleWithHardwareMajor(uint16_t hardwareVariant, uint8_t moduleKey,
                                                   const VersionList& version) const override;

signals:
    void stateChanged();
    void finalised();
    // A sequence's transactions ran.
    void transactionsExecuted();
    // The parameter reported a change (after its dependents followed it).
    void parameterChanged(const std::shared_ptr<Kivo::Parameter>& parameter);
    // Connect directly only: the answer comes back through the reference.
    void askQuestion(const QString& title, const QString& message, const QStringList& options, int defaultOption,
                     uint& answer, int type);
    // A channel was added.
    void configSummaryChanged();

public slots:
    void parametersWritten(const std::vector<Kivo::ScalarParameterValue>& values);
    void parametersWritten(const std::vector<Kivo::BlobParameterValue>& values);
    void newHeartbeatData(const Kivo::HeartbeatState& state, bool sipAndPuffCalibrationActive,
                          bool joystickShapeCalibrationActive);
    void newHeartbeatData(const Kivo::HeartbeatState& state, bool sipAndPuffCalibrationActive,
                          bool joystickShapeCalibrationActive, int32_t activeFunctionStatus);

private:
    // A beat, with the active function's status when it was read; on the
    // set's thread.
    void takeHeartbeat(const Kivo::HeartbeatState& state, bool sipAndPuffCalibrationActive,
                       bool joystickShapeCalibrationActive, std::optional<int32_t> activeFunctionStatus);
    // Propagation and navigation transactions (their own files).
    void updateDependents(const std::vector<PId>& ids, Parameter* changed, const ParameterPropertyRoles& roles);
    void updateDependent(PId dependentId, Parameter* changed, const ParameterPropertyRoles& roles);
    std::shared_ptr<Parameter> createEntityParameter(const std::shared_ptr<Store::MetaParameter>& meta,
                                                     uint8_t prefix);
    void registerEntityDependencies(const Parameters& created, uint8_t prefix, const UserProfileTable::Function& function,
                                    const UserProfileTable::Profile& profile);
    QObject* createSequence(const std::function<void(ParameterSet&, QObject*)>& init);
    template<typename Operation>
    void assemble(QObject* result, const typename Operation::Arguments& arguments);
    template<typename Operation, typename Provider>
    int registerNavTransaction(Provider& provider, const typename Operation::Arguments& arguments, uint32_t& issues);

    // A parameter's data changed: its dependents follow it, then its
    // modified and invalid membership and the state flags.
    void parameterDataChanged(Parameter& changed, const Kivo::ParameterProperties& changes);
    // The steps of populate after the stored values.
    void addDerivedChannelParameters(KivoQDX& qdx);
    bool addDerivedParameters(bool warn);
    void scrubRules(KivoQDX& qdx);
    void replaceParameters(Parameters&& list);
    void dependOnEveryInstance(const std::vector<PId>& dependents, std::initializer_list<uint32_t> baseIds);
    void registerFinaliseDependencies();
    void removeDependencies(PId id);
    void trackState(const std::shared_ptr<Parameter>& parameter);
    Validity validityInValidationSystem(Parameter& parameter);
    void updateLiveUpdatable(Parameter& parameter);
    void applyAccessRules();
    // From another thread: queues call on the set's thread and answers true.
    bool repostToOwnThread(std::function<void(ParameterSet&)> call);
    void runOnTreeParameter(uint uid, void (Parameter::*operation)());
    // The tree parameter when the user may edit it; null otherwise (logged).
    std::shared_ptr<Parameter> editableTreeParameter(uint uid) const;
    std::optional<bool> findModule(uint16_t hardwareVariant, uint8_t moduleKey, const VersionList* version) const;
    // Channels and positions (their own files).
    void registerChannelParameter(const std::shared_ptr<Parameter>& parameter);
    void dropChannelRules(QByteArray& blob, int32_t reason, uint8_t prefix) const;
    std::optional<uint8_t> positionPrefix(unsigned uid) const;
    uint32_t valueAt(PId id) const;

    Parameters m_parameters;
    ParameterIndex m_index;
    std::weak_ptr<ParameterSetOwner> m_ownerSystem;
    std::weak_ptr<ParameterSetOwner> m_validationSystem;
    uint32_t m_stateFlags = 0;
    OrderedParameterSet m_modified;
    OrderedParameterSet m_invalid;
    KivoComms::Blobs::CentralDirectory m_centralDirectory;
    KivoComms::Blobs::CentralDirectory m_savedCentralDirectory;
    std::vector<KivoComms::Blobs::NapiVector> m_napiVectors;
    int32_t m_activeFunctionStatus = 1;
    HeartbeatState m_heartbeatState;
    bool m_sipAndPuffCalibrationActive = false;
    bool m_joystickShapeCalibrationActive = false;
    bool m_napiFeatureFlag = false;
    bool m_finaliseSuppressed = false;
    DependencyList m_dependencies;
    std::unique_ptr<UserNavManager> m_userNavManager;
    std::shared_ptr<TreeSource> m_treeSource;
    std::shared_ptr<ParameterTreeBuilder> m_treeBuilder;
    bool m_populated = false;
    // populate is filling the set: its finalise computes each parameter's
    // properties once.
    bool m_filling = false;
    // populate is adding the chair's parameters: their properties wait for
    // its finalise.
    bool m_addingForFill = false;
    // napiTableSnapshot's copy while a populate or a clone runs (only a
    // migration edits the table, never they); under the mutex.
    mutable std::shared_ptr<const KivoComms::Blobs::NapiTableData> m_fillingTable;
    int m_tableHolds = 0;
    // Holds one copy of the table for napiTableSnapshot while it lives;
    // the copy goes with the outermost hold.
    class TableHold
    {
    public:
        explicit TableHold(ParameterSet& set);
        ~TableHold();
        TableHold(const TableHold&) = delete;
        TableHold& operator=(const TableHold&) = delete;

    private:
        ParameterSet& m_set;
    };
    bool m_rulesScrubbed = false;
    bool m_forcedModified = false;
    bool m_migrating = false;
    bool m_followProfileFixApplied = false;
    bool m_redundantProfileRemoved = false;
    bool m_profileInputFlagFixApplied = false;
    // Propagation and navigation transactions.
    int m_propagationDepth = 0;
    // While markAllSaved runs, each dependent a change reaches is noted once
    // (the roles of every change that reached it, the latest source) and
    // updated once when the marking ends: one refresh, not one per source.
    struct DeferredUpdate
    {
        PId dependent;
        std::shared_ptr<Parameter> changed;
        ParameterPropertyRoles roles;
    };
    bool m_deferringDependents = false;
    std::vector<DeferredUpdate> m_deferredUpdates;
    // By full id and virtual flag: the marking looks up every dependent of
    // every parameter, so a hash, not a tree.
    std::unordered_map<uint64_t, std::size_t> m_deferredIndex;
    void deferDependents(const std::vector<PId>& ids, const std::shared_ptr<Parameter>& changed,
                         const ParameterPropertyRoles& roles);
    void updateDeferredDependents();
    std::unique_ptr<ControlIO::RuleManager> m_ruleManager;
    std::unordered_map<int, std::shared_ptr<NavTransactionInterface>> m_transactions;
    int m_nextTransactionId = 1;
};

// Derived definitions that other operations create, never populate:
// 100036-100075 and 100100-100106.
bool isManuallyCreated(const ParameterDefinition& definition);

} // namespace Kivo

Q_DECLARE_METATYPE(Kivo::ParameterSet::WellFormed)

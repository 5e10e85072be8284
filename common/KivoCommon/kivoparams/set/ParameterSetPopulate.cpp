// Filling a parameter set from the chair's records, and cloning one set's
// values with another's written values.
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/navigation/Purpose.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/set/MetaDataSource.h"
#include "KivoCommon/kivoparams/set/MetaDataStore.h"
#include "KivoCommon/kivoparams/set/MetaProfile.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <optional>
#include <set>

namespace Kivo {

namespace {

// Compared with a record's id as it arrives, before it is split into base id and prefix; the
// parameter ids below are base ids.
constexpr uint32_t programNameBlobFullId = 0x1800001;
constexpr uint32_t inputPortModeId = 160;
constexpr uint32_t cioChannelVirtualBaseId = 2;
constexpr int32_t cioInputReason = 8;
constexpr uint32_t tuningCopyId = 118;
constexpr uint32_t napiTableBlobId = 0x800005;
// Tested against a base id in cloneWithReference: a blob with this bit takes the reference's
// current value besides its written one. 0x800005 & 0x400000 is 0, so the NAPI table blob does not
// qualify and has its own branch there.
constexpr uint32_t alwaysCurrentBlobBit = 0x400000;
constexpr uint32_t functionNameBlobBaseId = 0x800007;

// Values the chair keeps to itself.
bool isSkippedScalar(uint32_t baseId)
{
    // populate drops these before it looks for a metaparameter, so they cause neither a warning
    // nor a failed result.
    return baseId == 800 || baseId == 801 || baseId == 802;
}

// Input port modes with which a channel's input cannot appear in the rules.
bool portModeDropsInput(int32_t mode)
{
    return mode == 0 || mode == 12 || mode == 13 || mode == 23;
}

// The instances are weak pointers, so an expired one is passed over and adds no prefix. The result
// is a copy that stays valid while the caller adds parameters.
std::vector<uint8_t> livePrefixes(const InstanceList& instances)
{
    std::vector<uint8_t> prefixes;
    for (const std::weak_ptr<Parameter>& instance : instances) {
        if (const std::shared_ptr<Parameter> parameter = instance.lock())
            prefixes.push_back(parameter->pid().prefix());
    }
    return prefixes;
}

// Holds a flag raised while it lives, however the scope ends.
class RaisedFlag
{
public:
    // Keeps a reference, so the flag must outlive this object.
    explicit RaisedFlag(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    // Lowers the flag outright instead of restoring its earlier value: two of these nested on one
    // flag would leave it lowered once the inner one ends.
    ~RaisedFlag() { m_flag = false; }
    // A copy would lower the flag when it died, while the first holder still needs it raised.
    RaisedFlag(const RaisedFlag&) = delete;
    RaisedFlag& operator=(const RaisedFlag&) = delete;

private:
    bool& m_flag;
};

// A non-empty list is not enough: entries whose parameter is gone stay behind as expired pointers
// and count as no instance.
bool hasLiveInstance(const InstanceList& instances)
{
    return std::any_of(instances.begin(), instances.end(), [](const auto& p) { return !p.expired(); });
}

// The stored function parameters that the program's functions lack: a
// function holds every stored parameter of its purpose's metaprofile at its
// prefix, which the chair keeps in the NAPI's per-function object. A store
// without such an object would otherwise read as whole without them. Each
// gap is warned about (when warn); the result is their number.
int missingFunctionParameters(const Store::MetaDataStore& store, const UserProfileTable& table,
                              bool functionNamesDropped, bool warn, const char* where)
{
    // Counts one gap per metaparameter and prefix. If the table gives a purpose the prefixes 2, 3
    // and 5 and a metaparameter of that purpose lives at 2 and 5, the loop adds 1, for prefix 3.
    int missing = 0;
    for (const std::shared_ptr<Store::MetaParameter>& meta : store.metaParameters) {
        const ParameterDefinition& definition = meta->definition();
        // What is left out here is not expected from the chair's records: unprofiled parameters
        // have no function, virtual ones are derived, and the others are made by hand or kept by
        // the store.
        if (!definition.profiled || meta->isVirtual() || isManuallyCreated(definition) || isStoreOwnBlob(meta->id()))
            continue;
        // The caller sets functionNamesDropped when the NAPI level does without these blobs;
        // populate removes them later, so their absence is no gap.
        if (functionNamesDropped && meta->id() == functionNameBlobBaseId)
            continue;
        const Purpose purpose = purposeForMetaProfileId(int32_t(definition.profileId));
        if (purpose == Enums::Purpose_Unknown)
            continue;
        // Taken once per metaparameter, before the prefix loop, as the live instances do not
        // change while it runs.
        const std::vector<uint8_t> present = livePrefixes(meta->instances);
        for (uint8_t prefix : table.prefixesForPurpose(purpose)) {
            if (std::find(present.begin(), present.end(), prefix) != present.end())
                continue;
            ++missing;
            if (warn)
                qCWarning(logKivoCommon()).noquote()
                    << kivoTag(where, 893) << "function parameter missing - baseid:" << meta->id()
                    << " prefix: " << prefix;
        }
    }
    return missing;
}

} // namespace

// Works in a fixed order: clear the set, add the stored scalars and blobs, derive the virtual
// parameters, check for gaps, parse the user profile table, scrub the rules, build the tree. Gaps
// are gathered in ok and the fill goes on, so a false result can still leave a filled set; a
// profile table that fails to parse is what ends it early.
bool ParameterSet::populate(const std::vector<KivoComms::ScalarParameter>& scalars,
                            const std::vector<KivoComms::BlobParameter>& blobs,
                            const KivoComms::Blobs::CentralDirectory& directory, int logLevel)
{
    static const char* const where = "Kivo::ParameterSet::populate";
    const bool warn = logLevel >= 2;
    bool ok = true;

    // Every enum refresh of the fill reads one copy of the NAPI table.
    const TableHold tableHold(*this);
    setCentralDirectory(directory);
    {
        // A second populate starts afresh: the old parameters leave their records too.
        const Parameters old = m_parameters;
        // Walks a copy, since removing parameters changes the list being walked. The copy also
        // keeps the old parameters alive until the last one is removed.
        for (const std::shared_ptr<Parameter>& parameter : old)
            removeParameter(parameter);
        replaceParameters(Parameters());
    }
    m_populated = false;
    // While this flag is up, parameters are added without their static properties. It sits in an
    // optional so that it can be lowered by reset once adding is done, yet still falls if an
    // exception leaves the function first.
    std::optional<RaisedFlag> adding(std::in_place, m_addingForFill);
    // Decides how strict the fill is. Without this blob, an unknown scalar, a metaparameter
    // without parameters or a missing function parameter may still be warned about but does not
    // turn the result false.
    const bool hasNameBlob = std::any_of(blobs.begin(), blobs.end(), [](const KivoComms::BlobParameter& blob) {
        return blob.id == programNameBlobFullId;
    });

    // Held to the end of the function, so the store's records stay put through the fill, the
    // checks and the tree build.
    LockedAccess<Store::MetaDataStore> locked = lockedStore();
    KivoQDX& qdx = store().source().qdx();

    for (const KivoComms::ScalarParameter& record : scalars) {
        const PId id = PId::fromFullId(record.id, false);
        if (isSkippedScalar(id.baseId()))
            continue;
        const std::shared_ptr<Store::MetaParameter> meta = store().findMetaParameter(id);
        if (!meta) {
            if (warn)
                qCWarning(logKivoCommon()).noquote()
                    << kivoTag(where, 708) << "scalar metaparameter not found" << record.id;
            // An unknown scalar spoils the result when the name blob came along. An unknown blob,
            // further down, is skipped without touching ok.
            if (hasNameBlob)
                ok = false;
            continue;
        }
        const std::shared_ptr<Parameter> parameter = Kivo::createParameterToAdd(meta, id.prefix());
        // The unsigned record value is reinterpreted as signed: 0xFFFFFFFF becomes -1. It is set
        // before add, so the parameter enters the set with its value in place.
        if (parameter)
            parameter->setWordValue(ScalarValue::fromRaw(int32_t(record.value)));
        if (!add(parameter))
            ok = false;
    }

    for (const KivoComms::BlobParameter& record : blobs) {
        const PId id = PId::fromFullId(record.id, false);
        if (isStoreOwnBlob(id.baseId()))
            continue;
        const std::shared_ptr<Store::MetaParameter> meta = store().findMetaParameter(id);
        if (!meta) {
            if (warn)
                qCWarning(logKivoCommon()).noquote()
                    << kivoTag(where, 747) << "blob metaparameter not found" << record.id;
            continue;
        }
        const std::shared_ptr<Parameter> parameter = Kivo::createParameterToAdd(meta, id.prefix());
        if (parameter) {
            // Empty bytes still make a value: an empty blob, never a null one.
            QByteArray bytes(reinterpret_cast<const char*>(record.data.data()), int(record.data.size()));
            // An empty vector may hand out a null data pointer, and QByteArray makes a null array
            // from that. The rebuilt array is empty but not null, a difference that
            // cloneWithReference relies on for written values.
            if (bytes.isNull())
                bytes = QByteArray("", 0);
            parameter->setBlobValue(bytes);
        }
        if (!add(parameter))
            ok = false;
    }

    // Both derivations must follow the two loops above: they find their prefixes by looking at
    // which stored parameters are present.
    addDerivedChannelParameters(qdx);
    if (!addDerivedParameters(warn))
        ok = false;
    adding.reset();

    for (const std::shared_ptr<Store::MetaParameter>& meta : std::vector(store().metaParameters)) {
        // Profiled metaparameters are passed over because a program need not have a function for
        // each; missingFunctionParameters checks them once the profile table says which functions
        // exist.
        if (meta->definition().profiled || isManuallyCreated(meta->definition()) || hasLiveInstance(meta->instances))
            continue;
        // Left out above on purpose: their absence is no gap in the set.
        if (!meta->isVirtual() && isStoreOwnBlob(meta->id()))
            continue;
        // Dropped below at this NAPI level, so a program saved from such a set lacks them.
        if (!meta->isVirtual() && meta->id() == functionNameBlobBaseId && !needsFunctionNameParameters())
            continue;
        if (warn)
            qCWarning(logKivoCommon()).noquote()
                << kivoTag(where, 891) << "metaparameter has no parameters - baseid:" << meta->id()
                << " vbaseid: " << meta->virtualBaseId();
        if (hasNameBlob)
            ok = false;
    }

    // On failure m_populated stays false, and neither the rule scrub nor the tree build takes
    // place.
    if (!parseUserProfileTable(logLevel)) {
        // No finalise follows: the parameters get the properties they were
        // added without.
        for (const std::shared_ptr<Parameter>& parameter : Parameters(m_parameters))
            parameter->updateStaticProperties();
        return false;
    }
    // The functions the table names must have come with their parameters.
    if (hasNameBlob
        && missingFunctionParameters(store(), m_userNavManager->userProfileTable(), !needsFunctionNameParameters(),
                                     warn, where) > 0)
        ok = false;
    // Comes before buildTree and markAllSaved, so the tree is built from the scrubbed rules and
    // they are part of what gets marked as saved. m_rulesScrubbed remains as the record that they
    // differ from the chair's.
    scrubRules(qdx);

    bool treeBuilt = false;
    {
        // Cleared however the finalise ends.
        const RaisedFlag filling(m_filling);
        // Declared after the flag holder, so it is destroyed first: the finalise runs while
        // m_filling is still raised. Swapping the two lines would lower the flag too early.
        const Util::UniqueUpdater finaliser = uniqueFinaliser();
        treeBuilt = buildTree(ok);
    }
    removeFunctionNameParameterIfUnnecessary();
    markAllSaved();
    // Set even when ok is false; it says that the fill ran to its end, not that the set is
    // complete.
    m_populated = true;

    // Checked last, over the parameters left after the removal above. One that is not recoverable
    // makes the result false even if nothing was missing.
    const bool recoverable = std::none_of(m_parameters.begin(), m_parameters.end(), [](const auto& parameter) {
        return parameter && parameter->isNotRecoverable();
    });
    return ok && treeBuilt && recoverable;
}

// Adds the virtual channel parameter for the modules that the set shows to be fitted. A module
// counts as fitted when at least one of its profiled channels is present, and its derived channels
// are then asked from the QDX with the NAPI table.
void ParameterSet::addDerivedChannelParameters(KivoQDX& qdx)
{
    const auto& metas = store().metaParameters;
    const auto cio = std::find_if(metas.begin(), metas.end(), [](const auto& meta) {
        return meta->isVirtual() && meta->virtualBaseId() == cioChannelVirtualBaseId;
    });
    // A store without this metaparameter has no such channels, which is not an error.
    if (cio == metas.end())
        return;
    const std::shared_ptr<Store::MetaParameter> cioMeta = *cio;

    // Pairs of metaprofile id and prefix, the same form as a module's channels. If the set holds
    // (7, 2), a module listing (7, 1) and (7, 2) is fitted, while one listing just (7, 1) is not.
    std::set<std::pair<int32_t, int32_t>> present;
    for (const std::shared_ptr<Parameter>& parameter : m_parameters) {
        if (parameter && parameter->metaProfile())
            present.emplace(int32_t(parameter->metaProfile()->profileId), parameter->pid().prefix());
    }
    // Read once, so the queries for all modules work from the same table bytes.
    const QByteArray table = napiTableBytes();
    for (const KivoQDX::ModuleChannels& module : qdx.profiledModuleChannels()) {
        const bool fitted = std::any_of(module.channels.begin(), module.channels.end(),
                                        [&](const auto& channel) { return present.count(channel) > 0; });
        if (!fitted)
            continue;
        for (uint8_t prefix : qdx.moduleCioDerivedChannels(module.moduleDisplayNameId, module.moduleKey, table)) {
            // Two modules can name one channel: it gets one parameter.
            if (findParameter(PId(cioChannelVirtualBaseId, prefix, true)))
                continue;
            const std::shared_ptr<Parameter> parameter = Kivo::createParameterToAdd(cioMeta, prefix);
            if (!parameter)
                continue;
            parameter->setWordValue(ScalarValue::fromRaw(3));
            // The result is not passed on: this step has no say in what populate returns.
            add(parameter);
        }
    }
}

// Gives each virtual metaparameter its instances. An unprofiled one gets prefix 1; a profiled one
// follows a stored neighbour in its first NAPI. If that neighbour lives at prefixes 1, 2 and 4,
// the derived parameter is added at 1, 2 and 4.
bool ParameterSet::addDerivedParameters(bool warn)
{
    bool ok = true;
    // A copy: adding parameters may append records to the store.
    for (const std::shared_ptr<Store::MetaParameter>& meta : std::vector(store().metaParameters)) {
        if (!meta->isVirtual() || isManuallyCreated(meta->definition()))
            continue;
        std::shared_ptr<Store::Napi> napi;
        if (!meta->napis.empty()) {
            napi = meta->napis.front().lock();
            // The record names a NAPI that is gone. This fails the fill, though an unprofiled
            // parameter is still added at prefix 1 below, as it needs no NAPI.
            if (!napi) {
                if (warn)
                    qCWarning(logKivoCommon()).noquote()
                        << kivoTag("Kivo::ParameterSet::populate", 848) << "napi is null";
                ok = false;
            }
        }
        std::vector<uint8_t> prefixes;
        if (!meta->definition().profiled) {
            prefixes.push_back(1);
        } else if (napi) {
            const auto& members = napi->metaParameters;
            // Virtual members are ruled out because they are themselves derived and may not have
            // been added yet. With no stored profiled member, the prefix list stays empty and
            // nothing is added, without an error.
            const auto first = std::find_if(members.begin(), members.end(), [](const auto& member) {
                return member && member->definition().profiled && !member->isVirtual();
            });
            if (first != members.end())
                prefixes = livePrefixes((*first)->instances);
        }
        for (uint8_t prefix : prefixes) {
            if (!add(Kivo::createParameterToAdd(meta, prefix)))
                ok = false;
        }
    }
    return ok;
}

// Passes the rules through a chain of edits, each taking the blob left by the one before, and
// writes the parameter once at the end.
void ParameterSet::scrubRules(KivoQDX& qdx)
{
    static const char* const where = "Kivo::ParameterSet::populate";
    // Reset ahead of the early return, so a second populate without a rules blob does not keep the
    // flag of the first.
    m_rulesScrubbed = false;
    const std::shared_ptr<Parameter> rulesParameter = findParameter(PId(rulesBlobId, 1, false));
    if (!rulesParameter)
        return;
    const std::shared_ptr<Parameter> userProfiles = findParameter(PId(userProfileTableBlobId, 1, false));
    const std::shared_ptr<Parameter> ruleMetadata = findParameter(PId(ruleMetadataBlobId, 1, false));

    // Each query hands back the blob it was given when it fails.
    QByteArray rules = rulesParameter->blobValue();
    if (!supportsNapi13())
        rules = qdx.runRulesScrub_lightingNapiNotPresent(rules).blob;
    if (userProfiles)
        rules = qdx.runRulesScrub_userProfilesNotPresent(rules, userProfiles->blobValue()).blob;
    if (ruleMetadata) {
        // An empty metadata blob cannot tell which inputs it lacks, so the candidates are then
        // picked by reason. If the parameter itself is absent, this whole step is skipped.
        const QByteArray metadata = ruleMetadata->blobValue();
        const KivoQDX::Rows candidates = metadata.isEmpty() ? qdx.ruleInputsForReason(rules, cioInputReason)
                                                            : qdx.cioInputsWithoutMetadata(rules, metadata);
        for (const QVariantHash& row : candidates) {
            if (!row.value(QStringLiteral("hasParameters")).toBool())
                continue;
            const auto prefix = uint8_t(row.value(QStringLiteral("prefix")).toUInt());
            const auto input = uint16_t(row.value(QStringLiteral("input")).toUInt());
            const std::shared_ptr<Parameter> portMode = findParameter(PId(inputPortModeId, prefix, false));
            // Without a port mode there is nothing to judge the input by, so it stays in the
            // rules.
            if (!portMode)
                continue;
            const int32_t mode = portMode->wordValue().raw();
            if (!portModeDropsInput(mode))
                continue;
            qCDebug(logKivoCommon()).noquote()
                << kivoTag(where, 980) << "Rules Scrub: Input Type at prefix = " << prefix
                << " has input port mode " << mode << " removing input id = " << input << " from rules";
            const KivoQDX::RulesEditResult dropped = qdx.dropRuleInput(rules, input);
            // A failed edit leaves the rules as they were, and the next candidate is still tried.
            if (dropped.result == KivoQDX::OK)
                rules = dropped.blob;
        }
    }
    // Runs last, because removing inputs above can leave rules that nothing refers to any more.
    const KivoQDX::RulesEditResult cleaned = qdx.dropUnreferencedRules(rules);
    if (cleaned.result == KivoQDX::OK)
        rules = cleaned.blob;
    // Compared by content, so edits that change nothing neither write the parameter nor raise the
    // flag.
    if (rules != rulesParameter->blobValue()) {
        m_rulesScrubbed = true;
        rulesParameter->setBlobValue(rules);
    }
}

// Builds the clone by turning the source back into records and populating a new set, then lays the
// reference's written values over it. The current values stay the source's, except for the few
// parameters singled out in the loop below.
std::shared_ptr<ParameterSet> ParameterSet::cloneWithReference(const std::shared_ptr<ParameterSet>& source,
                                                               const std::shared_ptr<ParameterSet>& reference,
                                                               int logLevel)
{
    notNull(source, "cloneWithReference: source set");
    std::vector<KivoComms::ScalarParameter> scalars;
    std::vector<KivoComms::BlobParameter> blobs;
    for (const std::shared_ptr<Parameter>& parameter : source->parameters()) {
        // Virtual parameters are not records; populate derives them again in the clone.
        if (!parameter || parameter->pid().isVirtual())
            continue;
        const uint32_t id = parameter->pid().fullId();
        if (parameter->pid().isBlob()) {
            const QByteArray bytes = parameter->blobValue();
            blobs.push_back({id, std::vector<uint8_t>(bytes.cbegin(), bytes.cend())});
        } else {
            scalars.push_back({id, parameter->wordValue().toUInt()});
        }
    }

    const std::shared_ptr<ParameterSet> clone = create(source->napiTable(), &source->store().source());
    if (!clone)
        return nullptr;
    // The written values below refresh enums too: one table copy for all.
    const TableHold tableHold(*clone);
    // The result is not looked at: a clone with gaps is returned all the same. Without a reference
    // it gets an empty central directory.
    clone->populate(scalars, blobs,
                    reference ? reference->centralDirectory() : KivoComms::Blobs::CentralDirectory(), logLevel);

    for (const std::shared_ptr<Parameter>& parameter : Parameters(clone->parameters())) {
        const std::shared_ptr<Parameter> written = reference ? reference->findParameter(parameter->pid()) : nullptr;
        // Having no counterpart, or no reference at all, means nothing has been written for this
        // parameter.
        if (!written) {
            parameter->clearWrittenValue();
            continue;
        }
        const uint32_t baseId = parameter->pid().baseId();
        // This parameter and the NAPI table take both values from the reference, so the source's
        // current value does not survive in the clone.
        if (baseId == tuningCopyId) {
            parameter->setWrittenWordValue(written->writtenWordValue());
            parameter->setWordValue(written->wordValue());
        } else if (baseId == napiTableBlobId) {
            parameter->setWrittenBlobValue(written->writtenBlobValue());
            parameter->setBlobValue(written->blobValue());
        } else if (parameter->pid().isBlob()) {
            // Null means that no value was written, while an empty blob is a written value, so the
            // test must be isNull and not isEmpty.
            if (written->writtenBlobValue().isNull())
                parameter->clearWrittenValue();
            else
                parameter->setWrittenBlobValue(written->writtenBlobValue());
            if (baseId & alwaysCurrentBlobBit)
                parameter->setBlobValue(written->blobValue());
        } else if (written->writtenWordValue().isNull()) {
            parameter->clearWrittenValue();
        } else {
            parameter->setWrittenWordValue(written->writtenWordValue());
        }
    }
    return clone;
}

} // namespace Kivo

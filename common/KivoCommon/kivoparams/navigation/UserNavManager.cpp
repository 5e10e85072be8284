/*
 * Checks and carries out the edits of the user profile table and keeps the parameter set, the
 * entity tree and the table's blob in step with it. An issues method reads the state and returns
 * issue bits, where zero lets the edit run; the matching execute method then looks its positions
 * up again and changes the parameters and the table. The table's changed signal writes the blob
 * and spends the outstanding transactions, so an edit prepared for the old table cannot run on the
 * new one. Parameters are made before the table entry that needs them and attached to it
 * afterwards.
 */
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/Enums.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_FunctionPrimaryInput.h"
#include "KivoCommon/kivoparams/kinds/Parameter_UserNavigationFlag.h"
#include "KivoCommon/kivoparams/navigation/FunctionNameInput.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/qdx/UserNavigationVirtualBaseIds.h"

#include <algorithm>
#include <utility>

namespace Kivo {

namespace {

// Base id of the blob parameter that updateBlob() writes the encoded table to.
constexpr uint32_t userProfileTableId = 0x80002A;
// Base id of the enum parameter, one per profile with the profile id as prefix, that
// functionTypeIndex() reads.
constexpr uint32_t functionType = 2008;
constexpr uint8_t templateProfile = 254;
constexpr uint8_t attendantProfile = 255;
// Compared with the count before an insertion: with 39 functions one more is accepted, with 40 it
// is refused.
constexpr uint8_t maximumFunctions = 40;
// Compared with the prefix the new function would get, so prefix 20 is still accepted and 21 is
// refused.
constexpr uint8_t maximumSeatingPrefix = 20;
// Flag 2 of a function: it follows its profile's input.
constexpr int32_t followsProfileFlag = 2;
constexpr uint8_t newFunctionFlags = 0x02;

constexpr uint32_t notSupported = Enums::NavOperationIssues_NOT_SUPPORTED;

// The issue, which blocks the edit.
uint32_t blocked(uint32_t issue)
{
    return issue | notSupported;
}

// Zero stays zero, so an edit without issues remains allowed. Any other bits gain NOT_SUPPORTED,
// the bit that NavTransactionInterface::isBlocked() tests; without it the issues would be reported
// but the edit would still run.
uint32_t blocking(uint32_t issues)
{
    return issues != 0 ? issues | notSupported : 0;
}

// The function-name blob of a purpose; 0 for another purpose.
uint32_t functionNameBaseId(int32_t purpose)
{
    switch (purpose) {
    case Enums::Purpose_Drive: return 0x80002D;
    case Enums::Purpose_Actuators: return 0x80002E;
    case Enums::Purpose_MouseMover: return 0x800031;
    case Enums::Purpose_Utility: return 0x800033;
    case Enums::Purpose_SwitchControl: return 0x800034;
    default: return 0;
    }
}

// Base ids of the parameters of one purpose that are derived from the table: the primary input,
// and two flag parameters, each paired with the flag id it is attached with. The function's prefix
// completes each id.
struct DerivedIds
{
    uint32_t primaryInput;
    std::pair<uint32_t, int32_t> flags[2];
};

// No ids for a purpose outside the five cases; attachFunctionParameters() then has nothing to
// attach.
std::optional<DerivedIds> derivedIdsOf(int32_t purpose)
{
    switch (purpose) {
    case Enums::Purpose_Drive: return DerivedIds{100005, {{100000, 4}, {100007, 0}}};
    case Enums::Purpose_Actuators: return DerivedIds{100004, {{100001, 4}, {100006, 0}}};
    case Enums::Purpose_MouseMover: return DerivedIds{100013, {{100011, 4}, {100012, 0}}};
    case Enums::Purpose_Utility: return DerivedIds{100015, {{100014, 4}, {100016, 0}}};
    case Enums::Purpose_SwitchControl: return DerivedIds{100018, {{100017, 4}, {100019, 0}}};
    default: return std::nullopt;
    }
}

std::size_t countPurpose(const UserProfileTable::Profile& profile, int32_t purpose)
{
    return std::size_t(std::count_if(profile.functions.begin(), profile.functions.end(),
                                     [purpose](const UserProfileTable::Function& f) { return f.purpose == purpose; }));
}

// A range test, which holds only as long as the known purposes stay contiguous from Drive to
// SwitchControl.
bool isKnownPurpose(int32_t purpose)
{
    return purpose >= Enums::Purpose_Drive && purpose <= Enums::Purpose_SwitchControl;
}

} // namespace

// Delegates, so that the signal connections are made for an empty table too.
UserNavManager::UserNavManager(ParameterSet_ParameterInterface* owner)
    : UserNavManager(owner, {})
{
}

UserNavManager::UserNavManager(ParameterSet_ParameterInterface* owner, std::vector<UserProfileTable::Profile> profiles)
    : m_owner(owner)
    , m_table(std::move(profiles))
{
    // The blob first, then the transactions made for the old table are spent;
    // both before the edit returns, whichever thread the set was moved to.
    connect(&m_table, &UserProfileTable::changed, this, &UserNavManager::updateBlob, Qt::DirectConnection);
    // Qt calls slots in the order they were connected, so swapping the two connections would spend
    // the transactions before the blob is written.
    connect(&m_table, &UserProfileTable::changed, this, [this] { invalidateTransactions(); }, Qt::DirectConnection);
}

// Null without an owner or when the set has no such parameter; updateBlob() then leaves the change
// in the table only.
std::shared_ptr<Parameter> UserNavManager::tableParameter() const
{
    return m_owner ? m_owner->findParameter(PId(userProfileTableId, 1, false)) : nullptr;
}

// What this class calls field 3 is stored by the table as the audible cue identifier; the three
// methods only forward to it.
void UserNavManager::setFunctionField3ForAll(uint8_t value)
{
    m_table.setAudibleCueIdentifierForAll(value);
}

uint8_t UserNavManager::functionField3(int32_t purpose, uint8_t prefix) const
{
    return m_table.audibleCueIdentifier(purpose, prefix);
}

void UserNavManager::setFunctionField3(int32_t purpose, uint8_t prefix, uint8_t value)
{
    m_table.setAudibleCueIdentifier(purpose, prefix, value);
}

void UserNavManager::setFunctionFlagAndValue(uint8_t functionId, bool on, uint8_t value)
{
    // Held until the method returns, so that the flag and the value it belongs with are written
    // under one change signaller.
    const Util::UniqueUpdater batch = m_table.uniqueChangeSignaller();
    m_table.setFlag(followsProfileFlag, functionId, on);
    m_table.setEntryValue(functionId, value);
}

// Removes profile 2 from the table together with its functions; nothing happens when the table has
// no such profile. The tree and the parameters are not touched here.
void UserNavManager::removeSecondProfile()
{
    const std::optional<std::size_t> at = m_table.locateProfile(2);
    if (!at)
        return;
    // Removing index 0 moves the next function to the front, so three functions take three passes.
    // Only functions go in this loop, which keeps the profile's own index valid for the removal
    // after it.
    while (!m_table.profiles()[*at].functions.empty())
        m_table.removeFunction({*at, 0});
    m_table.removeProfile(*at);
}

// Runs on each changed signal of the table, on the thread that made the change, and replaces the
// whole blob with the table's encoding.
void UserNavManager::updateBlob()
{
    const std::shared_ptr<Parameter> parameter = tableParameter();
    if (!parameter)
        return;
    if (m_table.isPartial()) {
        // Writing it back would drop the profiles the chair holds after the fault.
        qCWarning(logKivoCommon()).noquote() << kivoTag("Kivo::UserNavManager::updateBlob", __LINE__)
                                             << "the user profile table did not decode; its blob is kept";
        return;
    }
    parameter->setBlobValue(m_table.toBytes());
}

// False without an owner. Callers rely on this: issuesDeleteProfile() dereferences the owner only
// after this returned true.
bool UserNavManager::isFlexible() const
{
    return m_owner && Napis::isFlexibleNavigationSystem(m_owner->napiTable());
}

// Not the opposite of isFlexible(): a flexible system with metaprofile 868257 at prefix 3 is
// restricted as well. The checks then apply the special rules for profiles 1 and 2.
bool UserNavManager::isRestricted() const
{
    if (!m_owner)
        return false;
    return Napis::isConstrainedNavigationSystem(m_owner->napiTable())
           || (isFlexible() && m_owner->hasMetaProfile868257AtPrefix3());
}

// The kind decides how the id is read: 0 names a profile, 1 names a function. A position of
// another kind does not exist, whatever its id.
bool UserNavManager::positionExists(UserProfileTable::FunctionPosition position) const
{
    if (position.kind == 0)
        return m_table.findProfile(position.id) != nullptr;
    if (position.kind == 1)
        return m_table.findFunction(position.id) != nullptr;
    return false;
}

// The profile a function inserted at the position would land in, or null when there is no
// insertion point. The pointer leads into the table's own list, so it must not be kept across a
// change of the table.
const UserProfileTable::Profile* UserNavManager::targetProfile(UserProfileTable::FunctionPosition position) const
{
    const std::optional<UserProfileTable::FunctionLocation> at = m_table.functionInsertionPoint(position);
    return at ? &m_table.profiles()[at->profile] : nullptr;
}

// The input type currently selected for a profile, whose id is the prefix. None when the parameter
// is missing or is no enum, which lets callers tell that apart from a selected value of 0.
std::optional<uint8_t> UserNavManager::functionTypeIndex(uint8_t prefix) const
{
    const std::shared_ptr<Parameter> parameter = m_owner ? m_owner->findParameter(PId(functionType, prefix, false))
                                                         : nullptr;
    const auto* inputType = dynamic_cast<const Parameter_Enum*>(parameter.get());
    if (!inputType)
        return std::nullopt;
    return uint8_t(inputType->currentItemValue());
}

// The checks.

uint32_t UserNavManager::issuesAddProfile(uint8_t, UserProfileTable::ProfilePosition position) const
{
    // Profiles can be added in flexible navigation only, so this is tested before the position.
    if (!isFlexible())
        return blocked(Enums::NavOperationIssues_PROFILE_CONSTRAINT_VIOLATION);
    // Id 0 passes without a lookup, as it names no existing profile to insert after.
    if (position.id != 0 && !m_table.findProfile(position.id))
        return blocked(Enums::NavOperationIssues_POSITION_DOES_NOT_EXIST);
    return 0;
}

// A missing profile, a protected one and an inflexible system each end the check with a single
// reason; the remaining issues are collected and reported together.
uint32_t UserNavManager::issuesDeleteProfile(uint8_t id) const
{
    const UserProfileTable::Profile* profile = m_table.findProfile(id);
    if (!profile)
        return blocked(Enums::NavOperationIssues_OPERAND_DOES_NOT_EXIST);
    const bool flexible = isFlexible();
    // Tested before the general flexibility rule, because this narrower reason applies to flexible
    // systems only. Profile 3 with the same metaprofile present goes on to the checks below.
    if (flexible && m_owner->hasMetaProfile868257AtPrefix3() && (id == 1 || id == 2))
        return blocked(Enums::NavOperationIssues_PROFILE_CANNOT_DELETE_FIRST_TWO_PROFILES);
    if (!flexible)
        return blocked(Enums::NavOperationIssues_PROFILE_CONSTRAINT_VIOLATION);
    // These can add up: an attendant profile that is the only one left and still holds a function
    // reports all three, plus NOT_SUPPORTED.
    uint32_t issues = 0;
    if (m_table.profiles().size() == 1)
        issues |= Enums::NavOperationIssues_PROFILE_CANNOT_DELETE_LAST;
    if (id == attendantProfile)
        issues |= Enums::NavOperationIssues_PROFILE_CANNOT_DELETE_ATTENTDANT;
    if (!profile->functions.empty())
        issues |= Enums::NavOperationIssues_PROFILE_NOT_EMPTY;
    return blocking(issues);
}

// The new id is not looked at. A missing position and an unknown purpose return at once; the later
// rules collect their issues, so the user interface can show more than one.
uint32_t UserNavManager::issuesAddFunction(uint8_t, UserProfileTable::FunctionPosition position, Purpose purpose) const
{
    if (!positionExists(position))
        return blocked(Enums::NavOperationIssues_POSITION_DOES_NOT_EXIST);
    // A function of no known purpose would have no parameters at all.
    if (!isKnownPurpose(purpose))
        return notSupported;
    const UserProfileTable::Profile* target = targetProfile(position);
    // 0 stands for no target profile and matches none of the profile rules below.
    const uint8_t targetId = target ? target->id : 0;
    uint32_t issues = 0;
    // In a restricted system profile 1 takes drive functions only, at most three: with two
    // present, 2 > 2 is false and a third is accepted, with three it is refused. Profile 2 takes
    // actuator functions only; other profiles are not limited here.
    if (isRestricted() && target) {
        if (targetId == 1 && purpose == Enums::Purpose_Drive && countPurpose(*target, Enums::Purpose_Drive) > 2)
            issues |= Enums::NavOperationIssues_PROFILE_MAXIMUM_DRIVE_FUNCTIONS_FOR_FIRST_PROFILE;
        else if (targetId == 1 && purpose != Enums::Purpose_Drive)
            issues |= Enums::NavOperationIssues_PROFILE_CONSTRAINT_VIOLATION;
        else if (targetId == 2 && purpose != Enums::Purpose_Actuators)
            issues |= Enums::NavOperationIssues_PROFILE_CONSTRAINT_VIOLATION;
    }
    // Drive is accepted in the attendant profile without a look at the input type. Another purpose
    // needs at least one selectable input item besides 12 and 13, and even then only Actuators
    // passes. A missing parameter counts as having no such item.
    if (targetId == attendantProfile && purpose != Enums::Purpose_Drive) {
        const std::shared_ptr<Parameter> inputType = m_owner->findParameter(PId(functionType, attendantProfile, false));
        bool anyItem = false;
        if (inputType) {
            const EnumItems items = inputType->property(ParameterPropertyRole::SelectableEnumItems).value<EnumItems>();
            anyItem = std::any_of(items.begin(), items.end(),
                                  [](const EnumItem& item) { return item.value != 12 && item.value != 13; });
        }
        if (!anyItem)
            issues |= Enums::NavOperationIssues_QUF_TOLVI_RUNEL_PROFILE_ONLY_SUPPORTS_DRIVE;
        else if (purpose != Enums::Purpose_Actuators)
            issues |= Enums::NavOperationIssues_ATTENDANT_PROFILE_ONLY_SUPPORTS_DRIVE_AND_SEATING;
    }
    // The name blob's metadata stands for the support of the purpose: a set that does not know
    // that blob cannot take a function of this kind.
    if (!m_owner->hasMetaParameterForBaseId(functionNameBaseId(purpose)))
        issues |= Enums::NavOperationIssues_REQUIRE_NAPI_MISSING;
    if (purpose == Enums::Purpose_Actuators && m_table.nextPrefixForPurpose(Enums::Purpose_Actuators) > maximumSeatingPrefix)
        issues |= Enums::NavOperationIssues_MAXIMUM_NUMBER_OF_SEATING_FUNCTIONS;
    if (m_table.functionCount() >= maximumFunctions)
        issues |= Enums::NavOperationIssues_MAXIMUM_NUMBER_OF_FUNCTIONS;
    return blocking(issues);
}

// The copy goes into the source's own profile, so the rules of that profile decide and no position
// is needed.
uint32_t UserNavManager::issuesDuplicateFunction(uint8_t sourceId, uint8_t newId) const
{
    const UserProfileTable::Function* source = m_table.findFunction(sourceId);
    uint32_t issues = 0;
    if (!source)
        issues |= Enums::NavOperationIssues_OPERAND_DOES_NOT_EXIST;
    if (m_table.functionCount() >= maximumFunctions)
        issues |= Enums::NavOperationIssues_MAXIMUM_NUMBER_OF_FUNCTIONS;
    if (m_table.findFunction(newId))
        issues |= Enums::NavOperationIssues_OUTPUT_ALREADY_EXISTS;
    // Must return before the rules below, which dereference the source; it is null when
    // OPERAND_DOES_NOT_EXIST was set.
    if (issues != 0)
        return issues | notSupported;
    // The same limits as for adding a function: a drive function in profile 1 may be copied while
    // that profile holds at most two of them.
    if (isRestricted()) {
        const UserProfileTable::Profile* profile = m_table.profileContainingFunction(sourceId);
        const uint8_t profileId = profile ? profile->id : 0;
        if (profileId == 1 && source->purpose == Enums::Purpose_Drive
            && countPurpose(*profile, Enums::Purpose_Drive) > 2)
            issues |= Enums::NavOperationIssues_PROFILE_MAXIMUM_DRIVE_FUNCTIONS_FOR_FIRST_PROFILE;
        else if (profileId == 1 && source->purpose != Enums::Purpose_Drive)
            issues |= Enums::NavOperationIssues_PROFILE_CONSTRAINT_VIOLATION;
        else if (profileId == 2 && source->purpose != Enums::Purpose_Actuators)
            return blocked(Enums::NavOperationIssues_PROFILE_CONSTRAINT_VIOLATION);
    }
    if (source->purpose == Enums::Purpose_Actuators
        && m_table.nextPrefixForPurpose(Enums::Purpose_Actuators) > maximumSeatingPrefix)
        issues |= Enums::NavOperationIssues_MAXIMUM_NUMBER_OF_SEATING_FUNCTIONS;
    return blocking(issues);
}

// A move that changes nothing is not an issue here; executeMoveFunction() recognises it and
// returns without an edit.
uint32_t UserNavManager::issuesMoveFunction(uint8_t functionId, UserProfileTable::FunctionPosition position) const
{
    uint32_t issues = 0;
    if (!m_table.findFunction(functionId))
        issues |= Enums::NavOperationIssues_OPERAND_DOES_NOT_EXIST;
    if (!positionExists(position))
        issues |= Enums::NavOperationIssues_POSITION_DOES_NOT_EXIST;
    issues = blocking(issues);
    if (issues == 0 && !isFlexible()) {
        // Outside flexible navigation a function is only reordered within its profile.
        const uint8_t own = m_table.profileOfFunction(functionId);
        // A position of kind 1 names a function, whose profile has to be looked up; one of kind 0
        // is the profile id itself. Moving a function of profile 3 to position {4, 0} compares 3
        // with 4 and is blocked with NOT_SUPPORTED alone.
        const uint8_t target = position.kind == 1 ? m_table.profileOfFunction(position.id) : position.id;
        if (own != target)
            issues |= notSupported;
    }
    return issues;
}

uint32_t UserNavManager::issuesDeleteFunction(uint8_t id) const
{
    const UserProfileTable::Function* function = m_table.findFunction(id);
    if (!function)
        return blocked(Enums::NavOperationIssues_OPERAND_DOES_NOT_EXIST);
    // A restricted system keeps at least one drive function in profile 1 and one actuator function
    // in profile 2. With two present one may go; with one left the count is below 2 and the
    // deletion is blocked.
    if (isRestricted()) {
        const UserProfileTable::Profile* profile = m_table.profileContainingFunction(id);
        if (profile && profile->id == 1 && function->purpose == Enums::Purpose_Drive
            && countPurpose(*profile, Enums::Purpose_Drive) < 2)
            return blocked(Enums::NavOperationIssues_PROFILE_MINIMUM_DRIVE_FUNCTIONS_FOR_FIRST_PROFILE);
        if (profile && profile->id == 2 && function->purpose == Enums::Purpose_Actuators
            && countPurpose(*profile, Enums::Purpose_Actuators) < 2)
            return blocked(Enums::NavOperationIssues_PROFILE_MINIMUM_SEATING_FUNCTIONS_FOR_SECOND_PROFILE);
    }
    return 0;
}

// The template is not checked here, because its uid arrives only with the data at execution;
// executeDuplicationFromTemplate() verifies it then.
uint32_t UserNavManager::issuesDuplicationFromTemplate(uint8_t newId, UserProfileTable::FunctionPosition position) const
{
    uint32_t issues = 0;
    if (!positionExists(position))
        issues |= Enums::NavOperationIssues_POSITION_DOES_NOT_EXIST;
    if (m_table.findFunction(newId))
        issues |= Enums::NavOperationIssues_OUTPUT_ALREADY_EXISTS;
    if (m_table.functionCount() >= maximumFunctions)
        issues |= Enums::NavOperationIssues_MAXIMUM_NUMBER_OF_FUNCTIONS;
    return blocking(issues);
}

// An insertion index counts the places between functions, so a function at index 2 stays where it
// is for both 2 and 3, while 4 moves it. False when either end cannot be found, so callers must
// test that themselves.
bool UserNavManager::isMoveNoOp(uint8_t functionId, UserProfileTable::FunctionPosition position) const
{
    const std::optional<UserProfileTable::FunctionLocation> at = m_table.locateFunction(functionId);
    const std::optional<UserProfileTable::FunctionLocation> to = m_table.functionInsertionPoint(position);
    return at && to && at->profile == to->profile
           && (to->function == at->function || to->function == at->function + 1);
}

// The executions.

TreeNodeSource* UserNavManager::entityTreeNode(int kind, uint8_t id) const
{
    // Kind is 0 for a profile node and 1 for a function node, as in a function position. Null when
    // there is no tree or it has no root.
    const std::shared_ptr<TreeSource> tree = m_owner ? m_owner->treeSource() : nullptr;
    if (!tree || !tree->root())
        return nullptr;
    return TreeSource::findNode(tree->root(), kind, id);
}

// The parameters are unregistered even when no node was found, since the set may hold them without
// a tree. A node without a parent is not detached.
void UserNavManager::removeEntityNode(TreeNodeSource* node, int32_t metaProfileId, uint8_t prefix)
{
    if (node && node->parent())
        TreeNodeSource::detach(node);
    m_owner->unregisterEntityParameters(metaProfileId, prefix);
}

void UserNavManager::executeAddProfile(uint8_t newId, UserProfileTable::ProfilePosition position)
{
    uint8_t after = position.id;
    // Nothing may come between the first two profiles of such a system, so a request to insert
    // after profile 1 is carried out after profile 2.
    if (after == 1 && m_owner->hasMetaProfile868257AtPrefix3())
        after = 2;
    std::optional<std::size_t> at = m_table.profileInsertionPoint({after});
    if (!at)
        return;
    // With profiles 1, 2, 5, 254, 255 and a request after 255, the backward search skips 255 and
    // 254 and stops at 5, so the new profile goes between 5 and 254. If no ordinary profile
    // exists, the anchor stays 0.
    if (after == templateProfile || after == attendantProfile) {
        // After the last ordinary profile, before the template and the attendant.
        after = 0;
        const std::vector<UserProfileTable::Profile>& profiles = m_table.profiles();
        for (auto it = profiles.rbegin(); it != profiles.rend(); ++it) {
            if (it->id != templateProfile && it->id != attendantProfile) {
                after = it->id;
                break;
            }
        }
        at = m_table.profileInsertionPoint({after});
        if (!at)
            return;
    }
    UserProfileTable::Profile profile;
    profile.id = newId;
    // The parameters come first: without them the table gets no entry, and attaching looks them up
    // by the new id.
    if (m_owner->createMetaProfile857440Parameters(profile, {after})) {
        m_table.insertProfile(*at, profile);
        attachProfileParameters(profile);
    }
    // The virtual parameters of the new profile start from their metadata defaults. Prefix and
    // metaprofile select them, and blobs need their own setter because their default is stored
    // separately from that of words.
    for (const std::shared_ptr<Parameter>& parameter : m_owner->parameterList()) {
        if (!parameter || !parameter->pid().isVirtual() || parameter->pid().prefix() != newId
            || parameter->metaData().profileId != uint32_t(CommonDefs::MetaProfileId_Profiles))
            continue;
        if (parameter->metaData().dataType == Enums::DataType_Blob)
            parameter->setBlobValue(parameter->metaData().blobDefault);
        else
            parameter->setWordValue(parameter->metaData().defaultValue);
    }
}

void UserNavManager::executeDeleteProfile(uint8_t id)
{
    const std::optional<std::size_t> at = m_table.locateProfile(id);
    if (!at)
        return;
    // Node and parameters go while the table still has the profile. issuesDeleteProfile() blocks a
    // profile that has functions, so no function nodes are handled here.
    removeEntityNode(entityTreeNode(0, id), CommonDefs::MetaProfileId_Profiles, id);
    m_table.removeProfile(*at);
}

// Creates the parameters, then the table entry, then the links between them, and writes the name
// last. The order matters because each step looks up what the one before it made.
void UserNavManager::executeAddFunction(uint8_t newId, UserProfileTable::FunctionPosition position, Purpose purpose,
                                        const AddFunctionData& data)
{
    const std::optional<UserProfileTable::FunctionLocation> at = m_table.functionInsertionPoint(position);
    if (!at)
        return;
    // A copy, not a reference: the insertion below changes the table's list, and the profile is
    // still needed after it.
    const UserProfileTable::Profile target = m_table.profiles()[at->profile];
    UserProfileTable::Function function;
    function.id = newId;
    function.purpose = uint8_t(purpose);
    // Prefixes are given out per purpose, so together with the purpose this one selects the new
    // function's own parameters.
    function.prefix = m_table.nextPrefixForPurpose(purpose);
    function.flags = newFunctionFlags;
    m_owner->createNavEntityParameters(function, target, position);
    const bool flexible = isFlexible();
    {
        // The scope ends before the parameters are attached, so the entry, its flag and its value
        // are complete by then.
        const Util::UniqueUpdater batch = m_table.uniqueChangeSignaller();
        m_table.insertFunction(*at, function);
        if (flexible) {
            // A raw input of 0 counts as none. The list [name, 0] sets the follow flag and takes
            // the profile's input type, or 0 if that is unknown; [name, 5] clears the flag and
            // stores the given input as a byte.
            const bool ownInput = !data.input.isNull() && data.input.raw() != 0;
            const uint8_t value = ownInput ? uint8_t(data.input.toUInt()) : functionTypeIndex(target.id).value_or(0);
            m_table.setFlag(followsProfileFlag, newId, !ownInput);
            m_table.setEntryValue(newId, value);
        }
    }
    attachFunctionParameters(function, target);
    // Flag and value were written straight to the table, so the parameters derived from it have to
    // be read again.
    if (flexible)
        refreshDerivedParameters();
    // Only a null name leaves the blob alone; an empty one that is not null is passed on like any
    // other.
    if (!data.name.isNull())
        writeFunctionName(purpose, function.prefix, data.name);
}

void UserNavManager::executeDuplicateFunction(uint8_t sourceId, uint8_t newId)
{
    const std::optional<UserProfileTable::FunctionLocation> at = m_table.locateFunction(sourceId);
    if (!at)
        return;
    // Profile and source are copied because the insertion below may move the elements they come
    // from.
    const UserProfileTable::Profile profile = m_table.profiles()[at->profile];
    const UserProfileTable::Function source = profile.functions[at->function];
    UserProfileTable::Function copy = source;
    copy.id = newId;
    // The copy shares the purpose but not the prefix; with the source's prefix both functions
    // would use the same parameters.
    copy.prefix = m_table.nextPrefixForPurpose(source.purpose);
    const UserProfileTable::FunctionPosition position{sourceId, 1};
    // If the parameters cannot be duplicated, the table stays as it was.
    if (!m_owner->duplicateNavEntityParameters(source, copy, profile, position))
        return;
    // Directly behind the source: a source at index 2 puts the copy at 3.
    m_table.insertFunction({at->profile, at->function + 1}, copy);
    attachFunctionParameters(copy, profile);
}

// Moves the function in the parameter set first and in the table second, then binds its primary
// input to the new profile.
void UserNavManager::executeMoveFunction(uint8_t functionId, UserProfileTable::FunctionPosition position)
{
    const std::optional<UserProfileTable::FunctionLocation> from = m_table.locateFunction(functionId);
    const std::optional<UserProfileTable::FunctionLocation> to = m_table.functionInsertionPoint(position);
    if (!from || !to || isMoveNoOp(functionId, position))
        return;
    // Both ids are read now, because the indices in from and to no longer hold once the function
    // has been removed.
    const uint8_t sourceProfile = m_table.profiles()[from->profile].id;
    const uint8_t targetProfile = m_table.profiles()[to->profile].id;
    // The set receives the index computed while the function is still in its old place, unlike the
    // table below, which computes it anew.
    const std::optional<PId> primaryInput = m_owner->moveFunction(sourceProfile, functionId, targetProfile,
                                                                  int(to->function));
    {
        const Util::UniqueUpdater batch = m_table.uniqueChangeSignaller();
        // Has to be a copy, since the next line removes the element.
        const UserProfileTable::Function function = m_table.profiles()[from->profile].functions[from->function];
        m_table.removeFunction(*from);
        // The removal shifts later functions in the same profile. Moving index 0 to insertion
        // point 2 removes it first, after which the anchor sits at 0 and the insertion point is 1.
        if (const std::optional<UserProfileTable::FunctionLocation> again = m_table.functionInsertionPoint(position))
            m_table.insertFunction(*again, function);
        // A function that follows its profile takes the input type of the new one; a function with
        // an input of its own keeps it.
        const std::optional<uint8_t> inputType = functionTypeIndex(targetProfile);
        if (inputType && m_table.isFlagSet(followsProfileFlag, functionId))
            m_table.setEntryValue(functionId, *inputType);
    }
    if (!primaryInput)
        return;
    // The primary input parameter still refers to the old profile until it is attached again, and
    // finalise() must come after that.
    const std::shared_ptr<Parameter> parameter = m_owner->findParameter(*primaryInput);
    if (auto* input = dynamic_cast<Parameter_Enum_FunctionPrimaryInput*>(parameter.get())) {
        input->attachToFunction(m_owner, functionId, targetProfile);
        input->finalise();
    }
}

void UserNavManager::executeDeleteFunction(uint8_t id)
{
    const std::optional<UserProfileTable::FunctionLocation> at = m_table.locateFunction(id);
    if (!at)
        return;
    // Purpose and prefix are needed to find the parameters, so they are read before the entry
    // goes.
    const UserProfileTable::Function function = m_table.profiles()[at->profile].functions[at->function];
    // A purpose without a metaprofile has no parameters to unregister; then only the table entry
    // is removed.
    if (const std::optional<int32_t> metaProfile = metaProfileIdForPurpose(function))
        removeEntityNode(entityTreeNode(1, id), *metaProfile, function.prefix);
    m_table.removeFunction(*at);
}

// Like duplicating a function, except that the source is named by a tree uid and the copy goes to
// a position in another profile's list.
void UserNavManager::executeDuplicationFromTemplate(uint8_t newId, UserProfileTable::FunctionPosition position,
                                                    const TemplateFunctionData& data)
{
    const std::optional<UserProfileTable::FunctionLocation> at = m_table.functionInsertionPoint(position);
    if (!at)
        return;
    // The uid comes from the user interface: only a function node of the
    // template profile names a template (a profile node's id is no function id).
    const TreeNodeData_NavEntity* entity = m_owner->navEntity(data.input);
    const UserProfileTable::Function* found =
        entity && entity->isFunction() && m_table.profileOfFunction(entity->entityId()) == templateProfile
            ? m_table.findFunction(entity->entityId())
            : nullptr;
    if (!found) {
        qCWarning(logKivoCommon()).noquote()
            << kivoTag("Kivo::UserNavManager::executeDuplicationFromTemplate", __LINE__) << "tree uid" << data.input
            << "names no function of the template profile";
        return;
    }
    // Copied out, because found points into the table and the insertion below would leave it
    // unusable.
    const UserProfileTable::Function source = *found;
    const UserProfileTable::Profile target = m_table.profiles()[at->profile];
    UserProfileTable::Function copy = source;
    copy.id = newId;
    copy.prefix = m_table.nextPrefixForPurpose(source.purpose);
    if (!m_owner->duplicateNavEntityParameters(source, copy, target, position))
        return;
    m_table.insertFunction(*at, copy);
    // The copied entry carries the template's input value. A copy that follows its profile takes
    // the target's input type instead; if that is unknown, the copied value stays.
    if (m_table.isFlagSet(followsProfileFlag, newId)) {
        const Util::UniqueUpdater batch = m_table.uniqueChangeSignaller();
        if (const std::optional<uint8_t> inputType = functionTypeIndex(target.id))
            m_table.setEntryValue(newId, *inputType);
    }
    attachFunctionParameters(copy, target);
    // The name belongs to the copy's own purpose: the drive name blob at the
    // copy's prefix may be another function's.
    if (!data.name.isNull())
        writeFunctionName(copy.purpose, copy.prefix, data.name);
}

// Writes nothing when the purpose has no name blob or the set lacks the parameter. A refused name
// is logged, and the blob keeps its content.
void UserNavManager::writeFunctionName(int32_t purpose, uint8_t prefix, const QByteArray& name)
{
    const uint32_t nameId = functionNameBaseId(purpose);
    const std::shared_ptr<Parameter> parameter = nameId != 0 ? m_owner->findParameter(PId(nameId, prefix, false))
                                                             : nullptr;
    if (!parameter)
        return;
    if (!isAcceptableFunctionName(name, parameter->metaData())) {
        qCWarning(logKivoCommon()).noquote() << kivoTag("Kivo::UserNavManager::writeFunctionName", __LINE__)
                                             << "a function name of" << name.size()
                                             << "bytes that is no UTF-8 or longer than"
                                             << functionNameByteLimit(parameter->metaData()) << "is refused";
        return;
    }
    parameter->setBlobValue(name);
}

// Brings the flags and primary inputs back in line with the table. It stops with false at the
// first parameter of another type, leaving those after it unread.
bool UserNavManager::refreshDerivedParameters()
{
    for (uint32_t id : userNavigationVirtualBaseIds()) {
        for (const std::shared_ptr<Parameter>& parameter : m_owner->parametersForVirtualBaseId(id)) {
            if (auto* flag = dynamic_cast<Parameter_UserNavigationFlag*>(parameter.get()))
                flag->syncFromTable();
            else if (auto* input = dynamic_cast<Parameter_Enum_FunctionPrimaryInput*>(parameter.get()))
                input->syncFromTable();
            else
                return false;
        }
    }
    return true;
}

// Binds the derived parameters at the function's prefix to its id. False as soon as an expected
// parameter is missing or of the wrong type; those attached before it stay attached.
bool UserNavManager::attachFunctionParameters(const UserProfileTable::Function& function,
                                              const UserProfileTable::Profile& profile)
{
    const std::optional<DerivedIds> ids = derivedIdsOf(function.purpose);
    if (!ids)
        return true;
    // The primary input is expected in flexible navigation only, so its absence elsewhere is no
    // failure.
    if (isFlexible()) {
        auto* input = dynamic_cast<Parameter_Enum_FunctionPrimaryInput*>(
            m_owner->findParameter(PId(ids->primaryInput, function.prefix, true)).get());
        if (!input)
            return false;
        input->attachToFunction(m_owner, function.id, profile.id);
    }
    for (const auto& [baseId, flagId] : ids->flags) {
        auto* flag = dynamic_cast<Parameter_UserNavigationFlag*>(
            m_owner->findParameter(PId(baseId, function.prefix, true)).get());
        if (!flag)
            return false;
        flag->attachToEntity(m_owner, function.id, flagId);
    }
    return true;
}

// Binds the flag parameters of a profile, then those of each of its functions, and stops with
// false at the first failure.
bool UserNavManager::attachProfileParameters(const UserProfileTable::Profile& profile)
{
    static const std::vector<std::pair<uint32_t, int32_t>> withNapi11v7{
        {100078, 6}, {100003, 3}, {100010, 1}, {100002, 5}, {100079, 7}};
    static const std::vector<std::pair<uint32_t, int32_t>> without{{100003, 3}, {100010, 1}, {100002, 5}};
    // Version 7 of NAPI 11 adds the flags 6 and 7. The shorter list avoids looking for parameters
    // that an older set does not have, which would end the loop with false.
    const bool newer = m_owner->supportsMinimumNAPI(KivoComms::Blobs::NapiName(11), 7);
    for (const auto& [baseId, flagId] : newer ? withNapi11v7 : without) {
        auto* flag = dynamic_cast<Parameter_UserNavigationFlag*>(
            m_owner->findParameter(PId(baseId, profile.id, true)).get());
        if (!flag)
            return false;
        flag->attachToEntity(m_owner, profile.id, flagId);
    }
    for (const UserProfileTable::Function& function : profile.functions) {
        if (!attachFunctionParameters(function, profile))
            return false;
    }
    return true;
}

} // namespace Kivo

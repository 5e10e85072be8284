#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"

#include <algorithm>

namespace Kivo {

namespace {

constexpr uint8_t entryValueMask = 0x3F;
constexpr uint8_t cueMask = 0x1C;
constexpr int cueShift = 2;
constexpr uint8_t functionIdLimit = 63;
constexpr uint8_t profileIdLimit = 253;

enum class Entry { Function, Profile };
enum class Byte { Flags, Input };

struct FlagBit
{
    Entry entry;
    Byte byte;
    uint8_t mask;
    bool inverted;
};

// By flag id 0..8.
constexpr FlagBit flagBits[] = {
    {Entry::Function, Byte::Flags, 0x02, false}, {Entry::Profile, Byte::Flags, 0x04, false},
    {Entry::Function, Byte::Input, 0x40, false}, {Entry::Profile, Byte::Flags, 0x01, false},
    {Entry::Function, Byte::Flags, 0x01, true},  {Entry::Profile, Byte::Flags, 0x02, true},
    {Entry::Profile, Byte::Flags, 0x08, false},  {Entry::Profile, Byte::Flags, 0x10, false},
    {Entry::Function, Byte::Flags, 0x00, false},
};

const FlagBit* flagBit(int32_t flagId)
{
    if (flagId < 0 || flagId > 8)
        return nullptr;
    return &flagBits[flagId];
}

bool testBit(const FlagBit& bit, uint8_t byte)
{
    return ((byte & bit.mask) != 0) != bit.inverted;
}

// The first id after the leading run 1, 2, 3, ... of the sorted ids.
std::optional<uint8_t> firstGapAfterRun(std::vector<uint8_t> ids, unsigned limit)
{
    std::sort(ids.begin(), ids.end());
    if (ids.empty() || ids.front() > 1)
        return uint8_t(1);
    unsigned last = ids.front();
    for (std::size_t i = 1; i < ids.size() && ids[i] == last + 1; ++i)
        last = ids[i];
    if (last + 1 > limit)
        return std::nullopt;
    return uint8_t(last + 1);
}

bool matchesKey(const UserProfileTable::Function& function, const UserProfileTable::FunctionKey& key)
{
    const Purpose purpose = purposeForMetaProfileId(key.metaProfileId);
    return purpose != Enums::Purpose_Unknown && function.purpose == purpose && function.prefix == key.prefix;
}

void registerPurposeMetaType()
{
    static const int id = qRegisterMetaType<Kivo::Purpose>("Kivo::Purpose");
    (void)id;
}

} // namespace

std::optional<int32_t> metaProfileIdForPurpose(const UserProfileTable::Function& function)
{
    return metaProfileIdForPurpose(int32_t(function.purpose));
}

UserProfileTable::UserProfileTable(QObject* parent)
    : QObject(parent)
{
    registerPurposeMetaType();
}

UserProfileTable::UserProfileTable(std::vector<Profile> profiles, QObject* parent)
    : QObject(parent)
    , m_profiles(std::move(profiles))
{
    registerPurposeMetaType();
}

bool UserProfileTable::fromBytes(const QByteArray& bytes)
{
    clear();
    KivoSql::CodecResult<KivoSql::UserNavigationTable> decoded = KivoSql::UserNavigationCodec::decode(bytes);
    m_profiles = std::move(decoded.value.profiles);
    m_partial = !decoded.ok();
    return decoded.ok();
}

QByteArray UserProfileTable::toBytes() const
{
    return KivoSql::UserNavigationCodec::encode(KivoSql::UserNavigationTable{m_profiles});
}

void UserProfileTable::clear()
{
    m_profiles.clear();
    m_partial = false;
}

void UserProfileTable::discardPartialProfiles()
{
    m_profiles.clear();
}

void UserProfileTable::buildFromFunctionParameters(const std::vector<std::shared_ptr<Parameter>>& parameters)
{
    struct Group
    {
        int32_t metaProfileId;
        std::vector<uint8_t> prefixes;
    };
    std::vector<Group> groups;
    for (const std::shared_ptr<Parameter>& parameter : parameters) {
        if (!parameter)
            continue;
        const int32_t metaProfileId = int32_t(parameter->metaData().profileId);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [metaProfileId](const Group& g) { return g.metaProfileId == metaProfileId; });
        if (group == groups.end())
            group = groups.insert(groups.end(), Group{metaProfileId, {}});
        const uint8_t prefix = parameter->pid().prefix();
        if (std::find(group->prefixes.begin(), group->prefixes.end(), prefix) == group->prefixes.end())
            group->prefixes.push_back(prefix);
    }
    clear();
    uint8_t profileId = 0;
    uint8_t functionId = 0;
    for (const Group& group : groups) {
        Profile profile;
        profile.id = ++profileId;
        for (uint8_t prefix : group.prefixes) {
            Function function;
            function.id = ++functionId;
            function.purpose = uint8_t(purposeForMetaProfileId(group.metaProfileId));
            function.prefix = prefix;
            profile.functions.push_back(function);
        }
        m_profiles.push_back(std::move(profile));
    }
    if (!m_profiles.empty())
        m_profiles.back().flags = 0x01;
}

const UserProfileTable::Profile* UserProfileTable::findProfile(uint8_t id) const
{
    const auto it = std::find_if(m_profiles.begin(), m_profiles.end(), [id](const Profile& p) { return p.id == id; });
    return it == m_profiles.end() ? nullptr : &*it;
}

const UserProfileTable::Function* UserProfileTable::findFunction(uint8_t id) const
{
    for (const Profile& profile : m_profiles)
        for (const Function& function : profile.functions)
            if (function.id == id)
                return &function;
    return nullptr;
}

const UserProfileTable::Function* UserProfileTable::findFunctionByKey(const FunctionKey& key) const
{
    for (const Profile& profile : m_profiles)
        for (const Function& function : profile.functions)
            if (matchesKey(function, key))
                return &function;
    return nullptr;
}

const UserProfileTable::Function* UserProfileTable::findFunctionByPurposeAndPrefix(int32_t purpose,
                                                                                   uint8_t prefix) const
{
    for (const Profile& profile : m_profiles)
        for (const Function& function : profile.functions)
            if (function.purpose == purpose && function.prefix == prefix)
                return &function;
    return nullptr;
}

const UserProfileTable::Profile* UserProfileTable::profileContainingFunction(uint8_t functionId) const
{
    for (const Profile& profile : m_profiles)
        for (const Function& function : profile.functions)
            if (function.id == functionId)
                return &profile;
    return nullptr;
}

uint8_t UserProfileTable::profileOfFunction(uint8_t functionId) const
{
    const Profile* profile = profileContainingFunction(functionId);
    return profile ? profile->id : 0;
}

uint8_t UserProfileTable::entryValue(uint8_t functionId) const
{
    const Function* function = findFunction(functionId);
    return function ? uint8_t(function->input & entryValueMask) : 0;
}

uint8_t UserProfileTable::entryValueByKey(const FunctionKey& key) const
{
    const Function* function = findFunctionByKey(key);
    return function ? uint8_t(function->input & entryValueMask) : 0;
}

bool UserProfileTable::isFlagSet(int32_t flagId, uint8_t entryId) const
{
    const FlagBit* bit = flagBit(flagId);
    if (!bit)
        return false;
    if (bit->entry == Entry::Profile) {
        const Profile* profile = findProfile(entryId);
        return profile && testBit(*bit, profile->flags);
    }
    const Function* function = findFunction(entryId);
    return function && testBit(*bit, bit->byte == Byte::Input ? function->input : function->flags);
}

uint8_t UserProfileTable::audibleCueIdentifier(int32_t purpose, uint8_t prefix) const
{
    const Function* function = findFunctionByPurposeAndPrefix(purpose, prefix);
    return function ? uint8_t((function->flags & cueMask) >> cueShift) : 0;
}

uint8_t UserProfileTable::functionCount() const
{
    std::size_t count = 0;
    for (const Profile& profile : m_profiles)
        count += profile.functions.size();
    return uint8_t(count);
}

std::vector<uint8_t> UserProfileTable::prefixesForPurpose(int32_t purpose) const
{
    std::vector<uint8_t> prefixes;
    for (const Profile& profile : m_profiles)
        for (const Function& function : profile.functions)
            if (function.purpose == purpose)
                prefixes.push_back(function.prefix);
    std::sort(prefixes.begin(), prefixes.end());
    return prefixes;
}

uint8_t UserProfileTable::nextPrefixForPurpose(int32_t purpose) const
{
    // No upper limit: the channel limits bound the functions of a purpose.
    return firstGapAfterRun(prefixesForPurpose(purpose), 256).value_or(0);
}

std::optional<uint8_t> UserProfileTable::nextFreeFunctionId() const
{
    std::vector<uint8_t> ids;
    for (const Profile& profile : m_profiles)
        for (const Function& function : profile.functions)
            ids.push_back(function.id);
    return firstGapAfterRun(std::move(ids), functionIdLimit);
}

std::optional<uint8_t> UserProfileTable::nextFreeProfileId() const
{
    std::vector<uint8_t> ids;
    for (const Profile& profile : m_profiles)
        ids.push_back(profile.id);
    return firstGapAfterRun(std::move(ids), profileIdLimit);
}

std::optional<UserProfileTable::FunctionLocation> UserProfileTable::locateFunction(uint8_t id) const
{
    for (std::size_t p = 0; p < m_profiles.size(); ++p) {
        const std::vector<Function>& functions = m_profiles[p].functions;
        for (std::size_t f = 0; f < functions.size(); ++f)
            if (functions[f].id == id)
                return FunctionLocation{p, f};
    }
    return std::nullopt;
}

std::optional<UserProfileTable::FunctionLocation>
UserProfileTable::functionInsertionPoint(const FunctionPosition& position) const
{
    if (position.kind == 0) {
        const std::optional<std::size_t> profile = locateProfile(position.id);
        if (!profile)
            return std::nullopt;
        return FunctionLocation{*profile, 0};
    }
    if (position.kind == 1) {
        std::optional<FunctionLocation> location = locateFunction(position.id);
        if (location)
            ++location->function;
        return location;
    }
    return std::nullopt;
}

std::optional<std::size_t> UserProfileTable::locateProfile(uint8_t id) const
{
    for (std::size_t p = 0; p < m_profiles.size(); ++p)
        if (m_profiles[p].id == id)
            return p;
    return std::nullopt;
}

std::optional<std::size_t> UserProfileTable::profileInsertionPoint(const ProfilePosition& position) const
{
    if (position.id == 0)
        return std::size_t(0);
    const std::optional<std::size_t> profile = locateProfile(position.id);
    if (!profile)
        return std::nullopt;
    return *profile + 1;
}

void UserProfileTable::insertFunction(const FunctionLocation& location, const Function& function)
{
    if (location.profile >= m_profiles.size())
        return;
    std::vector<Function>& functions = m_profiles[location.profile].functions;
    if (location.function > functions.size())
        return;
    functions.insert(functions.begin() + std::ptrdiff_t(location.function), function);
    notify();
}

void UserProfileTable::insertProfile(std::size_t position, const Profile& profile)
{
    if (position > m_profiles.size())
        return;
    m_profiles.insert(m_profiles.begin() + std::ptrdiff_t(position), profile);
    notify();
}

void UserProfileTable::removeFunction(const FunctionLocation& location)
{
    if (location.profile >= m_profiles.size())
        return;
    std::vector<Function>& functions = m_profiles[location.profile].functions;
    if (location.function >= functions.size())
        return;
    functions.erase(functions.begin() + std::ptrdiff_t(location.function));
    notify();
}

void UserProfileTable::removeProfile(std::size_t position)
{
    if (position >= m_profiles.size())
        return;
    m_profiles.erase(m_profiles.begin() + std::ptrdiff_t(position));
    notify();
}

void UserProfileTable::setEntryValue(uint8_t functionId, uint8_t value)
{
    Function* function = mutableFunction(functionId);
    if (!function)
        return;
    // Values from the UI must not reach flag 2 or the kept bit 7.
    function->input = uint8_t((function->input & ~entryValueMask) | (value & entryValueMask));
    notify();
}

void UserProfileTable::setFlag(int32_t flagId, uint8_t entryId, bool on)
{
    const FlagBit* bit = flagBit(flagId);
    if (!bit)
        return;
    uint8_t* byte = nullptr;
    if (bit->entry == Entry::Profile) {
        if (Profile* profile = mutableProfile(entryId))
            byte = &profile->flags;
    } else if (Function* function = mutableFunction(entryId)) {
        byte = bit->byte == Byte::Input ? &function->input : &function->flags;
    }
    if (!byte || testBit(*bit, *byte) == on)
        return;
    if (on != bit->inverted)
        *byte = uint8_t(*byte | bit->mask);
    else
        *byte = uint8_t(*byte & ~bit->mask);
    notify();
}

void UserProfileTable::setAudibleCueIdentifier(int32_t purpose, uint8_t prefix, uint8_t value)
{
    Function* function = mutableFunctionByPurposeAndPrefix(purpose, prefix);
    if (!function)
        return;
    function->flags = uint8_t((function->flags & ~cueMask) | ((value << cueShift) & cueMask));
    notify();
}

void UserProfileTable::setAudibleCueIdentifierForAll(uint8_t value)
{
    for (Profile& profile : m_profiles)
        for (Function& function : profile.functions)
            function.flags = uint8_t((function.flags & ~cueMask) | ((value << cueShift) & cueMask));
    notify();
}

void UserProfileTable::setFunctionFlagAndValue(uint8_t functionId, bool flag, uint8_t value)
{
    // Like every edit of an absent entry: nothing, and no signal.
    if (!findFunction(functionId))
        return;
    const Util::UniqueUpdater batch = uniqueChangeSignaller();
    setFlag(2, functionId, flag);
    setEntryValue(functionId, value);
}

Util::UniqueUpdater UserProfileTable::uniqueChangeSignaller()
{
    const auto emitChanged = [this] { emit changed(); };
    if (m_batching)
        return Util::UniqueUpdater(emitChanged, nullptr);
    m_batching = true;
    return Util::UniqueUpdater(emitChanged, &m_batching);
}

UserProfileTable::Function* UserProfileTable::mutableFunction(uint8_t id)
{
    return const_cast<Function*>(findFunction(id));
}

UserProfileTable::Function* UserProfileTable::mutableFunctionByPurposeAndPrefix(int32_t purpose, uint8_t prefix)
{
    return const_cast<Function*>(findFunctionByPurposeAndPrefix(purpose, prefix));
}

UserProfileTable::Profile* UserProfileTable::mutableProfile(uint8_t id)
{
    return const_cast<Profile*>(findProfile(id));
}

void UserProfileTable::notify()
{
    if (!m_batching)
        emit changed();
}

} // namespace Kivo

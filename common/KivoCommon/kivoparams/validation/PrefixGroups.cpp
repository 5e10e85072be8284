/*
 * Reduces a parameter list to one sorted, distinct prefix vector per metaprofile and answers
 * presence questions on such vectors. prefixesByMetaProfile walks the parameters once;
 * prefixesOfMetaProfile then hands out single groups for the tests below it. The tests against
 * catalogue variants merge two sorted vectors, so they sort copies of the caller's prefixes and
 * take the other side from KivoQDX. parametersIncludeModule1105518 reads the raw parameters
 * instead, because it compares metaprofile and prefix as a pair.
 */
#include "KivoCommon/kivoparams/validation/PrefixGroups.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <bitset>
#include <initializer_list>
#include <set>

namespace Kivo::ConfigurationValidation {

namespace {

constexpr int32_t moduleChannelReason = 8;

// Both sorted.
bool intersects(const Prefixes& a, const Prefixes& b)
{
    // Merge walk that advances the side with the smaller value: for {3, 7} and {4, 7} it passes 3,
    // then 4, then meets at 7. On unsorted input it could step past a match. An empty side gives
    // false.
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i == *j)
            return true;
        if (*i < *j)
            ++i;
        else
            ++j;
    }
    return false;
}

// Taken by value, so the caller's vector keeps its order.
Prefixes sortedCopy(Prefixes prefixes)
{
    sortUnique(prefixes);
    return prefixes;
}

// Group index by metaprofile id: open addressing on a power-of-two table.
// A set alternates between metaprofiles at nearly every parameter, so this
// lookup runs once per parameter and must stay a few nanoseconds.
class GroupIndex
{
public:
    // The index stored for the id, or fresh when the id is new.
    size_t findOrAdd(uint32_t id, size_t fresh)
    {
        // Keeps at least half of the slots free, which guarantees that the probe below ends at an
        // unused one. The first call finds no slots and allocates 64; those hold 32 ids, and the
        // next call doubles the table even if its id is already stored.
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        for (size_t slot = start(id);; slot = (slot + 1) & m_mask) {
            Slot& s = m_slots[slot];
            if (!s.used) {
                // The caller has to create the element at fresh when it gets fresh back, since
                // later lookups return that index.
                s = Slot{id, fresh, true};
                ++m_count;
                return fresh;
            }
            if (s.id == id)
                return s.index;
        }
    }

private:
    struct Slot
    {
        uint32_t id = 0;
        size_t index = 0;
        bool used = false;
    };

    // Fibonacci hashing: the top bits of the product.
    size_t start(uint32_t id) const { return size_t(uint32_t(id * 2654435769u) >> m_shift); }

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        // A slot position depends on mask and shift, so the old entries are inserted again rather
        // than copied across.
        m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot());
        m_mask = m_slots.size() - 1;
        m_shift = 32;
        // Ends at 32 minus log2 of the size: 64 slots give a shift of 26, which leaves the top six
        // bits, 0 to 63, as the start slot.
        for (size_t size = m_slots.size(); size > 1; size >>= 1)
            --m_shift;
        // findOrAdd counts each entry again. The doubled table has ample room, so this reinsertion
        // does not call grow a second time.
        m_count = 0;
        for (const Slot& s : old)
            if (s.used)
                findOrAdd(s.id, s.index);
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    int m_shift = 32;
    size_t m_count = 0;
};

Prefixes variantPrefixes(std::initializer_list<uint16_t> variants)
{
    // Union over the variants; the lists are appended one after another, so the result is sorted
    // only at the end.
    Prefixes all;
    for (const uint16_t variant : variants) {
        const Prefixes some = KivoQDX::instance().channelPrefixesForVariant(moduleChannelReason, variant);
        all.insert(all.end(), some.begin(), some.end());
    }
    sortUnique(all);
    return all;
}

} // namespace

PrefixGroups prefixesByMetaProfile(const std::vector<std::shared_ptr<Parameter>>& parameters)
{
    // One pass: prefixes are marked in a bitset per group, so neither the
    // order of the parameters nor their number costs a sort.
    struct Marks
    {
        uint32_t metaProfileId;
        std::bitset<256> prefixes;
    };
    std::vector<Marks> marks;
    GroupIndex indexOf;
    Marks* last = nullptr; // sets hold long runs of one metaprofile
    for (const std::shared_ptr<Parameter>& parameter : parameters) {
        if (!parameter)
            continue;
        const uint32_t id = parameter->metaData().profileId;
        if (!last || last->metaProfileId != id) {
            // Known ids return an index below marks.size(), so equality means that the id is new
            // and needs an element.
            const size_t index = indexOf.findOrAdd(id, marks.size());
            if (index == marks.size())
                marks.push_back(Marks{id, {}});
            // Set again after the push_back, which may have moved the elements and left the old
            // pointer dangling.
            last = &marks[index];
        }
        last->prefixes.set(parameter->pid().prefix());
    }
    PrefixGroups groups;
    groups.reserve(marks.size());
    for (const Marks& m : marks) {
        PrefixGroup group{m.metaProfileId, {}};
        group.prefixes.reserve(m.prefixes.count());
        // Walking the bits upwards yields the sorted, distinct order that PrefixGroup promises:
        // prefixes met as 9, 3, 9 come out as {3, 9}.
        for (size_t prefix = 0; prefix < m.prefixes.size(); ++prefix)
            if (m.prefixes.test(prefix))
                group.prefixes.push_back(uint8_t(prefix));
        groups.push_back(std::move(group));
    }
    return groups;
}

Prefixes prefixesOfMetaProfile(const PrefixGroups& groups, uint32_t metaProfileId)
{
    for (const PrefixGroup& group : groups)
        if (group.metaProfileId == metaProfileId)
            return group.prefixes;
    return {};
}

bool containsPrefix3(const Prefixes& prefixes)
{
    return std::find(prefixes.begin(), prefixes.end(), 3) != prefixes.end();
}

void sortUnique(Prefixes& prefixes)
{
    std::sort(prefixes.begin(), prefixes.end());
    prefixes.erase(std::unique(prefixes.begin(), prefixes.end()), prefixes.end());
}

bool hasPrefix4OrVariant108Prefix(const Prefixes& userInputs, const Prefixes& modules)
{
    if (std::find(userInputs.begin(), userInputs.end(), 4) != userInputs.end())
        return true;
    // Without modules the answer is false and the KivoQDX lookup is skipped.
    return !modules.empty() && intersects(sortedCopy(modules), variantPrefixes({108}));
}

bool hasVariant109Prefix(const Prefixes& prefixes)
{
    return !prefixes.empty() && intersects(sortedCopy(prefixes), variantPrefixes({109}));
}

bool hasInputOrVukYiqPrefix(const Prefixes& userInputs, const Prefixes& modules)
{
    // The literal list goes to intersects unsorted, so it must stay in ascending order.
    if (intersects(sortedCopy(userInputs), Prefixes{7, 9, 10, 11}))
        return true;
    return !modules.empty() && intersects(sortedCopy(modules), variantPrefixes({151, 150, 230, 214}));
}

bool parametersIncludeModule1105518(const std::vector<std::shared_ptr<Parameter>>& parameters)
{
    constexpr int32_t moduleId = 1105518;
    // Gathers the channels of every catalogue entry with this module id; pairs that occur twice
    // collapse.
    std::set<std::pair<int32_t, int32_t>> channels;
    for (const KivoQDX::ModuleChannels& module : KivoQDX::instance().profiledModuleChannels())
        if (module.moduleDisplayNameId == moduleId)
            channels.insert(module.channels.begin(), module.channels.end());
    if (channels.empty())
        return false;
    return std::any_of(parameters.begin(), parameters.end(), [&channels](const std::shared_ptr<Parameter>& p) {
        return p && channels.count({int32_t(p->metaData().profileId), int32_t(p->pid().prefix())}) > 0;
    });
}

std::function<bool(const KivoComms::Blobs::NapiData&)> triggerAngleNapiVersion(int version)
{
    // The version is captured by value, so the predicate stays valid after this call returns.
    return [version](const KivoComms::Blobs::NapiData& napi) {
        return uint32_t(napi.name) == 27 && int(napi.version) == version;
    };
}

} // namespace Kivo::ConfigurationValidation

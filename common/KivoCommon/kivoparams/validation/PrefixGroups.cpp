#include "KivoCommon/kivoparams/validation/PrefixGroups.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <bitset>
#include <initializer_list>

namespace Kivo::ConfigurationValidation {

namespace {

constexpr int32_t moduleChannelReason = 8;

// Both sorted.
bool intersects(const Prefixes& a, const Prefixes& b)
{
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

Prefixes sortedCopy(Prefixes prefixes)
{
    sortUnique(prefixes);
    return prefixes;
}

Prefixes variantPrefixes(std::initializer_list<uint16_t> variants)
{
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
    Marks* last = nullptr; // sets hold long runs of one metaprofile
    for (const std::shared_ptr<Parameter>& parameter : parameters) {
        if (!parameter)
            continue;
        const uint32_t id = parameter->metaData().profileId;
        if (!last || last->metaProfileId != id) {
            const auto found =
                std::find_if(marks.begin(), marks.end(), [id](const Marks& m) { return m.metaProfileId == id; });
            if (found == marks.end()) {
                marks.push_back(Marks{id, {}});
                last = &marks.back();
            } else {
                last = &*found;
            }
        }
        last->prefixes.set(parameter->pid().prefix());
    }
    PrefixGroups groups;
    groups.reserve(marks.size());
    for (const Marks& m : marks) {
        PrefixGroup group{m.metaProfileId, {}};
        group.prefixes.reserve(m.prefixes.count());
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
    return !modules.empty() && intersects(sortedCopy(modules), variantPrefixes({108}));
}

bool hasVariant109Prefix(const Prefixes& prefixes)
{
    return !prefixes.empty() && intersects(sortedCopy(prefixes), variantPrefixes({109}));
}

bool hasInputOrVukYiqPrefix(const Prefixes& userInputs, const Prefixes& modules)
{
    if (intersects(sortedCopy(userInputs), Prefixes{7, 9, 10, 11}))
        return true;
    return !modules.empty() && intersects(sortedCopy(modules), variantPrefixes({151, 150, 230, 214}));
}

std::function<bool(const KivoComms::Blobs::NapiData&)> triggerAngleNapiVersion(int version)
{
    return [version](const KivoComms::Blobs::NapiData& napi) {
        return uint32_t(napi.name) == 27 && int(napi.version) == version;
    };
}

} // namespace Kivo::ConfigurationValidation

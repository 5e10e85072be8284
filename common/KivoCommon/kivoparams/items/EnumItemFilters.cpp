/*
 * Narrows an enum parameter's items by NAPI support and by access level, then merges the full and
 * the selectable list into the one shown. The NAPI filter looks versions up in an index that
 * flattens the table into sorted arrays. Both filters go through keepItems, so order is kept and
 * the input stays untouched. The comparisons at the end let a caller detect that a merge or a new
 * list changes nothing and keep the list it has.
 */
#include "KivoCommon/kivoparams/items/EnumItemFilters.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/items/EnumItemSelection.h"

#include <algorithm>

namespace Kivo {

namespace {

using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;

bool listsVersion(const std::vector<NapiData>& napis, NapiName name, uint8_t version)
{
    return std::find(napis.begin(), napis.end(), NapiData{name, version}) != napis.end();
}

// Whether the name accepts the item (see filterItemsByNapi).
bool nameAccepts(const NapiVersionIndex& table, const std::vector<NapiData>& own, const EnumItem& item,
                 NapiName name)
{
    // A name the table lacks gives an empty range, so any_of is false and the name can't accept
    // the item.
    const auto [first, last] = table.versions(name);
    const bool shared =
        std::any_of(first, last, [&](uint8_t version) { return listsVersion(item.napis, name, version); });
    if (!shared)
        return false;
    // One version in common is not enough. With the table holding versions 1 and 2 of a name, an
    // item listing only 1 passes the test above, but is refused here if own lists 2. Versions in
    // own that the table lacks don't count.
    return std::none_of(first, last, [&](uint8_t version) {
        return listsVersion(own, name, version) && !listsVersion(item.napis, name, version);
    });
}

bool napiFilterKeeps(const NapiVersionIndex& table, const std::vector<NapiData>& own, const EnumItem& item)
{
    if (item.exemptFromNapiFilter)
        return true;
    std::vector<uint32_t> names;
    names.reserve(item.napis.size());
    for (const NapiData& napi : item.napis)
        names.push_back(uint32_t(napi.name));
    // An item may list one name in several versions; sorting brings these together so that unique
    // leaves each name to be asked once. An item without NAPIs leaves names empty, and any_of then
    // drops it.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return std::any_of(names.begin(), names.end(),
                       [&](uint32_t name) { return nameAccepts(table, own, item, NapiName(name)); });
}

} // namespace

NapiVersionIndex::NapiVersionIndex(const KivoComms::Blobs::NapiTableData& table)
{
    std::vector<std::pair<uint32_t, uint8_t>> pairs;
    for (const std::vector<NapiData>& vector : table.vectors)
        for (const NapiData& napi : vector)
            pairs.emplace_back(uint32_t(napi.name), napi.version);
    // Pairs order by name, then version. That makes duplicates from different vectors adjacent for
    // unique, and gives the loop below each name as one run with ascending versions.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    m_versions.reserve(pairs.size());
    for (const auto& [name, version] : pairs) {
        if (m_names.empty() || m_names.back() != name) {
            m_names.push_back(name);
            m_starts.push_back(uint32_t(m_versions.size()));
        }
        m_versions.push_back(version);
    }
    // The closing entry lets versions() read m_starts[index + 1] for the last name too. Name 5
    // with versions 1 and 2 and name 9 with version 1 give starts 0, 2, 3. An empty table leaves
    // just the 0.
    m_starts.push_back(uint32_t(m_versions.size()));
}

std::pair<const uint8_t*, const uint8_t*> NapiVersionIndex::versions(NapiName name) const
{
    const auto found = std::lower_bound(m_names.begin(), m_names.end(), uint32_t(name));
    if (found == m_names.end() || *found != uint32_t(name))
        return {nullptr, nullptr};
    const size_t index = size_t(found - m_names.begin());
    return {m_versions.data() + m_starts[index], m_versions.data() + m_starts[index + 1]};
}

EnumItems filterItemsByNapi(const NapiVersionIndex& table, const std::vector<NapiData>& own, const EnumItems& items)
{
    return keepItems(items, [&](const EnumItem& item) { return napiFilterKeeps(table, own, item); });
}

EnumItems filterItemsByNapi(const KivoComms::Blobs::NapiTableData& table, const std::vector<NapiData>& own,
                            const EnumItems& items)
{
    // The index is built for this one call; a caller filtering several lists against one table
    // saves work by holding an index and using the other overload.
    return filterItemsByNapi(NapiVersionIndex(table), own, items);
}

EnumItems filterItemsByAccessLevel(const EnumItems& items, int32_t userLevel)
{
    return keepItems(items, [userLevel](const EnumItem& item) {
        // Level 0 is tested apart so that such items stay even for a negative userLevel.
        return item.accessLevel == 0 || item.accessLevel <= userLevel;
    });
}

EnumItems filterItemsByAccessLevel(const EnumItems& items)
{
    return filterItemsByAccessLevel(items, int32_t(AccessLevels::instance()->currentAccessLevel()));
}

EnumItems mergeDisplayItems(const EnumItems& all, const EnumItems& selectable)
{
    EnumItems shown;
    shown.reserve(all.size());
    size_t cursor = 0;
    for (const EnumItem& item : all) {
        if (cursor == selectable.size()) {
            shown.push_back(item);
            continue;
        }
        // The search starts at cursor, so a selectable item is used at most once. With all 1, 2, 3
        // and selectable 9, 2, 7: 1 has no match and is copied, 2 brings 9 and 2, 3 is copied, and
        // 7 never appears.
        size_t match = cursor;
        while (match < selectable.size() && selectable[match].value != item.value)
            ++match;
        if (match == selectable.size()) {
            shown.push_back(item);
            continue;
        }
        shown.insert(shown.end(), selectable.begin() + long(cursor), selectable.begin() + long(match) + 1);
        cursor = match + 1;
    }
    return shown;
}

namespace {

// Items are mostly copies of one definition's, whose texts share their data:
// the same data is the same text without comparing characters.
bool sameText(const QString& a, const QString& b)
{
    return a.constData() == b.constData() ? a.size() == b.size() : a == b;
}

bool identicalItem(const EnumItem& x, const EnumItem& y)
{
    return x.value == y.value && x.accessLevel == y.accessLevel && sameText(x.label, y.label)
        && sameText(x.icon, y.icon) && sameText(x.sectionName, y.sectionName) && x.napis == y.napis
        && x.exemptFromNapiFilter == y.exemptFromNapiFilter;
}

} // namespace

bool mergeKeepsAll(const EnumItems& all, const EnumItems& selectable)
{
    // The walk of mergeDisplayItems, without the copies.
    size_t cursor = 0;
    for (const EnumItem& item : all) {
        if (cursor == selectable.size())
            continue;
        size_t match = cursor;
        while (match < selectable.size() && selectable[match].value != item.value)
            ++match;
        if (match == selectable.size())
            continue;
        // A gap before the match means the merge would insert extra items; a differing item means
        // it would show the selectable copy instead of all's. Either way the result is not all.
        if (match != cursor || !identicalItem(selectable[match], item))
            return false;
        cursor = match + 1;
    }
    return true;
}

bool sameShownItems(const EnumItems& a, const EnumItems& b)
{
    // The sizes must be compared first: this form of std::equal reads as many items from b as a
    // has.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](const EnumItem& x, const EnumItem& y) {
               return x.value == y.value && sameText(x.label, y.label) && sameText(x.icon, y.icon);
           });
}

bool identicalItems(const EnumItems& a, const EnumItems& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), identicalItem);
}

} // namespace Kivo

#pragma once

#include "KivoCommon/NapiData.h"
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/qdx/EnumItem.h"

#include <cstdint>
#include <utility>
#include <vector>

// The steps that turn an enum parameter's items into what a user sees: the
// NAPI filter (what the chair supports), the access-level filter (what the
// user may choose) and the merge of the two lists a view shows.
//
// Free functions and a value type; reentrant.
namespace Kivo {

// The distinct versions of each NAPI name anywhere in a table (all its
// vectors), ascending. Built once per filtering, not once per item.
class NapiVersionIndex
{
public:
    explicit NapiVersionIndex(const KivoComms::Blobs::NapiTableData& table);

    // [first, last) of the versions of name, ascending; empty when none.
    std::pair<const uint8_t*, const uint8_t*> versions(KivoComms::Blobs::NapiName name) const;

private:
    std::vector<uint32_t> m_names;   // ascending
    std::vector<uint32_t> m_starts;  // where each name's versions begin in m_versions, plus the end
    std::vector<uint8_t> m_versions; // ascending within each name
};

// Keeps, in order, the items the chair supports. An item exempt from the
// filter stays; one without NAPIs goes. Otherwise each of the item's NAPI
// names, ascending, is asked: a name the table holds in a version the item
// lists accepts it, unless the table holds the name in a version the
// parameter itself requires (own) that the item does not list. The first
// accepting name keeps the item; when none accepts, it goes.
EnumItems filterItemsByNapi(const NapiVersionIndex& table, const std::vector<KivoComms::Blobs::NapiData>& own,
                            const EnumItems& items);
EnumItems filterItemsByNapi(const KivoComms::Blobs::NapiTableData& table,
                            const std::vector<KivoComms::Blobs::NapiData>& own, const EnumItems& items);

// Keeps, in order, the items of access level 0 or not above userLevel.
EnumItems filterItemsByAccessLevel(const EnumItems& items, int32_t userLevel);
// The same with the user's current level (AccessLevels).
EnumItems filterItemsByAccessLevel(const EnumItems& items);

// The list a view shows: all items in their order, where a hook's selectable
// list replaces the stretch up to each item it shares with them (so items a
// hook puts before a shared one keep their place). Selectable items after
// the last shared one are not shown.
EnumItems mergeDisplayItems(const EnumItems& all, const EnumItems& selectable);
// mergeDisplayItems would give all, item for item (a selectable list that
// keeps all's items in their order, unchanged): the caller may keep all.
bool mergeKeepsAll(const EnumItems& all, const EnumItems& selectable);

// Same length and, pairwise, the same value, label and icon.
bool sameShownItems(const EnumItems& a, const EnumItems& b);
// Same length and, pairwise, equal in every field.
bool identicalItems(const EnumItems& a, const EnumItems& b);

} // namespace Kivo

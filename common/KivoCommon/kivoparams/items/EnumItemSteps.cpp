#include "KivoCommon/kivoparams/items/EnumItemSteps.h"

namespace Kivo {

namespace {

// The filtered list, or the input itself when the filter kept every item.
EnumItemSteps::Items shareWhenUnchanged(EnumItems filtered, const EnumItemSteps::Items& input)
{
    if (filtered.size() == input->size())
        return input;
    return std::make_shared<const EnumItems>(std::move(filtered));
}

} // namespace

EnumItemSteps::Items EnumItemSteps::hookOutput(EnumItems fresh)
{
    if (!m_hookOutput || !identicalItems(*m_hookOutput, fresh))
        m_hookOutput = std::make_shared<const EnumItems>(std::move(fresh));
    return m_hookOutput;
}

EnumItemSteps::Items EnumItemSteps::napiFiltered(const std::shared_ptr<const NapiVersionIndex>& table,
                                                 const std::vector<KivoComms::Blobs::NapiData>& own,
                                                 const Items& items)
{
    if (m_napiOutput && items == m_napiInput && table == m_napiTable && own == m_napiOwn)
        return m_napiOutput;
    m_napiOutput = shareWhenUnchanged(filterItemsByNapi(*table, own, *items), items);
    m_napiTable = table;
    m_napiOwn = own;
    m_napiInput = items;
    return m_napiOutput;
}

EnumItemSteps::Items EnumItemSteps::accessFiltered(const Items& items, int32_t userLevel)
{
    if (m_accessOutput && items == m_accessInput && userLevel == m_accessLevel)
        return m_accessOutput;
    m_accessOutput = shareWhenUnchanged(filterItemsByAccessLevel(*items, userLevel), items);
    m_accessInput = items;
    m_accessLevel = userLevel;
    return m_accessOutput;
}

EnumItemSteps::Items EnumItemSteps::merged(const Items& all, const Items& selectable)
{
    if (m_mergeOutput && all == m_mergeAll && selectable == m_mergeSelectable)
        return m_mergeOutput;
    // Mostly the selectable items are some of all's, unchanged: the shown
    // list is all itself, shared (its view value too), not a copy.
    m_mergeOutput = selectable == all || mergeKeepsAll(*all, *selectable)
                        ? all
                        : std::make_shared<const EnumItems>(mergeDisplayItems(*all, *selectable));
    m_mergeAll = all;
    m_mergeSelectable = selectable;
    return m_mergeOutput;
}

} // namespace Kivo

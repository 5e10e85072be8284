#include "KivoCommon/kivoparams/items/EnumItemSteps.h"

#include "KivoCommon/kivoparams/items/EnumItemLists.h"

#include <algorithm>
#include <unordered_map>

namespace Kivo {

namespace {

using Items = EnumItemSteps::Items;
using KivoComms::Blobs::NapiData;

// The filtered list, or the input itself when the filter kept every item.
Items shareWhenUnchanged(EnumItems filtered, const Items& input)
{
    if (filtered.size() == input->size())
        return input;
    return EnumItemLists::shared(std::move(filtered));
}

// One step's results on this thread, by the step's first input list: the
// parameters whose providers gave one shared list (EnumItemLists) filter or
// merge it once for all. Only weak links, so a result lives no longer than
// its lists; Inputs holds the step's other inputs (expired() when one went).
template<typename Inputs>
class StepResults
{
public:
    template<typename Matches>
    Items find(const Items& input, Matches matches) const
    {
        const auto [first, last] = m_results.equal_range(input.get());
        for (auto it = first; it != last; ++it) {
            const Result& result = it->second;
            if (result.input.lock() == input && matches(result.inputs)) {
                if (Items output = result.output.lock())
                    return output;
            }
        }
        return nullptr;
    }

    void add(const Items& input, Inputs inputs, const Items& output)
    {
        if (m_results.size() >= m_pruneAt) {
            for (auto it = m_results.begin(); it != m_results.end();) {
                const Result& result = it->second;
                const bool gone = result.output.expired() || result.input.expired() || result.inputs.expired();
                it = gone ? m_results.erase(it) : std::next(it);
            }
            m_pruneAt = std::max<std::size_t>(256, 2 * m_results.size());
        }
        m_results.emplace(input.get(), Result{input, std::move(inputs), output});
    }

private:
    struct Result
    {
        std::weak_ptr<const EnumItems> input;
        Inputs inputs;
        std::weak_ptr<const EnumItems> output;
    };
    std::unordered_multimap<const EnumItems*, Result> m_results;
    std::size_t m_pruneAt = 256;
};

struct NapiInputs
{
    std::weak_ptr<const NapiVersionIndex> table;
    std::vector<NapiData> own;
    bool expired() const { return table.expired(); }
};

struct MergeInputs
{
    std::weak_ptr<const EnumItems> selectable;
    bool expired() const { return selectable.expired(); }
};

} // namespace

EnumItemSteps::Items EnumItemSteps::hookOutput(EnumItems fresh)
{
    if (!m_hookOutput || !identicalItems(*m_hookOutput, fresh))
        m_hookOutput = EnumItemLists::shared(std::move(fresh));
    return m_hookOutput;
}

EnumItemSteps::Items EnumItemSteps::napiFiltered(const std::shared_ptr<const NapiVersionIndex>& table,
                                                 const std::vector<KivoComms::Blobs::NapiData>& own,
                                                 const Items& items)
{
    if (m_napiOutput && items == m_napiInput && table == m_napiTable && own == m_napiOwn)
        return m_napiOutput;
    thread_local StepResults<NapiInputs> results;
    m_napiOutput = results.find(
        items, [&](const NapiInputs& held) { return held.table.lock() == table && held.own == own; });
    if (!m_napiOutput) {
        m_napiOutput = shareWhenUnchanged(filterItemsByNapi(*table, own, *items), items);
        results.add(items, NapiInputs{table, own}, m_napiOutput);
    }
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
    thread_local StepResults<MergeInputs> results;
    m_mergeOutput =
        results.find(all, [&](const MergeInputs& held) { return held.selectable.lock() == selectable; });
    if (!m_mergeOutput) {
        // Mostly the selectable items are some of all's, unchanged: the shown
        // list is all itself, shared (its view value too), not a copy.
        m_mergeOutput = selectable == all || mergeKeepsAll(*all, *selectable)
                            ? all
                            : EnumItemLists::shared(mergeDisplayItems(*all, *selectable));
        results.add(all, MergeInputs{selectable}, m_mergeOutput);
    }
    m_mergeAll = all;
    m_mergeSelectable = selectable;
    return m_mergeOutput;
}

} // namespace Kivo

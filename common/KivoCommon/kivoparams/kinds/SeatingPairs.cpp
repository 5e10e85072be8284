#include "KivoCommon/kivoparams/kinds/SeatingPairs.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

#include <algorithm>

namespace Kivo {

SeatingPairs::SeatingPairs(const ParameterSet_ParameterInterface* set, uint8_t prefix)
    : m_set(set)
    , m_prefix(prefix)
{
}

std::optional<uint32_t> SeatingPairs::inputType() const
{
    const std::shared_ptr<Parameter> type = stored(inputTypeId);
    if (!type)
        return std::nullopt;
    return type->wordValue().toUInt();
}

std::optional<int> SeatingPairs::activeIndex() const
{
    const std::optional<uint32_t> type = inputType();
    if (!type || *type > 1)
        return std::nullopt;
    return int(*type);
}

std::shared_ptr<Parameter> SeatingPairs::stored(uint32_t baseId) const
{
    return m_set ? m_set->findParameter(PId(baseId, m_prefix, false)) : nullptr;
}

std::shared_ptr<Parameter> SeatingPairs::derived(uint32_t virtualBaseId) const
{
    return m_set ? m_set->findParameter(PId(virtualBaseId, m_prefix, true)) : nullptr;
}

std::vector<PId> SeatingPairs::ids(const std::array<Pair, 2>& concern) const
{
    std::vector<PId> ids;
    for (const Pair& pair : concern) {
        for (uint32_t baseId : pair)
            ids.emplace_back(baseId, m_prefix, false);
    }
    return ids;
}

bool SeatingPairs::anyModified(const std::array<Pair, 2>& concern) const
{
    return m_set && m_set->anyParameterModified(ids(concern));
}

void SeatingPairs::write(uint32_t baseId, ScalarValue value) const
{
    if (const std::shared_ptr<Parameter> parameter = stored(baseId))
        parameter->setWordValue(value);
}

} // namespace Kivo

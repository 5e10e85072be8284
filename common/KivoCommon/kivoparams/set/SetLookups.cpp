#include "KivoCommon/kivoparams/set/SetLookups.h"

#include "KivoCommon/qdx/KivoQDX.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

#include <algorithm>

namespace Kivo {

std::shared_ptr<Parameter> rulesBlobParameter(const ParameterSet_ParameterInterface& set)
{
    return set.findParameter(PId(rulesBlobId, 1, false));
}

std::optional<uint32_t> parameterValue(const ParameterSet_ParameterInterface& set, PId id)
{
    const std::shared_ptr<Parameter> parameter = set.findParameter(id);
    if (!parameter)
        return std::nullopt;
    return parameter->wordValue().toUInt();
}

std::shared_ptr<Parameter> firstAtPrefix(const std::vector<std::shared_ptr<Parameter>>& parameters, uint8_t prefix)
{
    const auto it = std::find_if(parameters.begin(), parameters.end(), [prefix](const std::shared_ptr<Parameter>& p) {
        return p && p->pid().prefix() == prefix;
    });
    return it == parameters.end() ? nullptr : *it;
}

std::optional<uint32_t> inputTypeAt(const ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    return parameterValue(set, PId(controlInputTypeId, prefix, true));
}

std::vector<uint8_t> inputTypePrefixes(const ParameterSet_ParameterInterface& set)
{
    std::vector<uint8_t> prefixes;
    for (const std::shared_ptr<Parameter>& parameter : set.parametersForVirtualBaseId(controlInputTypeId)) {
        if (parameter)
            prefixes.push_back(parameter->pid().prefix());
    }
    std::sort(prefixes.begin(), prefixes.end());
    return prefixes;
}

PId constraintSource(uint32_t constraint)
{
    // The resolved id carries a prefix and no virtual flag: the metadata says
    // whether its base id is a derived parameter.
    const PId id = constraint >= 0x1000000u ? PId::fromFullId(constraint, false) : PId(constraint, 1, false);
    return PId(id.baseId(), id.prefix(), KivoQDX::instance().isDerivedParameter(id.baseId()));
}

} // namespace Kivo

/*
 * Builds expected rule results, profiles, NAPI tables and prefix lists, so that tests can state
 * them as short literals. The result builders start from a result that holds just the rule id and
 * then set an issue, mark the rule as not applicable, or leave it as it is. The function and
 * profile builders turn an enabled switch into flag bits that mean the opposite. GroupedTestSet
 * derives its definitions from one sample and adds a parameter for each prefix.
 */
#include "tests/common/kivoparams/validation/ValidationTestSupport.h"

namespace KivoTest {

using Kivo::ConfigurationValidation::Function;
using Kivo::ConfigurationValidation::Profile;
using Kivo::ConfigurationValidation::RuleId;
using Kivo::ConfigurationValidation::ValidationRuleResult;

ValidationRuleResult issueOfRule(int32_t ruleId, ValidationRuleResult::IdList list, std::vector<uint8_t> ids)
{
    ValidationRuleResult result(RuleId{ruleId});
    result.hasIssue = true;
    // The pointer to member lets the caller choose which id list is filled; the other lists keep
    // what the constructor gave them.
    result.*list = std::move(ids);
    return result;
}

IdLists::IdLists(Ids profileIds, Ids functionIds, Ids profileEnabledFlagIds, Ids functionEnabledFlagIds,
                 Ids primaryInputFunctionIds, Ids enterNavFlagProfileIds, Ids restFlagProfileIds)
    : lists{std::move(profileIds),
            std::move(functionIds),
            std::move(profileEnabledFlagIds),
            std::move(functionEnabledFlagIds),
            std::move(primaryInputFunctionIds),
            std::move(enterNavFlagProfileIds),
            std::move(restFlagProfileIds)}
{
}

ValidationRuleResult issueWith(RuleId id, const IdLists& lists)
{
    ValidationRuleResult result(id);
    result.hasIssue = true;
    // The indexes follow the parameter order of the IdLists constructor. All lists have the same
    // type, so a swapped pair would still compile and fill the wrong field.
    result.profileIds = lists.lists[0];
    result.functionIds = lists.lists[1];
    result.profileEnabledFlagIds = lists.lists[2];
    result.functionEnabledFlagIds = lists.lists[3];
    result.primaryInputFunctionIds = lists.lists[4];
    result.enterNavFlagProfileIds = lists.lists[5];
    result.restFlagProfileIds = lists.lists[6];
    return result;
}

ValidationRuleResult cleanResult(RuleId id)
{
    return ValidationRuleResult(id);
}

ValidationRuleResult notApplicableResult(RuleId id)
{
    ValidationRuleResult result(id);
    result.notApplicable = true;
    return result;
}

Function fn(const FunctionSpec& spec)
{
    Function function;
    function.id = spec.id;
    function.purpose = spec.purpose;
    function.prefix = spec.prefix;
    function.input = spec.input;
    // The bit marks a disabled function: enabled gives 0, disabled gives 0x01.
    function.flags = spec.enabled ? 0 : 0x01;
    return function;
}

Profile profile(uint8_t id, std::vector<Function> functions, bool enabled, uint8_t moreFlags)
{
    Profile made;
    made.id = id;
    // Profiles use bit 0x02 for disabled, not 0x01 as functions do. moreFlags is ORed in, so
    // passing 0x02 there disables the profile even when enabled is true.
    made.flags = uint8_t((enabled ? 0 : 0x02) | moreFlags);
    made.functions = std::move(functions);
    return made;
}

KivoComms::Blobs::NapiTableData napis(std::initializer_list<std::vector<std::pair<uint32_t, uint8_t>>> vectors)
{
    KivoComms::Blobs::NapiTableData table;
    table.version = 1;
    for (const auto& entries : vectors) {
        // The vector is added before its entries are read, so an empty inner list still gives an
        // empty vector in the table.
        table.vectors.emplace_back();
        for (const auto& [name, version] : entries)
            table.vectors.back().push_back({KivoComms::Blobs::NapiName(name), version});
    }
    return table;
}

KivoComms::Blobs::NapiTableData flexibleTable()
{
    return napis({{{11, 3}}});
}

KivoComms::Blobs::NapiTableData constrainedTable()
{
    return napis({{{11, 2}}});
}

KivoComms::Blobs::NapiTableData fixedTable()
{
    // No inner list means no vector at all, which differs from a table with one empty vector.
    return napis({});
}

std::vector<uint8_t> prefixRange(int count, uint8_t first)
{
    std::vector<uint8_t> prefixes;
    // The cast wraps above 255: count 4 from first 254 gives 254, 255, 0, 1. A count of zero or
    // less gives an empty list.
    for (int i = 0; i < count; ++i)
        prefixes.push_back(uint8_t(first + i));
    return prefixes;
}

void GroupedTestSet::addGroup(uint32_t metaProfileId, const std::vector<uint8_t>& prefixes)
{
    Kivo::ParameterDefinition definition = sampleDefinition(10);
    // The id follows the number of metaparameters already stored, so groups do not share one: with
    // an empty store it is 0x700000, with one entry 0x700001.
    definition.id = 0x700000u + uint32_t(store().metaParameters.size());
    definition.profileId = metaProfileId;
    definition.profiled = true;
    const std::shared_ptr<Kivo::Store::MetaParameter> meta = addMetaParameter(definition);
    for (const uint8_t prefix : prefixes)
        add(makeTestParameter(meta, prefix));
}

} // namespace KivoTest

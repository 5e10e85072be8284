#pragma once

// Helpers of the configuration-validation tests: results, profile tables,
// NAPI tables and prefix groups written as literals, and a small set whose
// parameters stand at given metaprofiles and prefixes (for tables the
// sample database cannot hold).
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/kivoparams/validation/PrefixGroups.h"
#include "KivoCommon/kivoparams/validation/UserProfileTerms.h"
#include "KivoCommon/kivoparams/validation/ValidationRuleResult.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace KivoTest {

// An issue of the rule that names these ids in one list.
Kivo::ConfigurationValidation::ValidationRuleResult issueOfRule(
    int32_t ruleId, Kivo::ConfigurationValidation::ValidationRuleResult::IdList list, std::vector<uint8_t> ids);

// The seven id lists of an expected result, in field order.
struct IdLists
{
    using Ids = std::vector<uint8_t>;
    IdLists(Ids profileIds = {}, Ids functionIds = {}, Ids profileEnabledFlagIds = {},
            Ids functionEnabledFlagIds = {}, Ids primaryInputFunctionIds = {}, Ids enterNavFlagProfileIds = {},
            Ids restFlagProfileIds = {});
    Ids lists[7];
};
// An issue with these lists; a result without finding; a rule that did not apply.
Kivo::ConfigurationValidation::ValidationRuleResult issueWith(Kivo::ConfigurationValidation::RuleId id,
                                                              const IdLists& lists);
Kivo::ConfigurationValidation::ValidationRuleResult cleanResult(Kivo::ConfigurationValidation::RuleId id);
Kivo::ConfigurationValidation::ValidationRuleResult notApplicableResult(Kivo::ConfigurationValidation::RuleId id);

struct FunctionSpec
{
    uint8_t id = 1;
    uint8_t purpose = 0; // drive
    uint8_t prefix = 1;
    uint8_t input = 1;
    bool enabled = true;
};
Kivo::ConfigurationValidation::Function fn(const FunctionSpec& spec);
Kivo::ConfigurationValidation::Profile profile(uint8_t id,
                                               std::vector<Kivo::ConfigurationValidation::Function> functions = {},
                                               bool enabled = true, uint8_t moreFlags = 0);

// Tables of one vector per list; NAPI 11 version 3, version 2 and none.
KivoComms::Blobs::NapiTableData napis(std::initializer_list<std::vector<std::pair<uint32_t, uint8_t>>> vectors);
KivoComms::Blobs::NapiTableData flexibleTable();
KivoComms::Blobs::NapiTableData constrainedTable();
KivoComms::Blobs::NapiTableData fixedTable();

// Prefixes 1..count.
std::vector<uint8_t> prefixRange(int count, uint8_t first = 1);

// A test set whose parameters belong to the given metaprofiles and prefixes
// (one definition per metaprofile); its NAPI table is given too.
class GroupedTestSet : public TestParameterSet
{
public:
    void addGroup(uint32_t metaProfileId, const std::vector<uint8_t>& prefixes);
};

} // namespace KivoTest

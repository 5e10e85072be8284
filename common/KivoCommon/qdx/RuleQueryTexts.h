#pragma once

// SQL texts of the rule queries that the rules edits and scrubs also run
// themselves, to learn whether the query failed. Parameter 1 is the blob.
namespace KivoQdxRules {

// ?2: the purpose's low 8 bits.
inline constexpr const char* userNavigationFunctionsForPurposeSql =
    "select distinct prefix, functionId from user_navigation(?) where purpose = ?;";
// ?2: the NAPI type's low 8 bits.
inline constexpr const char* ruleOutputsOfNapiTypeSql =
    "select distinct output from rules(?) join virtual_output__napi on virtual_output_id == output join napi on "
    "napi_id == napi.id where napi.type == ?;";
inline constexpr const char* ruleInputUserFunctionsSql =
    "select distinct id, user_function_id from virtual_input join rules(?) on id == input where user_function_id is "
    "not null;";
inline constexpr const char* ruleOutputUserFunctionsSql =
    "select distinct id, user_function_id from virtual_output join rules(?) on id == output where user_function_id "
    "is not null;";

} // namespace KivoQdxRules

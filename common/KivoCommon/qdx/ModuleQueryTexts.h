#pragma once

// SQL texts of the module catalogue, shared with the tests that hold its rows
// against the plain join of every table it reads.
namespace KivoQdxModules {

// One row per (module display name, module key, metaprofile, prefix, channel
// display name) that a hardware variant's channel reaches through a profiled
// parameter of any NAPI version.
//
// Which pages a channel reaches depends only on its NAPI types, so the
// parameter tables are walked once per NAPI type that a hardware variant's
// channel reason brings (type_page), not once per fitted channel: joined per
// channel, the walk repeated the whole parameter fan-out for every module,
// variant and prefix, and on a large database the planner chose to scan
// every profiled parameter once per NAPI version. CROSS JOIN keeps that walk
// in the order its indexes serve (type, napi id, parameter id, section), so
// its cost follows the rows of the fitted types whatever the table
// statistics say.
//
// The names are translation keys: catalogueTextKeysSql selects every key the
// rows can hold, so that their texts are read in one query rather than one
// tr() statement per name.
//
// GROUP BY is the catalogue's own: by the module's display name key, and the
// module id and sort order of a group are those of any of its rows. The last
// three ORDER BY terms only fix the order of rows the first four leave equal.
inline constexpr const char* catalogueSql =
    "WITH fitted_type(napi_type_id) AS (SELECT DISTINCT napi_type_id FROM channel_instance__hardware_variant "
    "JOIN napi_name__channel_reason USING(channel_reason_id)), "
    "type_page(napi_type_id, metaprofile_id) AS (SELECT DISTINCT napi.type, metaprofile_section.metaprofile_id "
    "FROM fitted_type CROSS JOIN napi ON napi.type == fitted_type.napi_type_id "
    "CROSS JOIN param_napi ON param_napi.napi_id == napi.id "
    "CROSS JOIN metaparameter ON metaparameter.parameter_id == param_napi.parameter_id "
    "CROSS JOIN section_metaparameter ON section_metaparameter.metaparameter_id == param_napi.parameter_id "
    "CROSS JOIN metaprofile_section USING(section_id) WHERE metaparameter.profiled == 1) "
    "SELECT module_display_name_id, module_display_name.display_name AS module_name, module_key, "
    "metaprofile_id, channel_instance__hardware_variant.prefix AS prefix, channel_instance.display_name_key "
    "AS channel_name, module_display_name.sort_order FROM module_display_name JOIN variant "
    "USING(module_display_name_id) JOIN channel_instance__hardware_variant ON variant.id == variant_id "
    "JOIN napi_name__channel_reason USING(channel_reason_id) JOIN type_page USING(napi_type_id) "
    "JOIN metaprofile ON metaprofile.id == metaprofile_id JOIN channel_instance USING(channel_reason_id, prefix) "
    "GROUP BY module_display_name.display_name, module_key, metaprofile_id, "
    "channel_instance__hardware_variant.prefix, channel_instance.display_name_key "
    "ORDER BY module_display_name.sort_order, module_key, metaprofile.sort_order, "
    "channel_instance__hardware_variant.prefix, module_display_name.display_name, metaprofile_id, "
    "channel_instance.display_name_key;";

inline constexpr const char* catalogueTextKeysSql =
    "SELECT display_name FROM module_display_name UNION ALL SELECT display_name_key FROM channel_instance";

} // namespace KivoQdxModules

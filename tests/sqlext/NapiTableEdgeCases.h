#pragma once

#include "sqlext/NapiTableCodec.h"

#include <vector>

// The edge cases every decoder of the NAPI table layout must agree on: the
// SQL extension's codec, the napi_versions table and the chair link's
// NapiTableData all run this one table.
struct NapiTableEdgeCase
{
    const char* name;
    const char* hex;
    bool ok;
    uint8_t format;
    std::vector<std::vector<KivoSql::NapiEntry>> vectors;
};

inline const NapiTableEdgeCase napiTableEdgeCases[] = {
    {"no vectors", "01 00", true, 1, {}},
    {"no vectors, trailing bytes ignored", "01 00 07 07", true, 1, {}},
    {"one vector of two entries", "01 01 02 10 03 11 04", true, 1, {{{0x10, 3}, {0x11, 4}}}},
    {"vector count not compared", "01 05 01 10 03", true, 1, {{{0x10, 3}}}},
    {"two vectors", "01 02 01 10 03 02 11 04 12 05", true, 1, {{{0x10, 3}}, {{0x11, 4}, {0x12, 5}}}},
    {"format not checked", "07 01 01 10 03", true, 7, {{{0x10, 3}}}},
    {"vector longer than the data", "01 01 02 10 03", false, 1, {}},
    {"empty vector", "01 01 00", false, 1, {}},
    {"bad second vector keeps the first", "01 02 01 10 03 03 11 04", false, 1, {{{0x10, 3}}}},
    {"single byte", "01", false, 0, {}},
    {"empty", "", false, 0, {}},
};

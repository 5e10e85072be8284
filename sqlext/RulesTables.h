#pragma once

#include "sqlext/TableFunction.h"

// The table-valued functions over a rules blob. NULL or an empty blob means
// "no rules" (no rows); a blob the rules codec cannot decode fails the step
// with 267 and the codec's message.
//
//   rules(blob)              rule_idx, input_idx, operation, guarded, input, output
//       one row per input of each rule, in blob order.
//   rules_tree(blob, napi)   tree_idx, typeOK, napiOK, description, normalised
//       one row per tree (RuleForest). typeOK: the tree is type consistent.
//       napiOK: every plain virtual input and output of the tree that
//       virtual_input__napi / virtual_output__napi tie to NAPIs has one of
//       them, as (type, version) of the napi table, in the NAPI table blob.
//       NULL or an empty NAPI table blob is a table without vectors; one that
//       does not decode fails with 267. Reads those tables of the calling
//       connection, so it is not innocuous.
//   rules_pattern(blob)      tree_idx, pattern_idx, sub_pattern_idx, kind, output,
//                            input, condition, negatedCondition, description,
//                            normalised
//       one row per negated condition of each pattern (one row when it has
//       none), the pattern's fields repeated on every row; a tree that is not
//       made of patterns gives one "unknown" row.
namespace KivoSql {

TableFunctionSpec rulesTable();
TableFunctionSpec rulesTreeTable();
TableFunctionSpec rulesPatternTable();

} // namespace KivoSql

#pragma once

struct sqlite3;

// The SQL functions that edit a rules blob. Each takes the blob first (NULL
// or empty: no rules), returns the edited blob re-encoded by the rules codec
// and leaves its argument alone. Any failure (a blob that does not decode, a
// bad argument, a pattern that cannot be a rule) fails the calling statement
// with a plain SQL error, so no row comes back. All are deterministic.
//
//   rulesAddPattern(blob, kind, output, input, ...)
//   rulesDropPattern(blob, kind, output, input, ...)
//       kind "simple": [negated]; "if": condition [, negated];
//       "else": negated, negated, ... (at least one)
//   rulesDropInput(blob, id, ...)       rulesDropOutput(blob, id, ...)
//   rulesDropUnreferenced(blob)
//   rulesDuplicateWithSub(blob, a, b)   rulesNotToBufferWithSub(blob, a, b)
//   rulesSubInput(blob, a, b)
// (see RulePatterns and RulesEdits for what each does to the rules).
namespace KivoSql {

int registerRulesFunctions(sqlite3* db);

} // namespace KivoSql

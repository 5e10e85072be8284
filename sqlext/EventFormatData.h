#pragma once

struct sqlite3;

// eventFormatData(event code, event subcode, event data, hardware variant
// index, module key): the text an event's own "payload_query" makes of its
// data.
//
// The query comes from the event table of the calling connection, which may
// be a downloaded qdx.db or a user's document, so it runs restricted:
//   - the function is DIRECTONLY: no view, trigger or schema can call it;
//   - the text must hold exactly one statement (only blanks or comments after);
//   - it is prepared under an authorizer that allows only SELECT, reading,
//     functions and recursive CTEs (no ATTACH, PRAGMA, writes or temp objects),
//     and the statement must be read-only;
//   - nested calls stop at a depth of kMaxDepth and each outermost call may run
//     at most kStepBudget virtual-machine steps (a progress handler), so a
//     runaway recursive query ends with an error instead of hanging.
// The authorizer and the progress handler are installed only while the inner
// query is prepared or run and removed afterwards (a connection's owner may
// keep the checked statements between calls, PayloadStatements); a connection must not
// depend on its own authorizer or progress handler while calling this function.
//
// The query gets ?1 the event data (an empty blob too), ?2 the variant index,
// ?3 the module key, as many as it declares. Result: column 0 of its first
// row as text; "" when the event has no payload query, no row or NULL.
class PayloadStatements;

namespace KivoSql {

constexpr int kEventFormatMaxDepth = 4;
constexpr int kEventFormatStepBudget = 10'000'000; // virtual-machine instructions

int registerEventFormatData(sqlite3* db);
// Registers the function again, keeping its payload statements in kept
// between calls; kept must outlive the connection's use of the function and
// be cleared before the connection closes.
int registerEventFormatData(sqlite3* db, PayloadStatements& kept);

} // namespace KivoSql

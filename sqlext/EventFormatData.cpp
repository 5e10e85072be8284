#include "sqlext/EventFormatData.h"

#include "sqlext/PayloadStatements.h"
#include "sqlext/SqlCallback.h"
#include "sqlext/Statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>

namespace KivoSql {

namespace {

constexpr int kProgressInterval = 1000; // instructions between progress calls
constexpr int kPayloadArguments = 3;    // data, variant index, module key

// Per-connection state, owned by the function's user data. SQLite holds the
// connection's mutex while a statement steps, so one call stack at a time
// reaches it.
struct EventFormatState
{
    std::atomic<int> depth{0};
    int64_t remainingSteps = 0;
    PayloadStatements* kept = nullptr; // none: every call looks up and prepares
};

class DepthScope
{
public:
    explicit DepthScope(EventFormatState& state)
        : m_state(state)
    {
        ++m_state.depth;
    }
    ~DepthScope() { --m_state.depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    EventFormatState& m_state;
};

int countSteps(void* data)
{
    auto* state = static_cast<EventFormatState*>(data);
    state->remainingSteps -= kProgressInterval;
    return state->remainingSteps < 0 ? 1 : 0;
}

// Installs the step budget for the outermost call only; nested calls share it.
class StepBudgetScope
{
public:
    StepBudgetScope(sqlite3* db, EventFormatState& state)
        : m_db(state.depth == 1 ? db : nullptr)
    {
        if (m_db) {
            state.remainingSteps = kEventFormatStepBudget;
            sqlite3_progress_handler(m_db, kProgressInterval, countSteps, &state);
        }
    }
    ~StepBudgetScope()
    {
        if (m_db)
            sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    }
    StepBudgetScope(const StepBudgetScope&) = delete;
    StepBudgetScope& operator=(const StepBudgetScope&) = delete;

private:
    sqlite3* m_db;
};

QByteArray textOfColumn0(const Statement& statement)
{
    if (statement.isNull(0))
        return QByteArray("");
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle(), 0));
    return QByteArray(text ? text : "", sqlite3_column_bytes(statement.handle(), 0));
}

void resultText(sqlite3_context* context, const QByteArray& text)
{
    sqlite3_result_text(context, text.constData(), text.size(), SQLITE_TRANSIENT);
}

// The cache key of the call: integer codes only, as the event table holds them.
std::optional<PayloadStatements::Key> payloadKey(sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER || sqlite3_value_type(argv[1]) != SQLITE_INTEGER)
        return std::nullopt;
    return PayloadStatements::Key{sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1])};
}

// The event's payload query; none when the event has none (no row or NULL).
std::optional<QByteArray> payloadQuery(sqlite3* db, sqlite3_value** argv)
{
    Statement lookup(db, QByteArrayLiteral("select payload_query from event where event_code = ? and event_subcode = ?;"));
    lookup.bindValue(1, argv[0]);
    lookup.bindValue(2, argv[1]);
    if (!lookup.step() || lookup.isNull(0))
        return std::nullopt;
    return textOfColumn0(lookup);
}

// Leaves a kept statement ready for its next run, also after a failure.
class ResetScope
{
public:
    explicit ResetScope(Statement& statement)
        : m_statement(statement)
    {
    }
    ~ResetScope()
    {
        m_statement.reset();
        m_statement.clearBindings();
    }
    ResetScope(const ResetScope&) = delete;
    ResetScope& operator=(const ResetScope&) = delete;

private:
    Statement& m_statement;
};

QByteArray runPayload(sqlite3* db, EventFormatState& state, Statement& payload, sqlite3_value** argv)
{
    const ResetScope reset(payload);
    const int bound = std::min(payload.parameterCount(), kPayloadArguments);
    for (int i = 1; i <= bound; ++i)
        payload.bindValue(i, argv[i + 1]);

    const StepBudgetScope budget(db, state);
    bool row = false;
    try {
        row = payload.step();
    } catch (const Database::Exception&) {
        if (state.remainingSteps < 0)
            throw SqlFailure(
                QStringLiteral("the payload query ran past its budget of %1 steps").arg(kEventFormatStepBudget));
        throw;
    }
    return row ? textOfColumn0(payload) : QByteArray("");
}

void eventFormatData(sqlite3_context* context, int, sqlite3_value** argv)
{
    guardFunction(context, "eventFormatData", [&] {
        auto* state = static_cast<EventFormatState*>(sqlite3_user_data(context));
        sqlite3* db = sqlite3_context_db_handle(context);
        if (state->depth >= kEventFormatMaxDepth)
            throw SqlFailure(QStringLiteral("payload queries nest deeper than %1").arg(kEventFormatMaxDepth));
        const DepthScope depth(*state);

        const std::optional<PayloadStatements::Key> key = state->kept ? payloadKey(argv) : std::nullopt;
        if (key) {
            if (const PayloadStatements::Handle kept = state->kept->find(db, *key)) {
                try {
                    return resultText(context, runPayload(db, *state, *kept, argv));
                } catch (const Database::Exception& e) {
                    if ((e.code() & 0xff) != SQLITE_SCHEMA)
                        throw;
                    state->kept->drop(*key); // expired before it ran: looked up and checked again below
                }
            }
        }
        const std::optional<QByteArray> query = payloadQuery(db, argv);
        if (!query)
            return resultText(context, "");
        const PayloadStatements::Handle payload =
            key ? state->kept->prepareKept(db, *key, *query) : PayloadStatements::prepare(db, *query);
        resultText(context, payload ? runPayload(db, *state, *payload, argv) : QByteArray(""));
    });
}

void deleteState(void* state)
{
    delete static_cast<EventFormatState*>(state);
}

int registerWithState(sqlite3* db, PayloadStatements* kept)
{
    auto* state = new (std::nothrow) EventFormatState;
    if (!state)
        return SQLITE_NOMEM;
    state->kept = kept;
    // SQLite calls deleteState also when the registration fails.
    return sqlite3_create_function_v2(db, "eventFormatData", 5, SQLITE_UTF8 | SQLITE_DIRECTONLY, state, eventFormatData,
                                      nullptr, nullptr, deleteState);
}

} // namespace

int registerEventFormatData(sqlite3* db)
{
    return registerWithState(db, nullptr);
}

int registerEventFormatData(sqlite3* db, PayloadStatements& kept)
{
    return registerWithState(db, &kept);
}

} // namespace KivoSql

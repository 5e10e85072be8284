#include "sqlext/EventFormatData.h"

#include "sqlext/SqlCallback.h"
#include "sqlext/Statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <new>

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

int authorizePayload(void*, int action, const char*, const char*, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

int countSteps(void* data)
{
    auto* state = static_cast<EventFormatState*>(data);
    state->remainingSteps -= kProgressInterval;
    return state->remainingSteps < 0 ? 1 : 0;
}

// Installs the authorizer for the life of the scope.
class AuthorizerScope
{
public:
    explicit AuthorizerScope(sqlite3* db)
        : m_db(db)
    {
        sqlite3_set_authorizer(m_db, authorizePayload, nullptr);
    }
    ~AuthorizerScope() { sqlite3_set_authorizer(m_db, nullptr, nullptr); }
    AuthorizerScope(const AuthorizerScope&) = delete;
    AuthorizerScope& operator=(const AuthorizerScope&) = delete;

private:
    sqlite3* m_db;
};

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

Statement preparePayload(sqlite3* db, const QByteArray& query)
{
    AuthorizerScope authorizer(db);
    Statement statement(db, query);
    bool oneStatement = true;
    try {
        oneStatement = Statement(db, statement.tail()).isEmpty();
    } catch (const Database::Exception&) {
        oneStatement = false;
    }
    if (!oneStatement)
        throw SqlFailure(QStringLiteral("the payload query holds more than one statement"));
    if (!statement.isEmpty() && !statement.isReadOnly())
        throw SqlFailure(QStringLiteral("the payload query is not read-only"));
    return statement;
}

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

void eventFormatData(sqlite3_context* context, int, sqlite3_value** argv)
{
    guardFunction(context, "eventFormatData", [&] {
        auto* state = static_cast<EventFormatState*>(sqlite3_user_data(context));
        sqlite3* db = sqlite3_context_db_handle(context);
        if (state->depth >= kEventFormatMaxDepth)
            throw SqlFailure(QStringLiteral("payload queries nest deeper than %1").arg(kEventFormatMaxDepth));
        const DepthScope depth(*state);

        QByteArray query;
        {
            Statement lookup(db, QByteArrayLiteral(
                                     "select payload_query from event where event_code = ? and event_subcode = ?;"));
            lookup.bindValue(1, argv[0]);
            lookup.bindValue(2, argv[1]);
            if (!lookup.step() || lookup.isNull(0))
                return resultText(context, "");
            query = textOfColumn0(lookup);
        }

        Statement payload = preparePayload(db, query);
        if (payload.isEmpty())
            return resultText(context, "");
        const int bound = std::min(payload.parameterCount(), kPayloadArguments);
        for (int i = 1; i <= bound; ++i)
            payload.bindValue(i, argv[i + 1]);

        const StepBudgetScope budget(db, *state);
        bool row = false;
        try {
            row = payload.step();
        } catch (const Database::Exception&) {
            if (state->remainingSteps < 0)
                throw SqlFailure(QStringLiteral("the payload query ran past its budget of %1 steps")
                                     .arg(kEventFormatStepBudget));
            throw;
        }
        resultText(context, row ? textOfColumn0(payload) : QByteArray(""));
    });
}

void deleteState(void* state)
{
    delete static_cast<EventFormatState*>(state);
}

} // namespace

int registerEventFormatData(sqlite3* db)
{
    auto* state = new (std::nothrow) EventFormatState;
    if (!state)
        return SQLITE_NOMEM;
    // SQLite calls deleteState also when the registration fails.
    return sqlite3_create_function_v2(db, "eventFormatData", 5, SQLITE_UTF8 | SQLITE_DIRECTONLY, state, eventFormatData,
                                      nullptr, nullptr, deleteState);
}

} // namespace KivoSql

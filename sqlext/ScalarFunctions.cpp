/*
 * Registers and implements the SQL helpers for translated text, parameter keys and link ids. The
 * bodies run inside guardFunction, so a failed argument check or query ends as an SQL error. Only
 * tr touches the database; the other two compute from their arguments and are therefore registered
 * as pure.
 */
#include "sqlext/ScalarFunctions.h"

#include "sqlext/RulesModel.h"
#include "sqlext/SqlArguments.h"
#include "sqlext/SqlCallback.h"
#include "sqlext/Statement.h"

#include <sqlite3.h>

namespace KivoSql {

namespace {

constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

void tr(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guardFunction(context, "tr", [&] {
        // The comparison in the order clause is 0 or 1, so a row in the preferred language sorts
        // ahead of the fallback. With "de" preferred and "en" as fallback, the "de" text wins if
        // both exist.
        static const QByteArray sql = QByteArrayLiteral(
            "select text from translatable_text where key == ?1 and (language == preferredLanguage() or "
            "language == ?2) order by (language == ?2) limit 1;");
        // Prepared per call: a statement kept open would stop the connection from closing.
        Statement statement(sqlite3_context_db_handle(context), sql);
        statement.bindValue(1, argv[0]);
        if (argc > 1)
            statement.bindValue(2, argv[1]);
        else
            statement.bindText(2, QStringLiteral("en"));
        if (statement.step())
            sqlite3_result_value(context, sqlite3_column_value(statement.handle(), 0));
        else
            sqlite3_result_value(context, argv[0]);
    });
}

void paramKey(sqlite3_context* context, int, sqlite3_value** argv)
{
    guardFunction(context, "paramKey", [&] {
        const std::optional<int64_t> prefix = integerArgument(argv[0], "prefix");
        const std::optional<int64_t> id = integerArgument(argv[1], "id");
        if (!prefix || !id)
            return sqlite3_result_null(context);
        // Unsigned arithmetic: a negative prefix must not shift into undefined behaviour.
        const uint64_t key = (uint64_t(*prefix) << 24) | (uint64_t(*id) & 0xFFFFFFu);
        sqlite3_result_int64(context, static_cast<int64_t>(key));
    });
}

void isLink(sqlite3_context* context, int, sqlite3_value** argv)
{
    guardFunction(context, "isLink", [&] {
        // Checked first because virtualIdArgument throws for NULL.
        if (isNullArgument(argv[0]))
            return sqlite3_result_null(context);
        sqlite3_result_int(context, isLinkId(virtualIdArgument(argv[0], "the argument")) ? 1 : 0);
    });
}

} // namespace

int registerScalarFunctions(sqlite3* db)
{
    // Each argument count is a registration of its own. The flags leave out SQLITE_DETERMINISTIC
    // because the result depends on table contents and the current language.
    int code = sqlite3_create_function_v2(db, "tr", 1, SQLITE_UTF8, nullptr, tr, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_create_function_v2(db, "tr", 2, SQLITE_UTF8, nullptr, tr, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_create_function_v2(db, "paramKey", 2, kPure, nullptr, paramKey, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_create_function_v2(db, "isLink", 1, kPure, nullptr, isLink, nullptr, nullptr, nullptr);
    return code;
}

} // namespace KivoSql

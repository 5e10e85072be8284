/*
 * Rewrites rules blobs from SQL. A call runs inside guardFunction, reads its ids or pattern from
 * the arguments after the blob, decodes the blob into a RulesModel, hands that to RulePatterns or
 * RulesEdits and sends the re-encoded model back through resultModel. The helpers report failure
 * by throwing SqlFailure, so they must be called within guardFunction, which turns the exception
 * into an SQL error. No state is kept between calls. registerRulesFunctions has to run on a
 * connection before its statements can use the functions.
 */
#include "sqlext/RulesFunctions.h"

#include "sqlext/RulePatterns.h"
#include "sqlext/RulesCodec.h"
#include "sqlext/RulesEdits.h"
#include "sqlext/SqlArguments.h"
#include "sqlext/SqlCallback.h"

#include <sqlite3.h>

#include <functional>

namespace KivoSql {

namespace {

// The result depends on the arguments alone, so SQLite may compute it once for constant arguments
// and may call the function from views and triggers under restrictive schema settings. A function
// that reads tables must not be registered with these flags.
constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

// Throws with the codec's own message, which ends the call before an edit runs.
RulesModel decodeArgument(sqlite3_value* blob)
{
    CodecResult<RulesModel> decoded = rulesCodec().decode(blobArgument(blob));
    if (!decoded.ok())
        throw SqlFailure(decoded.error);
    return std::move(decoded.value);
}

// Both the edit and the encoding can fail, and either error becomes the error of the call. This
// overload serves edits that report failure themselves, such as duplicateWithSub when no virtual
// link is free.
void resultModel(sqlite3_context* context, const CodecResult<RulesModel>& edited)
{
    if (!edited.ok())
        throw SqlFailure(edited.error);
    const CodecResult<QByteArray> bytes = rulesCodec().encode(edited.value);
    if (!bytes.ok())
        throw SqlFailure(bytes.error);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local array is gone once this
    // returns.
    sqlite3_result_blob(context, bytes.value.constData(), bytes.value.size(), SQLITE_TRANSIENT);
}

// For edits that hand back a bare model: it is wrapped as a success, so encoding and its errors
// are still handled in one place.
void resultModel(sqlite3_context* context, RulesModel edited)
{
    resultModel(context, CodecResult<RulesModel>::success(std::move(edited)));
}

// The pattern described by arguments 1.. of rulesAddPattern / rulesDropPattern.
RulePattern patternArguments(int argc, sqlite3_value** argv)
{
    if (argc < 4)
        throw SqlFailure(QStringLiteral("needs a blob, a kind, an output and an input"));
    // sqlite3_value_text gives a null pointer for an SQL NULL, so both uses of kindText replace it
    // before building a string.
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    RulePattern pattern;
    pattern.kind = patternKindFromText(QByteArray(kindText ? kindText : ""));
    pattern.output = virtualIdArgument(argv[2], "the output");
    pattern.input = virtualIdArgument(argv[3], "the input");
    // Arguments after the input are conditions. For rulesAddPattern(blob, 'if', 10, 20, 30, 31)
    // argc is 6 and extra is 2, so the condition is 30 and the negated condition 31.
    const int extra = argc - 4;
    switch (pattern.kind) {
    case RulePatternKind::Simple:
        if (extra > 1)
            throw SqlFailure(QStringLiteral("a simple pattern takes at most one negated condition"));
        if (extra == 1)
            pattern.negatedConditions.push_back(virtualIdArgument(argv[4], "the negated condition"));
        break;
    case RulePatternKind::If:
        if (extra < 1)
            throw SqlFailure(QStringLiteral("an if pattern needs a condition"));
        if (extra > 2)
            throw SqlFailure(QStringLiteral("an if pattern takes a condition and at most one negated condition"));
        pattern.condition = virtualIdArgument(argv[4], "the condition");
        if (extra == 2)
            pattern.negatedConditions.push_back(virtualIdArgument(argv[5], "the negated condition"));
        break;
    case RulePatternKind::Else:
        if (extra < 1)
            throw SqlFailure(QStringLiteral("an else pattern needs at least one negated condition"));
        for (int i = 4; i < argc; ++i)
            pattern.negatedConditions.push_back(virtualIdArgument(argv[i], "a negated condition"));
        break;
    // Reached after the output and the input were read, so a bad id there is reported ahead of a
    // bad kind.
    case RulePatternKind::Unknown:
        throw SqlFailure(QStringLiteral("the kind '%1' is not simple, if or else").arg(QString::fromUtf8(kindText ? kindText : "")));
    }
    return pattern;
}

// Keeps the ids in argument order, duplicates included; one bad id rejects the whole call.
std::vector<uint16_t> idArguments(int argc, sqlite3_value** argv, const char* what)
{
    if (argc < 2)
        throw SqlFailure(QStringLiteral("needs a blob and at least one id"));
    std::vector<uint16_t> ids;
    for (int i = 1; i < argc; ++i)
        ids.push_back(virtualIdArgument(argv[i], what));
    return ids;
}

void rulesAddPattern(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guardFunction(context, "rulesAddPattern", [&] {
        // Read before the blob is decoded, so when both are bad the error names the pattern
        // argument.
        const RulePattern pattern = patternArguments(argc, argv);
        resultModel(context, RulePatterns::add(decodeArgument(argv[0]), pattern));
    });
}

void rulesDropPattern(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guardFunction(context, "rulesDropPattern", [&] {
        const RulePattern pattern = patternArguments(argc, argv);
        resultModel(context, RulePatterns::drop(decodeArgument(argv[0]), pattern));
    });
}

void rulesDropInput(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guardFunction(context, "rulesDropInput", [&] {
        const std::vector<uint16_t> ids = idArguments(argc, argv, "an input");
        resultModel(context, RulesEdits::dropInputs(decodeArgument(argv[0]), ids));
    });
}

void rulesDropOutput(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guardFunction(context, "rulesDropOutput", [&] {
        const std::vector<uint16_t> ids = idArguments(argc, argv, "an output");
        resultModel(context, RulesEdits::dropOutputs(decodeArgument(argv[0]), ids));
    });
}

void rulesDropUnreferenced(sqlite3_context* context, int, sqlite3_value** argv)
{
    guardFunction(context, "rulesDropUnreferenced",
                  [&] { resultModel(context, RulesEdits::dropUnreferenced(decodeArgument(argv[0]))); });
}

void rulesDuplicateWithSub(sqlite3_context* context, int, sqlite3_value** argv)
{
    guardFunction(context, "rulesDuplicateWithSub", [&] {
        // SQLite enforces the count of three given at registration, so argv[1] and argv[2] exist
        // without a check here.
        const uint16_t a = virtualIdArgument(argv[1], "a");
        const uint16_t b = virtualIdArgument(argv[2], "b");
        resultModel(context, RulesEdits::duplicateWithSub(decodeArgument(argv[0]), a, b));
    });
}

void rulesNotToBufferWithSub(sqlite3_context* context, int, sqlite3_value** argv)
{
    guardFunction(context, "rulesNotToBufferWithSub", [&] {
        const uint16_t a = virtualIdArgument(argv[1], "a");
        const uint16_t b = virtualIdArgument(argv[2], "b");
        resultModel(context, RulesEdits::notToBufferWithSub(decodeArgument(argv[0]), a, b));
    });
}

void rulesSubInput(sqlite3_context* context, int, sqlite3_value** argv)
{
    guardFunction(context, "rulesSubInput", [&] {
        const uint16_t a = virtualIdArgument(argv[1], "a");
        const uint16_t b = virtualIdArgument(argv[2], "b");
        resultModel(context, RulesEdits::substituteInput(decodeArgument(argv[0]), a, b));
    });
}

} // namespace

int registerRulesFunctions(sqlite3* db)
{
    struct Entry
    {
        const char* name;
        int argumentCount; // -1: variable
        void (*function)(sqlite3_context*, int, sqlite3_value**);
    };
    // Functions entered with -1 check argc themselves, in patternArguments or idArguments; the
    // others rely on SQLite refusing a wrong count and would read past argv if entered with -1.
    const Entry entries[] = {
        {"rulesAddPattern", -1, rulesAddPattern},
        {"rulesDropPattern", -1, rulesDropPattern},
        {"rulesDropInput", -1, rulesDropInput},
        {"rulesDropOutput", -1, rulesDropOutput},
        {"rulesDropUnreferenced", 1, rulesDropUnreferenced},
        {"rulesDuplicateWithSub", 3, rulesDuplicateWithSub},
        {"rulesNotToBufferWithSub", 3, rulesNotToBufferWithSub},
        {"rulesSubInput", 3, rulesSubInput},
    };
    for (const Entry& entry : entries) {
        const int code = sqlite3_create_function_v2(db, entry.name, entry.argumentCount, kPure, nullptr, entry.function,
                                                    nullptr, nullptr, nullptr);
        // Functions registered before the failing one stay on the connection.
        if (code != SQLITE_OK)
            return code;
    }
    return SQLITE_OK;
}

} // namespace KivoSql

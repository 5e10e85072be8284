/*
 * Exposes a rules blob to SQL as three table-valued functions. Each open function decodes the
 * blob, computes its complete row list up front and returns it in a TableFunctionRows object,
 * whose rowCount and column then answer from memory. The tree and pattern tables first group the
 * rules with RuleForest, and the tree table also queries the calling connection for NAPI
 * requirements while it builds its rows. Failures on the way are thrown as SqlFailure. The column
 * numbers in each column method must follow the column list in the matching TableFunctionSpec at
 * the end.
 */
#include "sqlext/RulesTables.h"

#include "sqlext/NapiTableCodec.h"
#include "sqlext/RuleForest.h"
#include "sqlext/RulePatterns.h"
#include "sqlext/RulesCodec.h"
#include "sqlext/SqlArguments.h"
#include "sqlext/SqlCallback.h"
#include "sqlext/Statement.h"

#include <sqlite3.h>

#include <map>
#include <set>

namespace KivoSql {

namespace {

// Throws with SQLITE_CORRUPT_VTAB instead of the default SQLITE_ERROR, so a caller can tell a bad
// blob by its result code.
RulesModel decodeRules(sqlite3_value* argument)
{
    CodecResult<RulesModel> decoded = rulesCodec().decode(blobArgument(argument));
    if (!decoded.ok())
        throw SqlFailure(decoded.error, SQLITE_CORRUPT_VTAB);
    return std::move(decoded.value);
}

void resultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The UTF-8 copy is local, so SQLite has to take its own copy of it.
    sqlite3_result_text(context, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

// rules -----------------------------------------------------------------------

class RulesRows : public TableFunctionRows
{
public:
    RulesModel model;
    // Index pairs into model, which is why the rows object owns the model: the cells are read
    // after openRules has returned.
    std::vector<std::pair<size_t, size_t>> rows; // (rule, input)

    size_t rowCount() const override { return rows.size(); }
    void column(sqlite3_context* context, size_t row, int column) const override
    {
        const auto [r, i] = rows[row];
        const Rule& rule = model.rules[r];
        // Listed in the order of the columns in rulesTable, since the column number is the index.
        const int64_t values[] = {int64_t(r), int64_t(i), rule.operation, rule.inputs[i].guarded ? 1 : 0,
                                  rule.inputs[i].id, rule.output};
        sqlite3_result_int64(context, values[column]);
    }
};

std::unique_ptr<TableFunctionRows> openRules(sqlite3*, sqlite3_value** arguments)
{
    auto rows = std::make_unique<RulesRows>();
    rows->model = decodeRules(arguments[0]);
    // A rule without inputs adds no pair and so does not appear, yet it still uses up its
    // rule_idx. With input counts 2, 0, 1 the pairs are (0,0), (0,1) and (2,0).
    for (size_t r = 0; r < rows->model.rules.size(); ++r)
        for (size_t i = 0; i < rows->model.rules[r].inputs.size(); ++i)
            rows->rows.push_back({r, i});
    return rows;
}

// rules_tree ------------------------------------------------------------------

// Whether the NAPI table supports a virtual input or output; answers cached.
class NapiSupport
{
public:
    NapiSupport(sqlite3* db, NapiTable table)
        : m_table(std::move(table))
        , m_inputs(db, QByteArrayLiteral("select napi.type, napi.version from virtual_input__napi join napi on "
                                         "napi.id = virtual_input__napi.napi_id where virtual_input_id = ?1;"))
        , m_outputs(db, QByteArrayLiteral("select napi.type, napi.version from virtual_output__napi join napi on "
                                          "napi.id = virtual_output__napi.napi_id where virtual_output_id = ?1;"))
    {
    }

    // An id with no NAPI row needs nothing and is supported. With rows, one match in the table is
    // enough: an id tied to (1, 1) and (1, 2) passes when just (1, 2) is present and fails when
    // neither is.
    bool supports(uint16_t id, bool output)
    {
        // Inputs and outputs have separate caches because the same number can be used as both,
        // with different requirements.
        auto& cache = output ? m_outputCache : m_inputCache;
        const auto found = cache.find(id);
        if (found != cache.end())
            return found->second;
        Statement& query = output ? m_outputs : m_inputs;
        // The statement is reused for each uncached id, and SQLite refuses new bindings on one
        // that has been stepped and not reset.
        query.reset();
        query.bindInt64(1, id);
        bool required = false;
        bool supported = false;
        while (query.step()) {
            required = true;
            const int64_t type = query.columnInt64(0);
            const int64_t version = query.columnInt64(1);
            // The range check comes before the narrowing casts; without it a type of 256 would
            // turn into 0 and could match a wrong entry.
            if (type >= 0 && type <= 0xFF && version >= 0 && version <= 0xFF
                && m_table.contains(uint8_t(type), uint8_t(version)))
                supported = true;
        }
        return cache[id] = !required || supported;
    }

private:
    NapiTable m_table;
    Statement m_inputs;
    Statement m_outputs;
    std::map<uint16_t, bool> m_inputCache;
    std::map<uint16_t, bool> m_outputCache;
};

class RulesTreeRows : public TableFunctionRows
{
public:
    struct Row
    {
        bool typeOK;
        bool napiOK;
        QString description;
        QString normalised;
    };
    std::vector<Row> rows;

    size_t rowCount() const override { return rows.size(); }
    void column(sqlite3_context* context, size_t row, int column) const override
    {
        const Row& r = rows[row];
        switch (column) {
        case 0:
            // There is one row per tree, in forest order, so the row number is the tree index.
            return sqlite3_result_int64(context, int64_t(row));
        case 1:
            return sqlite3_result_int(context, r.typeOK);
        case 2:
            return sqlite3_result_int(context, r.napiOK);
        case 3:
            return resultText(context, r.description);
        default:
            return resultText(context, r.normalised);
        }
    }
};

std::unique_ptr<TableFunctionRows> openRulesTree(sqlite3* db, sqlite3_value** arguments)
{
    const RulesModel model = decodeRules(arguments[0]);
    // Stays empty when no NAPI blob is given; ids tied to a NAPI then fail the check, while untied
    // ids still pass.
    NapiTable table;
    const ByteSpan napiBlob = blobArgument(arguments[1]);
    if (napiBlob.size > 0) {
        CodecResult<NapiTable> decoded = NapiTableCodec::decode(napiBlob);
        if (!decoded.ok())
            throw SqlFailure(decoded.error, SQLITE_CORRUPT_VTAB);
        table = std::move(decoded.value);
    }
    const RuleForest forest(model);
    if (!forest.ok())
        throw SqlFailure(forest.error(), SQLITE_CORRUPT_VTAB);

    auto rows = std::make_unique<RulesTreeRows>();
    // Returns before NapiSupport creates its queries, so a blob without rules works even on a
    // connection that lacks the NAPI tables.
    if (forest.trees().empty())
        return rows;
    // Local to this call: the queries and caches are dropped before the rows are handed over, and
    // a later call sees changed tables.
    NapiSupport napis(db, std::move(table));
    for (const RuleTree& tree : forest.trees()) {
        RulesTreeRows::Row row{tree.consistent, true, forest.description(tree), forest.normalised(tree)};
        if (!tree.consistent)
            row.description += QStringLiteral(" (") + tree.problem + QLatin1Char(')');
        // Members are indexes into model.rules. One unsupported id clears napiOK for the whole
        // tree, and no later id sets it again.
        for (size_t member : tree.members) {
            const Rule& rule = model.rules[member];
            // Links just join rules inside the model, so they are not looked up.
            if (!isLinkId(rule.output) && !napis.supports(rule.output, true))
                row.napiOK = false;
            for (const RuleInput& input : rule.inputs)
                if (!isLinkId(input.id) && !napis.supports(input.id, false))
                    row.napiOK = false;
        }
        rows->rows.push_back(std::move(row));
    }
    return rows;
}

// rules_pattern ---------------------------------------------------------------

class RulesPatternRows : public TableFunctionRows
{
public:
    // Three indexes that locate a cell: the tree, a pattern in that tree, and a negated condition
    // in that pattern.
    struct Row
    {
        size_t tree;
        size_t pattern;
        size_t sub;
    };
    std::vector<PatternTree> trees;
    // Runs parallel to trees; known trees hold an empty pair so that the tree index fits both
    // vectors.
    std::vector<std::pair<QString, QString>> unknownTexts; // per tree, for unknown patterns
    std::vector<Row> rows;

    size_t rowCount() const override { return rows.size(); }
    void column(sqlite3_context* context, size_t row, int column) const override
    {
        const Row& r = rows[row];
        const PatternTree& tree = trees[r.tree];
        const RulePattern& p = tree.patterns[r.pattern];
        switch (column) {
        case 0:
            return sqlite3_result_int64(context, int64_t(r.tree));
        case 1:
            return sqlite3_result_int64(context, int64_t(r.pattern));
        case 2:
            return sqlite3_result_int64(context, int64_t(r.sub));
        case 3:
            // SQLITE_STATIC means SQLite keeps the pointer without copying, so patternKindText
            // must return text that outlives the statement.
            return sqlite3_result_text(context, patternKindText(p.kind), -1, SQLITE_STATIC);
        case 4:
            return sqlite3_result_int(context, p.output);
        case 5:
            if (tree.hasInput)
                return sqlite3_result_int(context, p.input);
            return sqlite3_result_null(context);
        case 6:
            // Tests whether a condition is present, not its value, so a condition with id 0 shows
            // as 0 and not as NULL.
            if (p.condition)
                return sqlite3_result_int(context, *p.condition);
            return sqlite3_result_null(context);
        case 7:
            // False for the single row of a pattern without negated conditions, where sub is 0 and
            // the size is 0 too.
            if (r.sub < p.negatedConditions.size())
                return sqlite3_result_int(context, p.negatedConditions[r.sub]);
            return sqlite3_result_null(context);
        case 8:
            return resultText(context, tree.known ? RulePatterns::description(p) : unknownTexts[r.tree].first);
        default:
            return resultText(context, tree.known ? RulePatterns::normalised(p) : unknownTexts[r.tree].second);
        }
    }
};

std::unique_ptr<TableFunctionRows> openRulesPattern(sqlite3*, sqlite3_value** arguments)
{
    const RulesModel model = decodeRules(arguments[0]);
    const RuleForest forest(model);
    if (!forest.ok())
        throw SqlFailure(forest.error(), SQLITE_CORRUPT_VTAB);
    auto rows = std::make_unique<RulesPatternRows>();
    // The loop below uses one index for this list and for forest.trees(), so both must hold the
    // same trees in the same order.
    rows->trees = RulePatterns::list(model, forest);
    for (size_t t = 0; t < rows->trees.size(); ++t) {
        const PatternTree& tree = rows->trees[t];
        if (tree.known)
            rows->unknownTexts.emplace_back();
        else
            rows->unknownTexts.emplace_back(forest.description(forest.trees()[t]), forest.normalised(forest.trees()[t]));
        for (size_t p = 0; p < tree.patterns.size(); ++p) {
            // At least one row per pattern: no negated conditions give sub 0 alone, three give sub
            // 0, 1 and 2.
            const size_t subs = std::max<size_t>(1, tree.patterns[p].negatedConditions.size());
            for (size_t s = 0; s < subs; ++s)
                rows->rows.push_back({t, p, s});
        }
    }
    return rows;
}

} // namespace

TableFunctionSpec rulesTable()
{
    return {"rules", "rule_idx, input_idx, operation, guarded, input, output", "blob", true, openRules};
}

TableFunctionSpec rulesTreeTable()
{
    return {"rules_tree", "tree_idx, typeOK, napiOK, description, normalised", "blob, napi", false, openRulesTree};
}

TableFunctionSpec rulesPatternTable()
{
    return {"rules_pattern",
            "tree_idx, pattern_idx, sub_pattern_idx, kind, output, input, condition, negatedCondition, description, "
            "normalised",
            "blob", true, openRulesPattern};
}

} // namespace KivoSql

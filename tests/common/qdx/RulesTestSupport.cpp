/*
 * Supports the rules tests with a new reader for each test, hooks on a reader's SQLite connection
 * and builders for rules and navigation blobs. The recorder and the interrupter install their hook
 * when made and clear it when destroyed, so they act just during their lifetime. Rules blobs are
 * built through the process-wide reader, navigation blobs through the codec.
 */
#include "tests/common/qdx/RulesTestSupport.h"

#include "KivoCommon/qdx/KivoQDX.h"
#include "sqlext/UserNavigationCodec.h"
#include "tests/support/SampleQdx.h"

#include <QLocale>

#include <sqlite3.h>

namespace KivoTest {

void FreshSampleQdxTest::SetUp()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    qdx = std::make_unique<KivoQDX>(sampleQdxPath());
    // A fatal failure here makes GoogleTest skip the test body, which needs an open database.
    ASSERT_TRUE(qdx->isOpen());
}

StatementRecorder::StatementRecorder(KivoQDX& qdx)
    : m_db(qdx.connection())
{
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementRecorder::onTrace, this);
}

StatementRecorder::~StatementRecorder()
{
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

int StatementRecorder::onTrace(unsigned, void* context, void* statement, void*)
{
    // The text is newly allocated and has to be released with sqlite3_free. It can be null, for
    // example when memory runs out, and is then recorded as an empty string so that the statement
    // still has an entry.
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    static_cast<StatementRecorder*>(context)->m_statements.append(QString::fromUtf8(sql ? sql : ""));
    sqlite3_free(sql);
    return 0;
}

QStringList StatementRecorder::containing(const QString& text) const
{
    return m_statements.filter(text);
}

StepInterrupter::StepInterrupter(KivoQDX& qdx, int steps)
    : m_db(qdx.connection())
{
    // A non-zero result from the handler makes SQLite stop the running statement with
    // SQLITE_INTERRUPT.
    sqlite3_progress_handler(m_db, steps, [](void*) { return 1; }, nullptr);
}

StepInterrupter::~StepInterrupter()
{
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

std::vector<void*> openStatements(KivoQDX& qdx)
{
    std::vector<void*> statements;
    // Passing null asks for the first statement of the connection, passing a statement asks for
    // the one after it.
    for (sqlite3_stmt* s = sqlite3_next_stmt(qdx.connection(), nullptr); s; s = sqlite3_next_stmt(qdx.connection(), s))
        statements.push_back(s);
    return statements;
}

KivoQdxRules::RulePattern rulePattern(KivoQdxRules::RulePatternKind kind, uint16_t output, uint16_t input,
                                      std::optional<uint16_t> condition, std::vector<uint16_t> negated)
{
    KivoQdxRules::RulePattern pattern;
    pattern.kind = kind;
    pattern.output = output;
    pattern.input = input;
    pattern.condition = condition;
    pattern.negatedConditions = std::move(negated);
    return pattern;
}

QByteArray rulesWith(const std::vector<KivoQdxRules::RulePattern>& patterns)
{
    QByteArray rules("", 0); // empty, not null: a null blob would set nothing
    for (const KivoQdxRules::RulePattern& p : patterns) {
        // Each add works on the blob the previous one returned.
        const KivoQDX::RulesEditResult added = KivoQDX::instance().addRulePattern(rules, p);
        EXPECT_EQ(added.result, KivoQDX::OK);
        rules = added.blob;
    }
    return rules;
}

std::string patternsText(const std::vector<KivoQdxRules::RulePattern>& patterns)
{
    std::string out;
    for (const KivoQdxRules::RulePattern& p : patterns) {
        // Kind 1 with output 5, input 3, condition 7 and negated condition 9 becomes "1:5<-3 if 7
        // !9; ".
        out += std::to_string(int(p.kind)) + ":" + std::to_string(p.output) + "<-" + std::to_string(p.input);
        if (p.condition)
            out += " if " + std::to_string(*p.condition);
        for (uint16_t n : p.negatedConditions)
            out += " !" + std::to_string(n);
        out += "; ";
    }
    return out;
}

QByteArray navigationBlob(const std::vector<NavigationProfile>& profiles)
{
    KivoSql::UserNavigationTable table;
    for (const NavigationProfile& profile : profiles) {
        KivoSql::UserNavigationProfile p;
        p.id = profile.id;
        for (const NavigationFunction& function : profile.functions) {
            KivoSql::UserNavigationFunction f;
            f.id = function.id;
            f.purpose = function.purpose;
            f.prefix = function.prefix;
            p.functions.push_back(f);
        }
        table.profiles.push_back(p);
    }
    return KivoSql::UserNavigationCodec::encode(table);
}

} // namespace KivoTest

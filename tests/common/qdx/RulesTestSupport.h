#pragma once

// Helpers of the rules and selection-tree tests: recording the statements a
// reader runs, making its statements fail part way, and user navigation
// blobs. Rules blobs are built with tests/sqlext/RulesFixtures.h.
#include "KivoCommon/qdx/RulePattern.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KivoQDX;
struct sqlite3;

namespace KivoTest {

// A reader of its own on the sample database for each test, so every cache
// starts empty; English texts.
class FreshSampleQdxTest : public ::testing::Test
{
protected:
    void SetUp() override;

    std::unique_ptr<KivoQDX> qdx;
};

// The SQL of every statement the reader's connection starts while it
// exists, with the bound values written in (sqlite3_expanded_sql).
class StatementRecorder
{
public:
    explicit StatementRecorder(KivoQDX& qdx);
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    const QStringList& statements() const { return m_statements; }
    // The recorded statements that contain text.
    QStringList containing(const QString& text) const;

private:
    static int onTrace(unsigned, void* context, void* statement, void*);

    sqlite3* m_db;
    QStringList m_statements;
};

// Interrupts every statement of the reader's connection (after the given
// number of virtual machine steps) while it exists, so a step ends in an
// error other than a malformed blob.
class StepInterrupter
{
public:
    explicit StepInterrupter(KivoQDX& qdx, int steps = 1);
    ~StepInterrupter();
    StepInterrupter(const StepInterrupter&) = delete;
    StepInterrupter& operator=(const StepInterrupter&) = delete;

private:
    sqlite3* m_db;
};

// The open statements of the reader's connection.
std::vector<void*> openStatements(KivoQDX& qdx);

struct NavigationFunction
{
    uint8_t id;
    uint8_t purpose; // Enums::Purpose as a byte (0xFF unknown)
    uint8_t prefix;
};

struct NavigationProfile
{
    uint8_t id;
    std::vector<NavigationFunction> functions;
};

// A rule pattern: output <- input [if condition] [not each negated condition].
KivoQdxRules::RulePattern rulePattern(KivoQdxRules::RulePatternKind kind, uint16_t output, uint16_t input,
                                      std::optional<uint16_t> condition = std::nullopt,
                                      std::vector<uint16_t> negated = {});

// A rules blob made by the rules functions of the process's reader from
// an empty one, adding the patterns in order (each add is expected to work).
QByteArray rulesWith(const std::vector<KivoQdxRules::RulePattern>& patterns);

// Patterns as text for messages and comparisons: "kind:output<-input if c !n; ".
std::string patternsText(const std::vector<KivoQdxRules::RulePattern>& patterns);

// A user navigation (user profile table) blob.
QByteArray navigationBlob(const std::vector<NavigationProfile>& profiles);

} // namespace KivoTest

/*
 * Builds rule models from short calls, converts them to and from blobs through the rules codec,
 * and teaches gtest to print them. Tests nest plain and guarded inputs in rules and rules in a
 * model, then compare models directly or pass the encoded bytes to SQL.
 */
#pragma once

#include "sqlext/RulesCodec.h"
#include "sqlext/RulesModel.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

// Small builders for rule models in tests. "~12" style guards are spelled
// with guarded(12).
namespace RulesFixtures {

inline KivoSql::RuleInput plain(uint16_t id)
{
    return {id, false};
}

inline KivoSql::RuleInput guarded(uint16_t id)
{
    return {id, true};
}

inline KivoSql::Rule rule(uint8_t operation, uint16_t output, std::initializer_list<KivoSql::RuleInput> inputs)
{
    // The fields are set by position, with inputs before output, although the builders take the
    // output first.
    return KivoSql::Rule{operation, std::vector<KivoSql::RuleInput>(inputs), output};
}

inline KivoSql::Rule andRule(uint16_t output, std::initializer_list<KivoSql::RuleInput> inputs)
{
    return rule(KivoSql::RuleAnd, output, inputs);
}

inline KivoSql::Rule orRule(uint16_t output, std::initializer_list<KivoSql::RuleInput> inputs)
{
    return rule(KivoSql::RuleOr, output, inputs);
}

inline KivoSql::RulesModel model(std::initializer_list<KivoSql::Rule> rules)
{
    return KivoSql::RulesModel{std::vector<KivoSql::Rule>(rules)};
}

inline QByteArray blobOf(const KivoSql::RulesModel& rules)
{
    const KivoSql::CodecResult<QByteArray> encoded = KivoSql::rulesCodec().encode(rules);
    // The ASSERT macros of gtest need a void function, so a failure is recorded here and the value
    // is still returned.
    EXPECT_TRUE(encoded.ok()) << encoded.error.toStdString();
    return encoded.value;
}

inline KivoSql::RulesModel modelOf(const QByteArray& blob)
{
    const KivoSql::CodecResult<KivoSql::RulesModel> decoded = KivoSql::rulesCodec().decode(blob);
    EXPECT_TRUE(decoded.ok()) << decoded.error.toStdString();
    return decoded.value;
}

} // namespace RulesFixtures

namespace KivoSql {

// Placed in the namespace of the type so that gtest finds it by argument lookup. The operation is
// cast to int because an 8-bit value would print as a character; andRule(35, {plain(12),
// guarded(1)}) gives "op0->35(12 ~1 )".
inline void PrintTo(const Rule& rule, std::ostream* out)
{
    *out << "op" << int(rule.operation) << "->" << rule.output << "(";
    for (const RuleInput& input : rule.inputs)
        *out << (input.guarded ? "~" : "") << input.id << " ";
    *out << ")";
}

inline void PrintTo(const RulesModel& model, std::ostream* out)
{
    *out << "{";
    for (const Rule& rule : model.rules) {
        PrintTo(rule, out);
        *out << "; ";
    }
    *out << "}";
}

} // namespace KivoSql

#include "sqlext/RulesCodec.h"

#include <algorithm>

namespace KivoSql {

namespace {
constexpr uint8_t kGuardedFlag = 0x01;
constexpr size_t kRuleHeaderBytes = 4;
constexpr size_t kInputBytes = 3;
} // namespace

CodecResult<RulesModel> RulesBlobCodec::decode(ByteSpan bytes) const
{
    using Result = CodecResult<RulesModel>;
    RulesModel model;
    if (bytes.size == 0)
        return Result::success(model);
    ByteReader reader(bytes);
    uint8_t format = 0;
    uint16_t count = 0;
    if (!reader.readU8(format) || !reader.readU16(count))
        return Result::failure(model, QStringLiteral("rules blob needs a 3-byte header, %1 bytes present").arg(bytes.size));
    if (format != kFormat)
        return Result::failure(model, QStringLiteral("rules blob has format %1, only %2 is known").arg(format).arg(kFormat));

    model.rules.reserve(std::min<size_t>(count, reader.remaining() / (kRuleHeaderBytes + kInputBytes)));
    for (unsigned r = 0; r < count; ++r) {
        const size_t start = reader.offset();
        Rule rule;
        uint8_t inputCount = 0;
        if (!reader.readU8(rule.operation) || !reader.readU16(rule.output) || !reader.readU8(inputCount))
            return Result::failure(std::move(model),
                                   QStringLiteral("rule %1 at offset %2: record header cut short").arg(r).arg(start));
        if (inputCount == 0)
            return Result::failure(std::move(model), QStringLiteral("rule %1 at offset %2 has no inputs").arg(r).arg(start));
        if (reader.remaining() < kInputBytes * inputCount)
            return Result::failure(std::move(model), QStringLiteral("rule %1 at offset %2 announces %3 inputs, %4 bytes remain")
                                                         .arg(r)
                                                         .arg(start)
                                                         .arg(inputCount)
                                                         .arg(reader.remaining()));
        rule.inputs.resize(inputCount);
        for (unsigned i = 0; i < inputCount; ++i) {
            uint8_t flags = 0;
            reader.readU16(rule.inputs[i].id);
            reader.readU8(flags);
            if (flags & ~kGuardedFlag)
                return Result::failure(std::move(model), QStringLiteral("rule %1 at offset %2, input %3: reserved flag bits 0x%4 set")
                                                             .arg(r)
                                                             .arg(start)
                                                             .arg(i)
                                                             .arg(flags & ~kGuardedFlag, 2, 16, QLatin1Char('0')));
            rule.inputs[i].guarded = flags & kGuardedFlag;
        }
        model.rules.push_back(std::move(rule));
    }
    if (!reader.atEnd())
        return Result::failure(std::move(model),
                               QStringLiteral("%1 bytes after the last of %2 rules").arg(reader.remaining()).arg(count));
    return Result::success(std::move(model));
}

CodecResult<QByteArray> RulesBlobCodec::encode(const RulesModel& model) const
{
    using Result = CodecResult<QByteArray>;
    if (model.rules.size() > kMaxRules)
        return Result::failure(QByteArray(), QStringLiteral("%1 rules, at most %2 fit").arg(model.rules.size()).arg(kMaxRules));
    QByteArray out;
    appendU8(out, kFormat);
    appendU16(out, static_cast<uint16_t>(model.rules.size()));
    for (size_t r = 0; r < model.rules.size(); ++r) {
        const Rule& rule = model.rules[r];
        if (rule.inputs.empty() || rule.inputs.size() > kMaxInputs)
            return Result::failure(QByteArray(), QStringLiteral("rule %1 has %2 inputs, 1 to %3 fit")
                                                     .arg(r)
                                                     .arg(rule.inputs.size())
                                                     .arg(kMaxInputs));
        appendU8(out, rule.operation);
        appendU16(out, rule.output);
        appendU8(out, static_cast<uint8_t>(rule.inputs.size()));
        for (const RuleInput& input : rule.inputs) {
            appendU16(out, input.id);
            appendU8(out, input.guarded ? kGuardedFlag : 0);
        }
    }
    return Result::success(out);
}

const RulesCodec& rulesCodec()
{
    static const RulesBlobCodec codec;
    return codec;
}

} // namespace KivoSql

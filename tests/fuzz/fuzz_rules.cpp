// Fuzzes the rules codec and everything built on a decoded model: trees and
// their texts, the pattern view and the edits. Checks that an accepted blob
// encodes back byte for byte, that every edit result can be encoded, and that
// adding a pattern and dropping it again gives the same patterns back.
#include "sqlext/RuleForest.h"
#include "sqlext/RulePatterns.h"
#include "sqlext/RulesCodec.h"
#include "sqlext/RulesEdits.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

using namespace KivoSql;

namespace {

// A model with more rules than this stops after the encoding and tree checks: 64 rules still go
// through the edits, 65 do not.
constexpr size_t kMaxEditedRules = 64;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void requireEncodes(const RulesModel& model)
{
    require(rulesCodec().encode(model).ok());
}

// The presence flag sits beside value_or(0) so that a missing condition and condition 0 stay
// apart.
auto key(const RulePattern& p)
{
    return std::make_tuple(int(p.kind), p.output, p.input, p.condition.value_or(0), bool(p.condition),
                           p.negatedConditions);
}

// Collects the patterns of all trees in key order, duplicates kept, so that two models compare
// however their rules are arranged. Aborts when the trees cannot be built, so an edit that breaks
// the forest fails here.
std::vector<RulePattern> sortedPatterns(const RulesModel& model)
{
    const RuleForest forest(model);
    require(forest.ok());
    std::vector<RulePattern> all;
    for (const PatternTree& tree : RulePatterns::list(model, forest))
        all.insert(all.end(), tree.patterns.begin(), tree.patterns.end());
    std::sort(all.begin(), all.end(), [](const RulePattern& a, const RulePattern& b) { return key(a) < key(b); });
    return all;
}

// A pattern made from the first input bytes.
RulePattern patternFrom(const uint8_t* data, size_t size)
{
    // Positions past the end read as 0, so even an empty range makes a whole pattern.
    auto byteAt = [&](size_t i) { return i < size ? data[i] : uint8_t(0); };
    RulePattern p;
    p.kind = RulePatternKind(1 + byteAt(0) % 3);
    p.output = uint16_t(byteAt(1) % 64);
    p.input = uint16_t(byteAt(2) % 64);
    if (p.kind == RulePatternKind::If)
        p.condition = uint16_t(byteAt(3) % 64);
    // Else gets a negated condition every time, the other kinds only when byte 4 is odd. Byte 4 =
    // 3 gives 767 for any kind; byte 4 = 2 gives byte 5 % 64 for Else and nothing for the rest.
    if (p.kind == RulePatternKind::Else || byteAt(4) % 2)
        p.negatedConditions.push_back(byteAt(4) % 2 ? 767 : uint16_t(byteAt(5) % 64));
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CodecResult<RulesModel> decoded = rulesCodec().decode(ByteSpan(data, size));
    if (!decoded.ok())
        return 0;
    const RulesModel& model = decoded.value;
    const CodecResult<QByteArray> encoded = rulesCodec().encode(model);
    require(encoded.ok());
    // An empty input that is accepted only has to encode; its bytes are not compared.
    if (size > 0)
        require(encoded.value == QByteArray(reinterpret_cast<const char*>(data), int(size)));

    const RuleForest forest(model);
    if (!forest.ok())
        return 0;
    for (const RuleTree& tree : forest.trees()) {
        require(forest.description(tree).size() < RuleForest::kMaxTextLength + 600);
        forest.normalised(tree);
    }
    RulePatterns::list(model, forest);

    if (model.rules.size() > kMaxEditedRules)
        return 0;
    // An id the model uses, so the edits have something to work on; an empty model runs through
    // them with 1.
    const uint16_t someId = model.rules.empty() ? 1 : model.rules.front().inputs.front().id;
    requireEncodes(RulesEdits::dropInputs(model, {someId}));
    requireEncodes(RulesEdits::dropOutputs(model, {model.rules.empty() ? uint16_t(1) : model.rules.back().output}));
    requireEncodes(RulesEdits::dropUnreferenced(model));
    requireEncodes(RulesEdits::notToBufferWithSub(model, someId, 868));
    requireEncodes(RulesEdits::substituteInput(model, someId, 869));
    const CodecResult<RulesModel> duplicated = RulesEdits::duplicateWithSub(model, someId, 870);
    if (duplicated.ok())
        requireEncodes(duplicated.value);

    // Taken from the middle of the same input: of 20 bytes, the pattern reads bytes 10 to 15.
    const RulePattern pattern = patternFrom(data + size / 2, size - size / 2);
    const std::vector<RulePattern> before = sortedPatterns(model);
    const CodecResult<RulesModel> added = RulePatterns::add(model, pattern);
    if (!added.ok())
        return 0;
    requireEncodes(added.value);
    // Leaves the kind out, so a pattern with the same ids counts as the added one whatever kind it
    // is listed under.
    auto sameTerm = [&pattern](const RulePattern& p) {
        return p.output == pattern.output && p.input == pattern.input && p.condition == pattern.condition
            && p.negatedConditions == pattern.negatedConditions;
    };
    const std::vector<RulePattern> with = sortedPatterns(added.value);
    require(std::any_of(with.begin(), with.end(), sameTerm));
    const bool wasThere = std::any_of(before.begin(), before.end(), sameTerm);
    const CodecResult<RulesModel> dropped = RulePatterns::drop(added.value, pattern);
    require(dropped.ok());
    requireEncodes(dropped.value);
    // Had the pattern been there already, the drop could take the earlier one away too, so the
    // lists are compared only for a new one.
    if (!wasThere) {
        const std::vector<RulePattern> after = sortedPatterns(dropped.value);
        require(after.size() == before.size());
        for (size_t i = 0; i < after.size(); ++i)
            require(key(after[i]) == key(before[i]));
    }
    return 0;
}

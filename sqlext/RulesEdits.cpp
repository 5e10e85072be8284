#include "sqlext/RulesEdits.h"

#include "sqlext/RuleForest.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace KivoSql {

namespace {

constexpr size_t kLinkCount = size_t(kLastLinkId) - kFirstLinkId + 1;

// Removes rules and inputs as the drop edits describe, on a copy of the model.
class RuleRemoval
{
public:
    explicit RuleRemoval(const RulesModel& model)
        : m_rules(model.rules)
        , m_alive(model.rules.size(), true)
    {
        for (size_t r = 0; r < m_rules.size(); ++r) {
            m_producers[m_rules[r].output].push_back(r);
            for (const RuleInput& input : m_rules[r].inputs)
                if (m_readers[input.id].empty() || m_readers[input.id].back() != r)
                    m_readers[input.id].push_back(r);
        }
    }

    void removeProducersOf(uint16_t id)
    {
        const auto found = m_producers.find(id);
        if (found == m_producers.end())
            return;
        for (size_t r : found->second)
            if (m_alive[r])
                kill(r);
    }

    // The id is never active again.
    void markInactive(uint16_t id)
    {
        if (m_inactive.insert(id).second)
            m_queue.push_back(id);
    }

    void propagate()
    {
        while (!m_queue.empty()) {
            const uint16_t id = m_queue.front();
            m_queue.pop_front();
            const auto found = m_readers.find(id);
            if (found == m_readers.end())
                continue;
            for (size_t r : found->second)
                if (m_alive[r])
                    dropFrom(r, id);
        }
    }

    // Producers of links that only removed rules read.
    void removeUnreadProducers()
    {
        std::vector<size_t> aliveReaders(kLinkCount, 0);
        for (size_t r = 0; r < m_rules.size(); ++r)
            if (m_alive[r])
                for (const RuleInput& input : m_rules[r].inputs)
                    if (isLinkId(input.id))
                        ++aliveReaders[input.id - kFirstLinkId];
        while (!m_unreadCandidates.empty()) {
            const uint16_t link = m_unreadCandidates.front();
            m_unreadCandidates.pop_front();
            if (aliveReaders[link - kFirstLinkId] > 0)
                continue;
            for (size_t r : m_producers[link]) {
                if (!m_alive[r])
                    continue;
                m_alive[r] = false;
                for (const RuleInput& input : m_rules[r].inputs) {
                    if (!isLinkId(input.id))
                        continue;
                    --aliveReaders[input.id - kFirstLinkId];
                    m_unreadCandidates.push_back(input.id);
                }
            }
        }
    }

    // Follows every consequence of the removals so far and gives the model.
    RulesModel finish()
    {
        propagate();
        removeUnreadProducers();
        return result();
    }

    RulesModel result() const
    {
        RulesModel model;
        for (size_t r = 0; r < m_rules.size(); ++r)
            if (m_alive[r])
                model.rules.push_back(m_rules[r]);
        return model;
    }

private:
    void kill(size_t r)
    {
        m_alive[r] = false;
        for (const RuleInput& input : m_rules[r].inputs)
            if (isLinkId(input.id))
                m_unreadCandidates.push_back(input.id);
        const uint16_t output = m_rules[r].output;
        if (!isLinkId(output))
            return;
        const std::vector<size_t>& producers = m_producers[output];
        if (std::none_of(producers.begin(), producers.end(), [this](size_t p) { return m_alive[p]; }))
            markInactive(output);
    }

    void dropFrom(size_t r, uint16_t id)
    {
        Rule& rule = m_rules[r];
        const bool readPlain = std::any_of(rule.inputs.begin(), rule.inputs.end(),
                                           [id](const RuleInput& i) { return i.id == id && !i.guarded; });
        const bool readGuarded = std::any_of(rule.inputs.begin(), rule.inputs.end(),
                                             [id](const RuleInput& i) { return i.id == id && i.guarded; });
        bool goes = false;
        if (rule.operation == RuleAnd) {
            goes = readPlain;
            if (!goes)
                eraseInputs(rule, id, true);
        } else if (rule.operation == RuleOr) {
            goes = readGuarded;
            if (!goes)
                eraseInputs(rule, id, false);
        } else {
            goes = readPlain || readGuarded;
        }
        if (goes || rule.inputs.empty())
            kill(r);
    }

    static void eraseInputs(Rule& rule, uint16_t id, bool guarded)
    {
        rule.inputs.erase(std::remove_if(rule.inputs.begin(), rule.inputs.end(),
                                         [&](const RuleInput& i) { return i.id == id && i.guarded == guarded; }),
                          rule.inputs.end());
    }

    std::vector<Rule> m_rules;
    std::vector<bool> m_alive;
    std::unordered_map<uint16_t, std::vector<size_t>> m_producers;
    std::unordered_map<uint16_t, std::vector<size_t>> m_readers;
    std::unordered_set<uint16_t> m_inactive;
    std::deque<uint16_t> m_queue;
    std::deque<uint16_t> m_unreadCandidates;
};

} // namespace

RulesModel RulesEdits::dropInputs(const RulesModel& model, const std::vector<uint16_t>& ids)
{
    RuleRemoval removal(model);
    for (uint16_t id : ids)
        removal.markInactive(id);
    return removal.finish();
}

RulesModel RulesEdits::dropOutputs(const RulesModel& model, const std::vector<uint16_t>& ids)
{
    RuleRemoval removal(model);
    for (uint16_t id : ids)
        removal.removeProducersOf(id);
    return removal.finish();
}

RulesModel RulesEdits::dropUnreferenced(const RulesModel& model)
{
    const std::vector<Rule>& rules = model.rules;
    std::vector<std::vector<size_t>> producers(kLinkCount);
    for (size_t r = 0; r < rules.size(); ++r)
        if (isLinkId(rules[r].output))
            producers[rules[r].output - kFirstLinkId].push_back(r);

    std::vector<bool> kept(rules.size(), false);
    std::vector<size_t> pending;
    for (size_t r = 0; r < rules.size(); ++r)
        if (!isLinkId(rules[r].output)) {
            kept[r] = true;
            pending.push_back(r);
        }
    while (!pending.empty()) {
        const size_t r = pending.back();
        pending.pop_back();
        for (const RuleInput& input : rules[r].inputs) {
            if (!isLinkId(input.id))
                continue;
            for (size_t p : producers[input.id - kFirstLinkId])
                if (!kept[p]) {
                    kept[p] = true;
                    pending.push_back(p);
                }
        }
    }
    RulesModel result;
    for (size_t r = 0; r < rules.size(); ++r)
        if (kept[r])
            result.rules.push_back(rules[r]);
    return result;
}

CodecResult<RulesModel> RulesEdits::duplicateWithSub(const RulesModel& model, uint16_t a, uint16_t b)
{
    const RuleForest forest(model);
    if (!forest.ok())
        return CodecResult<RulesModel>::failure(model, forest.error());
    std::bitset<kLinkCount> used;
    for (const Rule& rule : model.rules) {
        if (isLinkId(rule.output))
            used.set(rule.output - kFirstLinkId);
        for (const RuleInput& input : rule.inputs)
            if (isLinkId(input.id))
                used.set(input.id - kFirstLinkId);
    }
    size_t nextFree = 0;

    RulesModel result = model;
    for (const RuleTree& tree : forest.trees()) {
        const bool readsA = std::any_of(tree.members.begin(), tree.members.end(), [&](size_t r) {
            const std::vector<RuleInput>& inputs = model.rules[r].inputs;
            return std::any_of(inputs.begin(), inputs.end(), [a](const RuleInput& i) { return i.id == a; });
        });
        if (!readsA)
            continue;
        std::unordered_map<uint16_t, uint16_t> fresh;
        for (size_t r : tree.members) {
            const uint16_t output = model.rules[r].output;
            if (!isLinkId(output) || fresh.count(output))
                continue;
            while (nextFree < kLinkCount && used.test(nextFree))
                ++nextFree;
            if (nextFree == kLinkCount)
                return CodecResult<RulesModel>::failure(model, QStringLiteral("no virtual link is free"));
            used.set(nextFree);
            fresh[output] = static_cast<uint16_t>(kFirstLinkId + nextFree);
        }
        auto renamed = [&fresh](uint16_t id) {
            const auto found = fresh.find(id);
            return found == fresh.end() ? id : found->second;
        };
        for (size_t r : tree.members) {
            Rule copy = model.rules[r];
            copy.output = renamed(copy.output);
            for (RuleInput& input : copy.inputs)
                input.id = input.id == a ? b : renamed(input.id);
            result.rules.push_back(std::move(copy));
        }
    }
    return CodecResult<RulesModel>::success(std::move(result));
}

RulesModel RulesEdits::notToBufferWithSub(const RulesModel& model, uint16_t a, uint16_t b)
{
    RulesModel result = model;
    for (Rule& rule : result.rules) {
        if (rule.operation != RuleNot || rule.inputs.empty() || rule.inputs.front().id != a)
            continue;
        rule.operation = RuleBuffer;
        for (RuleInput& input : rule.inputs)
            if (input.id == a)
                input.id = b;
    }
    return result;
}

RulesModel RulesEdits::substituteInput(const RulesModel& model, uint16_t a, uint16_t b)
{
    RulesModel result = model;
    for (Rule& rule : result.rules)
        for (RuleInput& input : rule.inputs)
            if (input.id == a)
                input.id = b;
    return result;
}

} // namespace KivoSql

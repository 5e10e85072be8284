/*
 * Answers an owner's questions from public fields that a test fills in, and keeps the state
 * reported to it so that the test can read it back.
 */
#pragma once

#include "KivoCommon/kivoparams/set/ParameterSetOwner.h"

#include <map>

namespace KivoTest {

// A system with the modules a test gives it.
class FakeParameterSetOwner : public Kivo::ParameterSetOwner
{
public:
    std::optional<std::vector<NodeFacts>> nodes() const override { return nodeList; }
    std::vector<NodeFacts> nodesInVariantGroup(uint16_t base) const override
    {
        std::vector<NodeFacts> group;
        if (nodeList) {
            for (const NodeFacts& node : *nodeList) {
                // The group is the half-open range of 50 variants from base: 100 takes 100 to 149
                // and leaves 150. Without a node list the result is empty.
                if (node.hardwareVariant >= base && node.hardwareVariant < base + 50)
                    group.push_back(node);
            }
        }
        return group;
    }
    std::optional<double> hardwareParameterOrDefault(const NodeFacts*, int32_t type) const override
    {
        // The node is ignored: one value per type serves all nodes, and an unlisted type gives
        // none.
        const auto it = hardwareParameters.find(type);
        return it == hardwareParameters.end() ? std::nullopt : std::optional<double>(it->second);
    }
    void cacheParameter54State(int32_t state) override { parameter54State = state; }

    std::optional<std::vector<NodeFacts>> nodeList; // none: no node container
    std::map<int32_t, double> hardwareParameters;
    int32_t parameter54State = -1;
};

} // namespace KivoTest

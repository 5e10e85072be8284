#pragma once

#include "KivoCommon/VersionList.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Kivo {

// What a parameter set asks of the system (chair or document) that holds it:
// the facts of its modules and their hardware parameters. The system model
// implements it; the set holds it by weak pointer (setSystem).
//
// Thread affinity: called on the parameter set's thread; an implementation
// guards its own node list.
class ParameterSetOwner
{
public:
    struct NodeFacts
    {
        uint8_t nodeId = 0;
        uint16_t hardwareVariant = 0;
        uint8_t moduleKey = 0;
        VersionList hardwareVersion; // {major, minor, 0, 0}
        VersionList firmwareVersion;
        std::vector<uint16_t> liveDiagnosticsStreams; // empty without capability record
    };

    virtual ~ParameterSetOwner() = default;

    // The modules in container order; none when the system has no node
    // container.
    virtual std::optional<std::vector<NodeFacts>> nodes() const = 0;
    // The modules whose hardware variant lies in [base, base + 50); group 0
    // holds the main modules.
    virtual std::vector<NodeFacts> nodesInVariantGroup(uint16_t base) const = 0;
    // The node's factory parameter of that type, else the type's default;
    // none for a type without default. No node: the plain defaults.
    virtual std::optional<double> hardwareParameterOrDefault(const NodeFacts* node, int32_t type) const = 0;
    // The set's latest parameter-54 state, kept for when the system has no set.
    virtual void cacheParameter54State(int32_t state) = 0;
};

} // namespace Kivo

#pragma once

#include "KivoCommon/kivoparams/set/ParameterSetOwner.h"

#include <memory>

namespace Kivo {

class Node;
class System;

// The facts a parameter set asks of its system, read from the system's
// nodes. A member of the system; the set holds it through a shared pointer
// that shares the system's ownership, so it expires with the system.
//
// Thread affinity: called on the set's thread; every query works on a copy
// of the node list (System::nodeSnapshot).
class SystemSetOwner : public ParameterSetOwner
{
public:
    explicit SystemSetOwner(System& system)
        : m_system(system)
    {
    }

    std::optional<std::vector<NodeFacts>> nodes() const override;
    std::vector<NodeFacts> nodesInVariantGroup(uint16_t base) const override;
    std::optional<double> hardwareParameterOrDefault(const NodeFacts* node, int32_t type) const override;
    void cacheParameter54State(int32_t state) override;

    static NodeFacts factsOf(const std::shared_ptr<Node>& node);

private:
    System& m_system;
};

} // namespace Kivo

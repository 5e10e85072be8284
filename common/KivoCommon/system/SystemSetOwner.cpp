/*
 * Answers a parameter set's questions by turning live nodes into plain NodeFacts values, so the
 * caller holds copies and no node pointers. Where a query needs the node again, it is found
 * through the id stored in the facts.
 */
#include "KivoCommon/system/SystemSetOwner.h"

#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

namespace Kivo {

// The node must not be null. Without live diagnostics the stream list keeps its default.
ParameterSetOwner::NodeFacts SystemSetOwner::factsOf(const std::shared_ptr<Node>& node)
{
    NodeFacts facts;
    facts.nodeId = node->nodeId();
    facts.hardwareVariant = node->hardwareVariant();
    facts.moduleKey = node->moduleKey();
    facts.hardwareVersion = node->hardwareVersion();
    facts.firmwareVersion = Node::firmwareVersionList(node, -1);
    if (const auto live = node->liveDiagnosticsInfo())
        facts.liveDiagnosticsStreams = live->values;
    return facts;
}

// The optional always holds a value here: a system without nodes gives an empty list, not nullopt.
std::optional<std::vector<ParameterSetOwner::NodeFacts>> SystemSetOwner::nodes() const
{
    std::vector<NodeFacts> facts;
    for (const std::shared_ptr<Node>& node : m_system.nodeSnapshot())
        facts.push_back(factsOf(node));
    return facts;
}

std::vector<ParameterSetOwner::NodeFacts> SystemSetOwner::nodesInVariantGroup(uint16_t base) const
{
    std::vector<NodeFacts> facts;
    for (const std::shared_ptr<Node>& node : m_system.nodesInVariantGroup(int(base)))
        facts.push_back(factsOf(node));
    return facts;
}

std::optional<double> SystemSetOwner::hardwareParameterOrDefault(const NodeFacts* node, int32_t type) const
{
    // Null facts, or an id no longer in the list, pass a null node on.
    const std::shared_ptr<Node> found = node ? m_system.findNodeById(node->nodeId) : nullptr;
    const std::shared_ptr<ParameterSet> set = m_system.parameterSet();
    // The Kivo:: qualifier is needed because this member hides the free function of the same name.
    const std::shared_ptr<FactoryParameter> parameter = Kivo::hardwareParameterOrDefault(found, uint32_t(type), set.get());
    if (!parameter)
        return std::nullopt;
    return parameter->doubleValue();
}

void SystemSetOwner::cacheParameter54State(int32_t state)
{
    m_system.cacheParameter54State(state);
}

} // namespace Kivo

/*
 * Puts factory-made or adopted parameters into a set and passes each published change on to the
 * update of the others. An update may publish a change of its own, so relay can re-enter itself
 * through the signal, and m_depth counts how far that chain has gone.
 */
#include "tests/common/kivoparams/RelayingParameterSet.h"

#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace KivoTest {

namespace {
// Hooks that keep answering each other would never end; the set relays a
// bounded chain.
constexpr int maxRelayDepth = 16;
} // namespace

std::shared_ptr<Kivo::Parameter> RelayingParameterSet::makeParameter(uint32_t id, bool isVirtual, uint8_t prefix)
{
    std::shared_ptr<Kivo::Parameter> parameter =
        Kivo::createParameter(addMetaParameter(sampleDefinition(id, isVirtual)), prefix);
    if (!parameter)
        throw std::runtime_error("the factory made no object");
    adopt(parameter, prefix);
    return parameter;
}

void RelayingParameterSet::adopt(const std::shared_ptr<Kivo::Parameter>& parameter, uint8_t prefix)
{
    if (parameter->pid().baseId() == 0)
        parameter->setPrefix(prefix);
    // shared_from_this() needs a std::shared_ptr that already owns the set; without one it throws
    // std::bad_weak_ptr.
    parameter->setParameterSet(shared_from_this());
    add(parameter);
    Kivo::Parameter* source = parameter.get();
    // The lambda captures a raw pointer, because a shared one held by the parameter's own
    // connection would keep the parameter alive for good.
    QObject::connect(source, &Kivo::Parameter::dataChanged,
                     [this, source](const Kivo::ParameterProperties& changes) { relay(source, changes); });
}

void RelayingParameterSet::relay(Kivo::Parameter* source, const Kivo::ParameterProperties& changes)
{
    if (m_depth >= maxRelayDepth) {
        ADD_FAILURE() << "changes keep relaying";
        return;
    }
    ++m_depth;
    ++relayed;
    Kivo::ParameterPropertyRoles roles;
    for (const auto& entry : changes)
        roles.insert(entry.first);
    // Works on a copy, so an update that adds or removes parameters can't invalidate the loop.
    const std::vector<std::shared_ptr<Kivo::Parameter>> others = parameters;
    for (const std::shared_ptr<Kivo::Parameter>& other : others) {
        if (other.get() != source)
            other->update(source, &roles);
    }
    --m_depth;
}

void RelayingParameterSet::finaliseAll()
{
    const std::vector<std::shared_ptr<Kivo::Parameter>> all = parameters;
    for (const std::shared_ptr<Kivo::Parameter>& parameter : all)
        parameter->finalise();
}

} // namespace KivoTest

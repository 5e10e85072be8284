#pragma once

// A parameter set for the kinds whose hooks talk to each other: parameters
// are made by the factory from the sample's definitions and every change a
// parameter publishes reaches the others' update, as the parameter set does.
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <memory>
#include <stdexcept>

namespace KivoTest {

// Made with std::make_shared (its parameters hold it by weak pointer).
class RelayingParameterSet : public TestParameterSet, public std::enable_shared_from_this<RelayingParameterSet>
{
public:
    // The factory's object for the sample definition (stored id or virtual
    // base id) at the prefix, in this set, its changes relayed. Throws
    // std::runtime_error when the factory makes no object of that class.
    template<typename Kind = Kivo::Parameter>
    std::shared_ptr<Kind> make(uint32_t id, bool isVirtual, uint8_t prefix = 1)
    {
        std::shared_ptr<Kind> typed = std::dynamic_pointer_cast<Kind>(makeParameter(id, isVirtual, prefix));
        if (!typed)
            throw std::runtime_error("the factory made another class");
        return typed;
    }
    // Adds a parameter made elsewhere (a test subclass of a kind) and relays it.
    void adopt(const std::shared_ptr<Kivo::Parameter>& parameter, uint8_t prefix);
    // finalise() on every parameter, as the set does once it is populated.
    void finaliseAll();

    // How many changes were relayed (each to every other parameter).
    int relayed = 0;

private:
    std::shared_ptr<Kivo::Parameter> makeParameter(uint32_t id, bool isVirtual, uint8_t prefix);
    void relay(Kivo::Parameter* source, const Kivo::ParameterProperties& changes);

    int m_depth = 0;
};

} // namespace KivoTest

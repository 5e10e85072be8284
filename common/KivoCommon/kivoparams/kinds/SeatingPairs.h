#pragma once

#include "KivoCommon/kivoparams/values/PId.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Kivo {

class Parameter;
class ParameterSet_ParameterInterface;

// The stored parameters behind the derived seating parameters of one seating
// function (all at the function's prefix). The seating input type (743)
// chooses which of two pairs is in use; the other pair holds notInUse.
//
// Thread affinity: that of the parameter set.
class SeatingPairs
{
public:
    using Pair = std::array<uint32_t, 2>;
    static constexpr uint32_t inputTypeId = 743;
    static constexpr uint32_t notInUse = 255;
    // The concerns: the pair used with input type 0 and the one used with 1.
    static constexpr std::array<Pair, 2> operatingMode{{{700, 711}, {733, 734}}};
    static constexpr std::array<Pair, 2> motion{{{739, 740}, {741, 742}}};
    static constexpr std::array<Pair, 2> speed{{{735, 736}, {737, 738}}};

    // The set (may be null) must outlive the object.
    SeatingPairs(const ParameterSet_ParameterInterface* set, uint8_t prefix);

    // The input type's value; none without a set or without the parameter.
    std::optional<uint32_t> inputType() const;
    // Input type 0 or 1: the index of the pair in use.
    std::optional<int> activeIndex() const;

    std::shared_ptr<Parameter> stored(uint32_t baseId) const;
    std::shared_ptr<Parameter> derived(uint32_t virtualBaseId) const;
    // The stored ids of both pairs at the prefix.
    std::vector<PId> ids(const std::array<Pair, 2>& concern) const;
    // Any stored parameter of the concern is dirty.
    bool anyModified(const std::array<Pair, 2>& concern) const;
    // Writes through the parameter's own setWordValue; a missing one is skipped.
    void write(uint32_t baseId, ScalarValue value) const;

private:
    const ParameterSet_ParameterInterface* m_set;
    uint8_t m_prefix;
};

// Sets a flag for the length of a scope, so that a derived parameter can tell
// the updates caused by its own writes.
class SeatingWriteScope
{
public:
    explicit SeatingWriteScope(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~SeatingWriteScope() { m_flag = false; }
    SeatingWriteScope(const SeatingWriteScope&) = delete;
    SeatingWriteScope& operator=(const SeatingWriteScope&) = delete;

private:
    bool& m_flag;
};

} // namespace Kivo

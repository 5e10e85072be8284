/*
 * Translates between one seating mode and two pairs of stored selectors, of which the seating
 * input type picks the one in use. An edit enters through applyValue, which writes the table's row
 * into the active pair and 255 into the other. A change in the set enters through
 * doUpdateWordValueHook, which searches the same table in reverse. Both paths end in doValidate,
 * which judges the stored pairs rather than the mode value. The m_updating flag keeps the
 * parameter from reacting to its own writes.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_SeatingOperatingMode.h"

#include "KivoCommon/kivoparams/kinds/SeatingPairs.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

namespace {

constexpr uint32_t notInUse = SeatingPairs::notInUse;

} // namespace

// Used in both directions: writePairs looks a row up by mode, the update hook scans for a row by
// its pair. Pairs must therefore stay unique, or the scan would settle on the lowest mode. The 255
// row lets a pair marked as not in use read back as mode 255.
const std::map<uint32_t, std::array<uint32_t, 2>>& Parameter_Enum_SeatingOperatingMode::seatingOperatingModeTable()
{
    static const std::map<uint32_t, std::array<uint32_t, 2>> table = {
        {0, {0, 1}},
        {1, {2, 3}},
        {2, {6, 6}},
        {notInUse, {notInUse, notInUse}},
    };
    return table;
}

void Parameter_Enum_SeatingOperatingMode::applyValue(ScalarData& data, uint32_t value)
{
    data.value = ScalarValue::fromRaw(int32_t(value));
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const SeatingPairs pairs(set.get(), pid().prefix());
    // With no active pair nothing is stored; the mode is still kept in data and the validity tells
    // the state.
    if (const std::optional<int> active = pairs.activeIndex()) {
        const SeatingWriteScope writing(m_updating);
        writePairs(value, *active);
    }
    // Has to follow the writes, because doValidate reads the stored pairs and not the value just
    // set.
    data.validity = doValidate(set.get());
}

void Parameter_Enum_SeatingOperatingMode::writePairs(uint32_t mode, int active)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const SeatingPairs pairs(set.get(), pid().prefix());
    const SeatingPairs::Pair& used = SeatingPairs::operatingMode[size_t(active)];
    // The active index is 0 or 1, so 1 - active is the other pair. Mode 1 with input type 0 stores
    // 2 and 3 in the first pair and 255 twice in the second.
    const SeatingPairs::Pair& unused = SeatingPairs::operatingMode[size_t(1 - active)];
    const auto& table = seatingOperatingModeTable();
    // A mode without a row leaves the pair in use as it is.
    if (const auto row = table.find(mode); row != table.end()) {
        pairs.write(used[0], ScalarValue::fromRaw(int32_t(row->second[0])));
        pairs.write(used[1], ScalarValue::fromRaw(int32_t(row->second[1])));
    }
    pairs.write(unused[0], ScalarValue::fromRaw(int32_t(notInUse)));
    pairs.write(unused[1], ScalarValue::fromRaw(int32_t(notInUse)));
}

void Parameter_Enum_SeatingOperatingMode::doUpdateWordValueHook(ScalarData& data, Parameter*,
                                                                const ParameterPropertyRoles*)
{
    // The pair is written one value at a time. Going from mode 0 to mode 1 passes through (2, 1),
    // which matches no row and must not be read back.
    if (m_updating)
        return;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set) {
        data.validity = doValidate(nullptr);
        return;
    }
    const SeatingPairs pairs(set.get(), pid().prefix());
    if (const std::optional<int> active = pairs.activeIndex()) {
        const SeatingPairs::Pair& used = SeatingPairs::operatingMode[size_t(*active)];
        const std::shared_ptr<Parameter> first = pairs.stored(used[0]);
        const std::shared_ptr<Parameter> second = pairs.stored(used[1]);
        if (first && second) {
            const std::array<uint32_t, 2> values{first->wordValue().toUInt(), second->wordValue().toUInt()};
            // A pair of no row keeps the mode shown (reported by the validity).
            for (const auto& [mode, pair] : seatingOperatingModeTable()) {
                if (pair == values) {
                    data.value = ScalarValue::fromRaw(int32_t(mode));
                    break;
                }
            }
        }
    }
    data.validity = doValidate(set.get());
    // The mode itself is not stored, so its modified state is taken from the stored values of both
    // pairs, including the one not in use.
    data.dirtyOverride = pairs.anyModified(SeatingPairs::operatingMode) ? 1 : 0;
}

void Parameter_Enum_SeatingOperatingMode::doPropertiesHook(ParameterProperties& properties) const
{
    if (m_updating)
        return;
    Parameter_Enum::doPropertiesHook(properties);
}

Validity Parameter_Enum_SeatingOperatingMode::doValidate(const ParameterSet_ParameterInterface* set) const
{
    if (!set)
        return Validity::Orphan;
    const SeatingPairs pairs(set, pid().prefix());
    const std::optional<uint32_t> type = pairs.inputType();
    if (!type)
        return Validity::ControlledNotFound;
    if (*type == 2) {
        for (const SeatingPairs::Pair& pair : SeatingPairs::operatingMode) {
            for (uint32_t baseId : pair) {
                if (const std::shared_ptr<Parameter> stored = pairs.stored(baseId))
                    stored->validate(nullptr);
            }
        }
        return Validity::Valid;
    }
    // Must come before the indexing below: only types 0 and 1 select a pair, and 1 - *type would
    // wrap for a larger one.
    if (*type > 1)
        return Validity::Valid;
    const SeatingPairs::Pair& used = SeatingPairs::operatingMode[*type];
    const SeatingPairs::Pair& unused = SeatingPairs::operatingMode[1 - *type];
    const std::shared_ptr<Parameter> first = pairs.stored(used[0]);
    const std::shared_ptr<Parameter> second = pairs.stored(used[1]);
    if (!first || !second)
        return Validity::ControlledNotFound;
    const std::array<uint32_t, 2> values{first->wordValue().toUInt(), second->wordValue().toUInt()};
    bool mapped = false;
    for (const auto& row : seatingOperatingModeTable())
        mapped = mapped || row.second == values;
    if (!mapped)
        return Validity::ControlledMappingError;
    // A missing value in the unused pair is tolerated; one that is present must hold 255,
    // otherwise both pairs would claim a mode.
    for (uint32_t baseId : unused) {
        const std::shared_ptr<Parameter> other = pairs.stored(baseId);
        if (other && other->wordValue().toUInt() != notInUse)
            return Validity::ControlledInconsistent;
    }
    return Validity::Valid;
}

} // namespace Kivo

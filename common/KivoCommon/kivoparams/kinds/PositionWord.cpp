#include "KivoCommon/kivoparams/kinds/PositionWord.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

#include <QVariant>

#include <cstdint>

namespace Kivo::PositionWord {

namespace {

constexpr uint32_t firstChannelId = 1141;

std::array<Row, 13> makeRows()
{
    std::array<Row, 13> table{};
    for (uint32_t i = 0; i < table.size(); ++i) {
        // Words 1151 to 1153 serve actuator channels 15 to 17; 11 to 14 have none.
        const uint8_t prefix = uint8_t(i < 10 ? i + 1 : i + 5);
        table[i] = Row{firstChannelId + i, prefix, 100111 + i, 100131 + i, 100151 + i, 100171 + i};
    }
    return table;
}

} // namespace

const std::array<Row, 13>& rows()
{
    static const std::array<Row, 13> table = makeRows();
    return table;
}

const Row* rowOfChannel(uint32_t channelId)
{
    for (const Row& row : rows()) {
        if (row.channelId == channelId)
            return &row;
    }
    return nullptr;
}

const Row* rowOfDerived(uint32_t virtualBaseId)
{
    for (const Row& row : rows()) {
        if (virtualBaseId == row.sequenceOrderId || virtualBaseId == row.angleTargetId
            || virtualBaseId == row.linearTargetId || virtualBaseId == row.switchTargetId)
            return &row;
    }
    return nullptr;
}

int32_t target(uint32_t word)
{
    return int16_t(uint16_t(word & 0xFFFFu));
}

uint8_t targetKind(uint32_t word)
{
    return uint8_t((word >> 16) & 0xFFu);
}

int32_t sequenceOrder(uint32_t word)
{
    return int8_t(uint8_t(word >> 24));
}

bool holdsTarget(int32_t targetValue)
{
    return targetValue >= INT16_MIN && targetValue <= INT16_MAX;
}

bool holdsSequenceOrder(int32_t order)
{
    return order >= INT8_MIN && order <= INT8_MAX;
}

uint32_t withSequenceOrder(uint32_t word, int32_t order)
{
    return (word & 0x00FFFFFFu) | ((uint32_t(order) & 0xFFu) << 24);
}

uint32_t withTarget(uint32_t word, uint8_t kind, int32_t targetValue)
{
    return (word & 0xFF000000u) | (uint32_t(kind) << 16) | (uint32_t(targetValue) & 0xFFFFu);
}

std::shared_ptr<Parameter> channelAt(const ParameterSet_ParameterInterface& set, const Row& row, uint8_t prefix)
{
    return set.findParameter(PId(row.channelId, prefix, false));
}

std::shared_ptr<Parameter> channelOfDerived(const ParameterSet_ParameterInterface& set, const PId& derived)
{
    const Row* row = rowOfDerived(derived.baseId());
    return row ? channelAt(set, *row, derived.prefix()) : nullptr;
}

std::optional<uint32_t> controlType(const ParameterSet_ParameterInterface& set, const Row& row)
{
    const std::shared_ptr<Parameter> type = set.findParameter(PId(positionControlTypeId, row.actuatorPrefix, false));
    if (!type)
        return std::nullopt;
    return type->wordValue().toUInt();
}

bool isWordChange(const Row& row, uint8_t prefix, const Parameter* changed, const ParameterPropertyRoles* roles)
{
    return changed && roles && roles->count(ParameterPropertyRole::ValueRevision) != 0
           && changed->pid() == PId(row.channelId, prefix, false);
}

void writeWord(Parameter& channel, uint32_t word)
{
    channel.setValue(QVariant(int(word)));
}

} // namespace Kivo::PositionWord

#include "KivoCommon/kivoparams/items/QuadrantTables.h"

#include <algorithm>
#include <array>

namespace Kivo::ControlIO {

namespace {

constexpr uint32_t firstModeId = 100020;
constexpr uint32_t lastOutputId = 100035;
constexpr uint32_t firstStoredId = 401;
constexpr int32_t modeCount = 4;

// The output codes with mode variants: code X with mode m drives X + m - 1.
const std::vector<int32_t>& variantCodes()
{
    static const std::vector<int32_t> codes = [] {
        std::vector<int32_t> list{25600};
        for (int32_t code = 26505; code <= 26625; code += 8)
            list.push_back(code);
        for (int32_t code : {25664, 25672, 25680, 25688, 25696, 25712, 25728, 25776, 25832, 25840, 25848, 25856,
                             25864, 25880, 25896})
            list.push_back(code);
        return list;
    }();
    return codes;
}

bool isVariantCode(int32_t code)
{
    const std::vector<int32_t>& codes = variantCodes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// One slot: its mode id and its inputs, the alternate one of a first slot
// apart.
struct Slot
{
    uint32_t modeId;
    uint16_t input;
    std::optional<uint16_t> alternateInput;
};

constexpr std::array<Slot, 8> slots{{
    {100020, 7993, 7992},
    {100022, 7994, std::nullopt},
    {100024, 7996, 7995},
    {100026, 7997, std::nullopt},
    {100028, 7999, 7998},
    {100030, 8000, std::nullopt},
    {100032, 8002, 8001},
    {100034, 8003, std::nullopt},
}};

const Slot* slotOfMode(uint32_t modeId)
{
    const auto it = std::find_if(slots.begin(), slots.end(), [modeId](const Slot& s) { return s.modeId == modeId; });
    return it == slots.end() ? nullptr : &*it;
}

const QuadrantOutputRow* rowOfOutput(uint16_t virtualOutput)
{
    const std::vector<QuadrantOutputRow>& rows = quadrantOutputTable();
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [virtualOutput](const QuadrantOutputRow& row) { return row.virtualOutput() == virtualOutput; });
    return it == rows.end() ? nullptr : &*it;
}

} // namespace

const std::vector<QuadrantOutputRow>& quadrantOutputTable()
{
    static const std::vector<QuadrantOutputRow> rows = [] {
        std::vector<QuadrantOutputRow> table{
            // Lighting outputs (0x7004 + offset) and the two further outputs, without variants.
            {65555, 0, 28676, 0, 0},
            {65553, 0, 28676, 1, 0},
            {65552, 0, 28676, 2, 0},
            {65554, 0, 28676, 3, 0},
            {65536, 0, 16389, 0, 0},
            {65537, 0, 16390, 0, 0},
        };
        for (int32_t code : variantCodes()) {
            for (int32_t mode = 1; mode <= modeCount; ++mode)
                table.push_back({code, mode, code, mode - 1, 1});
        }
        return table;
    }();
    return rows;
}

const std::vector<QuadrantInputRow>& quadrantInputTable()
{
    static const std::vector<QuadrantInputRow> rows = [] {
        std::vector<QuadrantInputRow> table;
        for (const Slot& slot : slots) {
            for (uint32_t id : {slot.modeId, slot.modeId + 1}) {
                if (slot.alternateInput)
                    table.push_back({int32_t(id), true, *slot.alternateInput});
                table.push_back({int32_t(id), false, slot.input});
            }
        }
        return table;
    }();
    return rows;
}

int32_t quadrantModeIndexOfOutput(uint16_t virtualOutput)
{
    const QuadrantOutputRow* row = rowOfOutput(virtualOutput);
    return row ? row->modeIndex : 0;
}

std::optional<int32_t> quadrantOutputCodeOfOutput(uint16_t virtualOutput)
{
    const QuadrantOutputRow* row = rowOfOutput(virtualOutput);
    return row ? std::optional<int32_t>(row->outputCode) : std::nullopt;
}

std::optional<VirtualId> quadrantVirtualOutput(int32_t outputCode, int32_t modeIndex)
{
    for (const QuadrantOutputRow& row : quadrantOutputTable()) {
        if (row.outputCode == outputCode && row.modeIndex == modeIndex)
            return VirtualId(VIDRole_Output, row.virtualOutput());
    }
    return std::nullopt;
}

bool isSelectableQuadrantOutput(uint16_t virtualOutput)
{
    const QuadrantOutputRow* row = rowOfOutput(virtualOutput);
    return row && row->selectable != 0;
}

bool isSelectableQuadrantOutputCode(int32_t outputCode)
{
    const std::vector<QuadrantOutputRow>& rows = quadrantOutputTable();
    return std::any_of(rows.begin(), rows.end(), [outputCode](const QuadrantOutputRow& row) {
        return row.outputCode == outputCode && row.selectable != 0;
    });
}

int32_t quadrantInputId(int32_t quadrantParameterId, bool alternate)
{
    for (const QuadrantInputRow& row : quadrantInputTable()) {
        if (row.quadrantParameterId == quadrantParameterId && row.alternate == alternate)
            return row.inputId;
    }
    return 0;
}

std::vector<uint16_t> quadrantInputIds(uint32_t modeId)
{
    const Slot* slot = slotOfMode(modeId);
    if (!slot)
        return {};
    if (slot->alternateInput)
        return {slot->input, *slot->alternateInput};
    return {slot->input};
}

uint32_t quadrantStoredParameterId(uint32_t outputId)
{
    return isQuadrantOutputParameterId(outputId) ? firstStoredId + (outputId - (firstModeId + 1)) : 0;
}

std::optional<uint32_t> quadrantSiblingOutputId(uint32_t modeId)
{
    const Slot* slot = slotOfMode(modeId);
    if (!slot || !slot->alternateInput)
        return std::nullopt;
    return modeId + 3;
}

int32_t quadrantModeIndexFromByte(uint8_t value)
{
    return value >= 1 && value <= modeCount ? value : 0;
}

bool usesAlternateQuadrantInput(int32_t outputCode, int32_t modeIndex)
{
    if (outputCode == 65536 || outputCode == 65537)
        return true;
    if (isVariantCode(outputCode))
        return modeIndex == 1;
    return false;
}

bool isListedQuadrantOutput(uint16_t value)
{
    if (value == 16389 || value == 16390)
        return true;
    return value != 25600 && isVariantCode(value);
}

bool isQuadrantModeParameterId(uint32_t id)
{
    return id >= firstModeId && id <= lastOutputId && id % 2 == 0;
}

bool isQuadrantOutputParameterId(uint32_t id)
{
    return id >= firstModeId && id <= lastOutputId && id % 2 == 1;
}

bool isFirstQuadrantOutputParameterId(uint32_t id)
{
    return isQuadrantOutputParameterId(id) && (id - (firstModeId + 1)) % 4 == 0;
}

bool isSecondQuadrantOutputParameterId(uint32_t id)
{
    return isQuadrantOutputParameterId(id) && (id - (firstModeId + 1)) % 4 == 2;
}

bool isQuadrantStoredParameterId(uint32_t id)
{
    return id >= firstStoredId && id <= firstStoredId + 14 && id % 2 == 1;
}

} // namespace Kivo::ControlIO

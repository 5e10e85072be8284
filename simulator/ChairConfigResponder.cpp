// The simulated chair's configuration stored: list, names, store, restore,
// delete, and the progress of the copy a store or restore starts.
#include "simulator/RequestHandlers.h"

#include "comms/messages/ChairConfigChairSide.h"

#include <algorithm>

namespace KivoChairSim {

namespace {

using namespace KivoComms;

// Slots are numbered 1 to 8 in the requests; slot n is bit n - 1 of the
// valid-slots mask.
bool isSlotNumber(int slot)
{
    return slot >= 1 && slot <= ReplyValidChairConfigs::SlotCount;
}

// A copy reports progress for this many polls, then done.
constexpr int CopyPolls = 4;
enum CopyStatus : int32_t { CopyIdle = 0, Copying = 1, CopyDone = 2 };

// Gives a pointer into the stored list, or null when nothing is stored under that number. Adding
// or erasing entries can invalidate it, so use it before the list changes.
ChairConfigSlot* slotOf(ChairState& state, int slot)
{
    auto& stored = state.chair.chairConfigs;
    const auto found
        = std::find_if(stored.begin(), stored.end(), [slot](const ChairConfigSlot& s) { return s.slot == slot; });
    return found == stored.end() ? nullptr : &*found;
}

HandlerResult validConfigs(ChairState& state, const ByteVector&)
{
    ReplyValidChairConfigs reply;
    // With slots 1 and 3 stored, the bits are 0x01 and 0x04, together 0x05. Numbers outside the
    // range are skipped because slot 0 would shift by a negative count and slot 9 would not fit
    // the byte.
    for (const ChairConfigSlot& slot : state.chair.chairConfigs)
        if (isSlotNumber(slot.slot))
            reply.validSlots |= static_cast<uint8_t>(1u << (slot.slot - 1));
    return HandlerResult::answer(ReplyValidChairConfigs::Type, encodeReply(reply));
}

HandlerResult configName(ChairState& state, const ByteVector& payload)
{
    const std::optional<RequestChairConfigName> request = readRequest<RequestChairConfigName>(state, payload);
    if (!request)
        return refusedPayload(RequestChairConfigName::Type);
    const ChairConfigSlot* slot = slotOf(state, request->slot);
    // No range check is needed here: a number without an entry is refused the same way, be it an
    // unused 3 or a 9.
    if (!slot) {
        state.refuse("RequestChairConfigName: slot " + std::to_string(request->slot) + " is empty");
        return refusedPayload(RequestChairConfigName::Type);
    }
    ReplyChairConfigName reply;
    reply.name = slot->name;
    return HandlerResult::answer(ReplyChairConfigName::Type, encodeReply(reply));
}

HandlerResult restoreConfig(ChairState& state, const ByteVector& payload)
{
    const std::optional<RestoreChairConfig> request = readRequest<RestoreChairConfig>(state, payload);
    if (!request)
        return refusedPayload(RestoreChairConfig::Type);
    // The slot only has to exist. The poll counter alone stands for the copy, and the stored
    // entries stay as they are.
    if (!slotOf(state, request->slot)) {
        state.refuse("RestoreChairConfig: slot " + std::to_string(request->slot) + " is empty");
        return refusedPayload(RestoreChairConfig::Type);
    }
    // The copy into the current configuration runs as a store's does.
    state.copyPolls = 0;
    return HandlerResult::generalStatus(RestoreChairConfig::Type, GenericStatusResponse::Success);
}

HandlerResult storeConfig(ChairState& state, const ByteVector& payload)
{
    const std::optional<StoreChairConfig> request = readRequest<StoreChairConfig>(state, payload);
    if (!request)
        return refusedPayload(StoreChairConfig::Type);
    // Unlike a restore, a store may create the entry, so the number has to be checked first.
    // Otherwise a slot 9 would be added to the list and validConfigs() would leave it out.
    if (!isSlotNumber(request->slot)) {
        state.refuse("StoreChairConfig: no slot " + std::to_string(request->slot));
        return refusedPayload(StoreChairConfig::Type);
    }
    // Storing into a used slot keeps its entry and name. Only a new one gets a default name, such
    // as "Configuration 3" for slot 3.
    if (!slotOf(state, request->slot))
        state.chair.chairConfigs.push_back(
            ChairConfigSlot{request->slot, "Configuration " + std::to_string(request->slot)});
    // Zero means started but not yet polled. A store during a running copy begins the count again.
    state.copyPolls = 0;
    return HandlerResult::generalStatus(StoreChairConfig::Type, GenericStatusResponse::Success);
}

HandlerResult deleteConfig(ChairState& state, const ByteVector& payload)
{
    const std::optional<DeleteChairConfig> request = readRequest<DeleteChairConfig>(state, payload);
    if (!request)
        return refusedPayload(DeleteChairConfig::Type);
    auto& stored = state.chair.chairConfigs;
    // Deleting an empty slot is no error: nothing matches, the erased range is empty and the reply
    // is the same.
    stored.erase(std::remove_if(stored.begin(), stored.end(),
                               [&request](const ChairConfigSlot& s) { return s.slot == request->slot; }),
                stored.end());
    return HandlerResult::programmingStatus(0);
}

// Progress advances with each poll, not with time. After a start at 0, polls one to four report
// 20, 40, 60 and 80 percent as copying, and the fifth reports done with 100. That last poll sets
// the counter to -1, so done is seen once and later polls read idle until the next store or
// restore. Dividing by CopyPolls + 1 keeps 100 for the done reply.
HandlerResult copyStatus(ChairState& state, const ByteVector&)
{
    ReplyChairConfigCopyStatus reply;
    if (state.copyPolls < 0) {
        reply.copyStatus = CopyIdle;
    } else if (++state.copyPolls <= CopyPolls) {
        reply.copyStatus = Copying;
        reply.progress = static_cast<uint8_t>(state.copyPolls * 100 / (CopyPolls + 1));
    } else {
        reply.copyStatus = CopyDone;
        reply.progress = 100;
        state.copyPolls = -1;
    }
    return HandlerResult::answer(ReplyChairConfigCopyStatus::Type, encodeReply(reply));
}

} // namespace

void addChairConfigHandlers(RequestHandlers& handlers)
{
    // The handlers have internal linkage, so a new one can be reached from other sources only once
    // it is added here under its request type.
    handlers.add(RequestValidChairConfigs::Type, &validConfigs);
    handlers.add(RequestChairConfigName::Type, &configName);
    handlers.add(RestoreChairConfig::Type, &restoreConfig);
    handlers.add(StoreChairConfig::Type, &storeConfig);
    handlers.add(DeleteChairConfig::Type, &deleteConfig);
    handlers.add(RequestChairConfigCopyStatus::Type, &copyStatus);
}

} // namespace KivoChairSim

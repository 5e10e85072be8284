// The firmware-upgrade window of the simulated chair: enable, memory writes,
// complete and time stamp, in firmware-upgrade mode only.
#include "simulator/FirmwareImageHeader.h"
#include "simulator/RequestHandlers.h"

#include "comms/messages/FirmwareUpgradeChairSide.h"
#include "comms/messages/HandshakeMessages.h"

namespace KivoChairSim {

namespace {

using namespace KivoComms;

// The node's hardware parameter with the block size of compressed upgrades.
constexpr uint16_t BlockSizeParameter = 116;
constexpr uint8_t Refused = 1;

// The node of an upgrade request, when the chair is ready for one.
const NodeProfile* upgradeNode(ChairState& state, const char* kind, uint8_t nodeId)
{
    // The mode is tested before the node, so outside firmware-upgrade mode even an unknown node is
    // refused for the mode. Either way the reason is recorded here and the caller only has to
    // handle null.
    if (state.chair.mode != RequestModeSwitch::FirmwareUpgradeMode) {
        state.refuse(std::string(kind) + ": not in firmware-upgrade mode");
        return nullptr;
    }
    const NodeProfile* node = state.chair.node(nodeId);
    if (!node)
        state.refuse(std::string(kind) + ": no node " + std::to_string(nodeId));
    return node;
}

// Turns a window verdict into the reply message of the request, with the reason kept on the
// chair's side: the reply itself carries just the node and the acknowledge code. Reply must have
// the fields node and acknowledge.
template <typename Reply>
HandlerResult acknowledge(uint8_t node, const FirmwareWindow::Verdict& verdict, ChairState& state, const char* kind)
{
    if (verdict.acknowledge != 0)
        state.refuse(std::string(kind) + ": " + verdict.refusal);
    Reply reply;
    reply.node = node;
    reply.acknowledge = verdict.acknowledge;
    return HandlerResult::answer(Reply::Type, encodeReply(reply));
}

HandlerResult writeEnable(ChairState& state, const ByteVector& payload)
{
    const std::optional<FUGWriteEnable> request = readRequest<FUGWriteEnable>(state, payload);
    if (!request)
        return refusedPayload(FUGWriteEnable::Type);
    // A refusal uses the same reply type as a success, so the node is filled in before the checks.
    FUGWriteEnableReply reply;
    reply.node = request->node;
    const NodeProfile* node = upgradeNode(state, "FUGWriteEnable", request->node);
    if (!node) {
        reply.acknowledge = Refused;
        return HandlerResult::answer(FUGWriteEnableReply::Type, encodeReply(reply));
    }
    // A node without the parameter gets block size 0. Plain upgrades never look at it, while
    // FirmwareWindow refuses to complete a compressed block with it.
    const uint32_t blockSize = static_cast<uint32_t>(node->hardwareParameter(BlockSizeParameter).value_or(0));
    // The verdict needs no check, as enable() accepts every request. The alignment and multiple
    // returned to the tool are the node's own values; the window treats a 0 in them as 1.
    state.firmware.enable(*request, node->firmwareAlignment, node->firmwareMultiple, blockSize);
    reply.offsetAlignment = node->firmwareAlignment;
    reply.lengthMultiple = node->firmwareMultiple;
    return HandlerResult::answer(FUGWriteEnableReply::Type, encodeReply(reply));
}

HandlerResult writeMemory(ChairState& state, const ByteVector& payload)
{
    const std::optional<FUGWriteMemory> request = readRequest<FUGWriteMemory>(state, payload);
    if (!request)
        return refusedPayload(FUGWriteMemory::Type);
    // Starts out refused, so a request that fails the mode or node check is answered with
    // acknowledge 1 and never reaches the window.
    FirmwareWindow::Verdict verdict{Refused, {}};
    if (upgradeNode(state, "FUGWriteMemory", request->node))
        verdict = state.firmware.write(*request);
    return acknowledge<FUGWriteMemoryReply>(request->node, verdict, state, "FUGWriteMemory");
}

HandlerResult writeComplete(ChairState& state, const ByteVector& payload)
{
    const std::optional<FUGWriteComplete> request = readRequest<FUGWriteComplete>(state, payload);
    if (!request)
        return refusedPayload(FUGWriteComplete::Type);
    // Refused until the window says otherwise, as for a memory write. When the mode or node check
    // fails, complete() is not called and an open window stays open.
    FirmwareWindow::Verdict verdict{Refused, {}};
    if (upgradeNode(state, "FUGWriteComplete", request->node))
        verdict = state.firmware.complete(*request);
    return acknowledge<FUGWriteCompleteReply>(request->node, verdict, state, "FUGWriteComplete");
}

// The record of the slot the image type names, made when the node has none.
VersionInformation::ApplicationRecord& slotRecord(std::vector<VersionInformation::ApplicationRecord>& records,
                                                  uint8_t slot)
{
    for (auto& record : records)
        if (record.slot == slot)
            return record;
    VersionInformation::ApplicationRecord added;
    added.slot = slot;
    added.flagBit0 = true;
    added.supportsFirmwareUpgrade = true;
    added.firmwareUpgradeVersion = 1;
    // The returned reference points into the vector and holds only until another record is added,
    // so callers fill it in at once.
    records.push_back(added);
    return records.back();
}

// The node runs what a verified image of ours says it is.
void install(NodeProfile& node, const FirmwareImageHeader& header, const TimeStamp& time)
{
    // Types from 256 on name asset slots: 258 is asset slot 2, while type 2 is application slot 2.
    // The two live in separate record lists, so equal slot numbers do not collide.
    const bool asset = header.imageType >= FirmwareImageHeader::FirstAssetType;
    const int slot = asset ? header.imageType - FirmwareImageHeader::FirstAssetType : header.imageType;
    auto& record = slotRecord(asset ? node.assets : node.version.applications, uint8_t(slot));
    record.applicationId = header.applicationId;
    record.softwareVersionMajor = header.major;
    record.softwareVersionMinor = header.minor;
    // Keeps the low 10 bits, so a header revision of 1025 is reported as 1.
    record.softwareRevision = uint16_t(header.revision & 0x3FF);
    record.softwareBuild = header.build;
    record.timeStamp = time;
}

// The upgraded node reports its new firmware, only now that the image came
// whole and its CRC matched: what our own images name, otherwise the
// running application's build counts up and carries the upgrade's time.
HandlerResult timeStamp(ChairState& state, const ByteVector& payload)
{
    // This request has no reply, so a malformed payload, a wrong mode or an unknown node ends in
    // silence towards the tool as well.
    const std::optional<FUGTimeStamp> request = readRequest<FUGTimeStamp>(state, payload);
    if (!request || !upgradeNode(state, "FUGTimeStamp", request->node))
        return HandlerResult::nothing();
    // Takes the image off the waiting list, so a second time stamp without a new upgrade in
    // between lands in the refusal below. The pointer leads into the window's image list and is
    // used before another image can be added.
    const FirmwareWindow::Image* image = state.firmware.timeStamp(*request);
    if (!image) {
        state.refuse("FUGTimeStamp: node " + std::to_string(request->node) + " has no new image");
        return HandlerResult::nothing();
    }
    // Looked up again because upgradeNode returns a const pointer; it cannot be null here, since
    // that call already found the node.
    NodeProfile* node = state.chair.node(request->node);
    if (const std::optional<FirmwareImageHeader> header = FirmwareImageHeader::decode(image->bytes)) {
        install(*node, *header, request->time);
        return HandlerResult::nothing();
    }
    // For an image without our header only the record in the current application slot changes.
    // When no record has that slot, the node's versions stay as they were.
    for (auto& application : node->version.applications) {
        if (application.slot == node->version.currentApplicationSlot) {
            ++application.softwareBuild;
            application.timeStamp = request->time;
        }
    }
    return HandlerResult::nothing();
}

} // namespace

// The tool is expected to send these in the order enable, writes, complete, time stamp; the order
// is enforced by the state in FirmwareWindow, not by this table.
void addFirmwareHandlers(RequestHandlers& handlers)
{
    handlers.add(FUGWriteEnable::Type, &writeEnable);
    handlers.add(FUGWriteMemory::Type, &writeMemory);
    handlers.add(FUGWriteComplete::Type, &writeComplete);
    handlers.add(FUGTimeStamp::Type, &timeStamp);
}

} // namespace KivoChairSim

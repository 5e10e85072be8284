/*
 * Cuts a copy of the metadata database's output tree down in stages. buildFull removes what the
 * configuration cannot use, and the two event builders each copy its result and cut further, so
 * the full tree has to be built first. A prune predicate returns true for a node that must go.
 * Each builder runs pruneEmptyCategories last, because the cuts before it decide which categories
 * have lost their outputs.
 */
#include "KivoCommon/kivoparams/rules/OutputSelectionTrees.h"

#include "KivoCommon/kivoparams/navigation/UserProfileTable_ParameterInterface.h"
#include "KivoCommon/kivoparams/rules/VirtualId.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNode.h"
#include "KivoCommon/qdx/KivoQDX.h"

namespace Kivo::OutputSelectionTrees {

namespace {

using ControlIO::VIDRole_Output;
using ControlIO::VirtualId;

constexpr uint8_t templateProfile = 254;
constexpr int32_t motionChannelReason = 6;

// The node's output when it names a real one (not a category, not 0).
std::optional<VirtualId> outputOf(const VirtualIOSelectionNode& node)
{
    // Output 0 is treated like a category here, so the event cuts keep such a node without asking
    // the database about it.
    const std::optional<uint16_t> vio = node.data().vio;
    if (!vio || *vio == 0)
        return std::nullopt;
    return VirtualId(VIDRole_Output, *vio);
}

} // namespace

void pruneEmptyCategories(VirtualIOSelectionNode& root)
{
    root.prune([](const VirtualIOSelectionNode& node) { return node.childCount() == 0 && !node.data().vio; });
}

std::unique_ptr<VirtualIOSelectionNode> buildFull(const ParameterSet_ParameterInterface& set, KivoQDX& qdx)
{
    // The cuts work on a copy and leave the tree that the database handed out as it was.
    auto tree = std::make_unique<VirtualIOSelectionNode>(*qdx.outputSelectionTreeForNapis(set.napiTable()));
    const UserProfileTable_ParameterInterface* table = set.userProfileTable();
    // Outputs of a function the table lacks, or of a template function,
    // cannot be used by this configuration.
    tree->prune([&qdx, table](const VirtualIOSelectionNode& node) {
        const std::optional<uint16_t> vio = node.data().vio;
        if (!vio)
            return false;
        const std::optional<uint8_t> function = qdx.virtualIoUserFunction(VirtualId(VIDRole_Output, *vio));
        if (!function)
            return false;
        // Without a table the profile is 0, so each output tied to a user function is dropped,
        // just as for a function in no profile. With a table, a function in profile 3 keeps its
        // outputs and one in profile 254 loses them.
        const uint8_t profile = table ? table->profileOfFunction(*function) : 0;
        return profile == 0 || profile == templateProfile;
    });
    // Outputs on a channel with parameters need the set to have that channel.
    tree->prune([&qdx, &set](const VirtualIOSelectionNode& node) {
        // Ids that do not fit 16 bits are kept unasked; the cast below would turn 65537 into 1 and
        // look up the channel of another node.
        if (node.data().id < 0 || node.data().id > 0xFFFF)
            return false;
        const std::optional<KivoQDX::NapiChannel> channel =
            qdx.outputSelectionNodeNapiChannel(uint16_t(node.data().id));
        return channel
            && !channelOfTypeUsesPrefix(set, KivoComms::Blobs::NapiName(channel->napiTypeId), channel->prefix);
    });
    pruneEmptyCategories(*tree);
    return tree;
}

std::unique_ptr<VirtualIOSelectionNode> buildEvent(const VirtualIOSelectionNode& full, KivoQDX& qdx)
{
    auto tree = std::make_unique<VirtualIOSelectionNode>(full);
    tree->prune([&qdx](const VirtualIOSelectionNode& node) {
        const std::optional<VirtualId> output = outputOf(node);
        return output && !qdx.supportedActivation(*output);
    });
    pruneEmptyCategories(*tree);
    return tree;
}

std::unique_ptr<VirtualIOSelectionNode> buildFallingEdgeEvent(const VirtualIOSelectionNode& full, KivoQDX& qdx)
{
    // This starts from the full tree, not from the event tree, so the activation test has to be
    // repeated below.
    auto tree = std::make_unique<VirtualIOSelectionNode>(full);
    tree->prune([&qdx](const VirtualIOSelectionNode& node) {
        const std::optional<VirtualId> output = outputOf(node);
        if (!output)
            return false;
        const std::optional<KivoQDX::ChannelInstance> channel = qdx.virtualIoChannel(*output);
        // Either reason is enough: an output on a motion channel goes even if it supports
        // activation, and one without a channel is judged by activation alone.
        return (channel && channel->channelReasonId == motionChannelReason) || !qdx.supportedActivation(*output);
    });
    pruneEmptyCategories(*tree);
    return tree;
}

} // namespace Kivo::OutputSelectionTrees

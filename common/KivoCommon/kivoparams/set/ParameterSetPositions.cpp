// Teaching a position: which actuator targets take which live angle streams,
// and whether the user and the configuration allow it.
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LiveDiagnosticsStreams.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace Kivo {

namespace {

constexpr uint32_t controlTypeId = 690; // 0 none, 1 angle, 2 switch, 3 linear
constexpr uint32_t angleSourceId = 691;
constexpr uint32_t teachByDealerId = 1102;
constexpr uint32_t positionFlagId = 1103;
constexpr uint32_t angleControl = 1;
constexpr uint32_t linearControl = 3;

// The targets of these control types come from a live value.
bool takesLiveTarget(uint32_t controlType)
{
    return controlType == angleControl || controlType == linearControl;
}

// The position parameters of one actuator channel, at the position's prefix.
struct ActuatorPositionIds
{
    // Both stored ids are set or both are empty: computePositionUpdate tests the sequence alone
    // before it dereferences the target.
    std::optional<uint32_t> storedSequence;
    std::optional<uint32_t> storedAngleTarget;
    uint32_t derivedSequence;
    uint32_t angleTarget;
    uint32_t linearTarget;
};

const std::map<uint8_t, ActuatorPositionIds>& actuatorPositionIds()
{
    // Built on first use and constant afterwards. Channels 11 to 14 have no entry, and callers
    // skip an actuator that is not found.
    static const std::map<uint8_t, ActuatorPositionIds> table = [] {
        std::map<uint8_t, ActuatorPositionIds> ids;
        // Channel 3 gets stored ids 1113 and 1123 and derived ids 100113, 100133 and 100153.
        for (uint32_t a = 1; a <= 10; ++a)
            ids[uint8_t(a)] = {1110 + a, 1120 + a, 100110 + a, 100130 + a, 100150 + a};
        // These channels have derived ids alone, which follow on from those of channel 10: its
        // derived sequence is 100120, and channel 15 gets 100106 + 15 = 100121.
        for (uint32_t a = 15; a <= 17; ++a)
            ids[uint8_t(a)] = {std::nullopt, std::nullopt, 100106 + a, 100126 + a, 100146 + a};
        return ids;
    }();
    return table;
}

// Maps an angle source value to the id of the stream that carries it: 1 to 16 become 204 to 219,
// 261 to 272 become 252 to 263, and six more are listed singly. Any other value has no stream,
// which computePositionUpdate reports as an unknown source.
std::optional<uint16_t> streamOfAngleSource(uint32_t source)
{
    if (source >= 1 && source <= 16)
        return uint16_t(source + 203);
    if (source >= 261 && source <= 272)
        return uint16_t(source - 9);
    static const std::map<uint32_t, uint16_t> sensors = {{400, 279}, {401, 280}, {402, 287},
                                                         {403, 288}, {404, 295}, {405, 296}};
    const auto found = sensors.find(source);
    return found == sensors.end() ? std::nullopt : std::optional(found->second);
}

bool isChairAngleStream(uint16_t streamId)
{
    return std::find(chairAngleLDStreamIds.begin(), chairAngleLDStreamIds.end(), streamId)
           != chairAngleLDStreamIds.end();
}

} // namespace

// A parameter that is absent reads as 0, the same as one set to 0. Where that difference matters,
// callers use findParameter instead.
uint32_t ParameterSet::valueAt(PId id) const
{
    const std::shared_ptr<Parameter> parameter = findParameter(id);
    return parameter ? parameter->wordValue().toUInt() : 0;
}

// Takes the prefix from the first parameter under the tree node, and gives none if the uid is not
// that of a position. The mutex is recursive, so callers that already hold it can call this.
std::optional<uint8_t> ParameterSet::positionPrefix(unsigned uid) const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    const TreeNodeSource* node = m_treeSource ? m_treeSource->nodeByUid(uid) : nullptr;
    if (!node || !node->data() || node->data()->displayType() != CommonDefs::TreeNodeDisplayType_Position)
        return std::nullopt;
    const TreeNodeData_Parameter* first = TreeNodeSource::firstParameterData(node);
    if (!first || !first->parameter())
        return std::nullopt;
    return first->parameter()->pid().prefix();
}

// Pairs each actuator that takes part in the position with the stream its target is to be read
// from. It is all or nothing: one actuator with an unknown or missing source empties the whole
// result. Bits are added to issues and none are cleared.
std::vector<PositionUpdateEntry> ParameterSet::computePositionUpdate(unsigned uid,
                                                                     const std::vector<LiveStreamEntry>& streams,
                                                                     int& issues) const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    const std::optional<uint8_t> position = positionPrefix(uid);
    if (!position)
        return {};
    const uint8_t p = *position;
    std::vector<PositionUpdateEntry> entries;
    for (const std::shared_ptr<Parameter>& control : parametersForBaseId(controlTypeId)) {
        const uint32_t mode = control->wordValue().toUInt();
        const uint8_t a = control->pid().prefix();
        const auto ids = actuatorPositionIds().find(a);
        // Actuators with other control types, or on a channel without position ids, are left out
        // before their source is checked, so they cannot fail the update.
        if (!takesLiveTarget(mode) || ids == actuatorPositionIds().end())
            continue;
        // Every such actuator must have a source the chair streams, whether
        // or not it takes part in the position. Without 691 the source is unknown.
        const std::shared_ptr<Parameter> source = findParameter(PId(angleSourceId, a, false));
        const std::optional<uint16_t> streamId = source ? streamOfAngleSource(source->wordValue().toUInt()) : std::nullopt;
        if (!streamId) {
            issues |= CommonDefs::UpdatePositionIssues_UNKNOWN_ANGLE_SOURCE;
            return {};
        }
        // If several nodes offer the same stream id, the first in the caller's order is taken.
        const auto stream = std::find_if(streams.begin(), streams.end(),
                                         [&](const LiveStreamEntry& entry) { return entry.streamId == *streamId; });
        if (stream == streams.end()) {
            issues |= CommonDefs::UpdatePositionIssues_UNAVAILABLE_ANGLE_SOURCE;
            return {};
        }
        // A derived sequence parameter that exists settles the matter, even at 0, when the
        // actuator is left out. The stored ids are a fallback for when it is absent, and serve
        // angle control alone, as there is no stored linear target. At position 2, channel 3 under
        // angle control yields derived target 100133 at prefix 2.
        if (const std::shared_ptr<Parameter> derived = findParameter(PId(ids->second.derivedSequence, p, true))) {
            if (derived->wordValue().toUInt() != 0) {
                const uint32_t target = mode == angleControl ? ids->second.angleTarget : ids->second.linearTarget;
                entries.push_back({stream->nodeId, stream->streamId, PId(target, p, true)});
            }
        } else if (ids->second.storedSequence && mode == angleControl
                   && valueAt(PId(*ids->second.storedSequence, p, false)) != 0) {
            entries.push_back({stream->nodeId, stream->streamId, PId(*ids->second.storedAngleTarget, p, false)});
        }
    }
    return entries;
}

// Levels above dealer may update and levels below may not, without a look at the uid. Just for the
// dealer does the position's own configuration decide.
bool ParameterSet::mayUpdatePosition(unsigned uid) const
{
    const int32_t level = int32_t(AccessLevels::instance()->currentAccessLevel());
    if (level != Enums::AccessLevel_Dealer)
        return level > Enums::AccessLevel_Dealer;
    std::lock_guard<std::recursive_mutex> locker(mutex());
    const std::optional<uint8_t> p = positionPrefix(uid);
    if (!p)
        return false;
    return valueAt(PId(positionFlagId, *p, false)) == 1 || valueAt(PId(teachByDealerId, *p, false)) != 0;
}

// Tells whether at least one actuator with a live target has a sequence other than 0 at this
// position. The stored sequence is also consulted when the derived one is 0.
bool ParameterSet::hasNonZeroSequence(unsigned uid) const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    const std::optional<uint8_t> p = positionPrefix(uid);
    if (!p)
        return false;
    for (const std::shared_ptr<Parameter>& control : parametersForBaseId(controlTypeId)) {
        const auto ids = actuatorPositionIds().find(control->pid().prefix());
        if (!takesLiveTarget(control->wordValue().toUInt()) || ids == actuatorPositionIds().end())
            continue;
        if (const std::shared_ptr<Parameter> derived = findParameter(PId(ids->second.derivedSequence, *p, true));
            derived && derived->wordValue().toUInt() != 0)
            return true;
        if (ids->second.storedSequence && valueAt(PId(*ids->second.storedSequence, *p, false)) != 0)
            return true;
    }
    return false;
}

// Gathers the reasons against an update as bits; 0 means that none was found. It does not stop at
// the first, so a caller can show several at once.
int ParameterSet::canUpdatePosition(unsigned uid) const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    int issues = 0;
    if (!mayUpdatePosition(uid))
        issues |= CommonDefs::UpdatePositionIssues_INSUFFICIENT_PRIVILEGE;
    if (!hasNonZeroSequence(uid))
        issues |= CommonDefs::UpdatePositionIssues_ONLY_ZERO_SEQUENCE;
    const std::shared_ptr<ParameterSetOwner> owner = m_ownerSystem.lock();
    // Without a system there are no nodes to ask, so the result covers privilege and sequence
    // alone.
    if (!owner)
        return issues;
    std::vector<LiveStreamEntry> streams;
    // A system without a node container is treated like one without modules, which ends in
    // NO_ANGLE_STREAMS.
    for (const ParameterSetOwner::NodeFacts& node : owner->nodes().value_or(std::vector<ParameterSetOwner::NodeFacts>())) {
        for (uint16_t streamId : node.liveDiagnosticsStreams) {
            if (isChairAngleStream(streamId))
                streams.push_back({node.nodeId, streamId});
        }
    }
    if (streams.empty())
        issues |= CommonDefs::UpdatePositionIssues_NO_ANGLE_STREAMS;
    else if (computePositionUpdate(uid, streams, issues).empty())
        issues |= CommonDefs::UpdatePositionIssues_INVALID_ANGLE_CONFIGURATION;
    return issues;
}

// Any value other than 0 counts as set here, whereas mayUpdatePosition asks for exactly 1. A uid
// that is not a position gives false.
bool ParameterSet::positionFlagSet(unsigned uid) const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    const std::optional<uint8_t> p = positionPrefix(uid);
    return p && valueAt(PId(positionFlagId, *p, false)) != 0;
}

} // namespace Kivo

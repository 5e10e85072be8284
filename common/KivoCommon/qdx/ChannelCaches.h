#pragma once

#include "KivoCommon/qdx/ChannelInstance.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

// The answers of the channel lookups of one KivoQDX reader. Filled on demand,
// never cleared: the metadata database does not change while it is open.
// Negative answers are kept where they are definite (no such channel);
// ambiguous ones and answers of failed queries are not.
//
// Thread affinity: none of its own; every read and write happens under the
// reader's metadata lock.
struct ChannelCaches
{
    using Instance = std::optional<KivoQdxChannels::ChannelInstance>;

    std::map<uint8_t, Instance> cioChannelByPrefix;       // channelInstance
    std::map<uint16_t, Instance> cioChannelOfInput;       // virtualInputCioChannel
    std::map<uint16_t, Instance> cioChannelOfOutput;      // virtualOutputCioChannel
    std::map<uint16_t, Instance> reason9ChannelOfInput;   // reason9ChannelOfVirtualInput
    std::map<uint16_t, Instance> channelOfVirtualId[2];   // virtualIoChannel: [0] inputs, [1] outputs
    std::map<uint16_t, uint16_t> baseIdOfVirtualId[2];    // virtualIoBaseId: [0] inputs, [1] outputs
    std::map<uint32_t, std::optional<int32_t>> channelAccessLevel[2]; // by full id: [0] stored, [1] virtual
    // parameterChannelAccessLevel's whole table, read once: the answer of
    // each (base id, prefix) that reaches a channel, no level where its
    // channels disagree. Empty until loaded. Hashed: it is asked for every
    // parameter of every set.
    static uint64_t accessLevelKey(uint32_t baseId, uint8_t prefix) { return uint64_t(baseId) << 8 | prefix; }
    std::unordered_map<uint64_t, std::optional<int32_t>> channelAccessLevels;
    bool channelAccessLevelsLoaded = false;
    std::map<std::pair<int32_t, uint16_t>, std::vector<uint8_t>> prefixesOfVariant;
    std::map<std::tuple<int32_t, uint16_t, uint8_t>, std::vector<uint8_t>> prefixesOfVariantAndModuleKey;

    // napiChannelReasons keeps one entry: the last table blob and its answer.
    // It starts as the empty blob with the empty answer.
    QByteArray lastNapiTable;
    std::vector<KivoQdxChannels::NapiChannelReason> lastNapiChannelReasons;
};

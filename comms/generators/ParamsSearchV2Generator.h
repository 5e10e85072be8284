#pragma once

#include "comms/generators/PacketGenerator.h"
#include "comms/generators/ParameterReadResults.h"
#include "comms/messages/ParameterStoreMessages.h"

#include "KivoCommon/CentralDirectory.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace KivoComms {

// Reads a chair's whole store with one ReadParamsV2: the scalars by NAPI
// group, the blobs by id. Built from the store's central directory (groups
// (0, name) for a chair-wide NAPI, (function, name) for each value object of
// a per-function NAPI, sorted and unique; the directory's blobs but the
// directory itself) or from a plain id list (no groups, no directory).
//
// The first doNextPacket sends the request (none when there is nothing to
// read: the run ends with error 0), the second processes the reply: blobs,
// then scalars are appended in reply order; unless the chair listed failed
// objects or groups, the scalars are then sorted by full id and exact
// duplicates dropped. Every failure is error 4; values appended stay.
// A blob the request did not ask for counts as a failure (a reply to
// another read).
//
// progress: -1.
// Thread affinity: built on the engine thread, then used only on the
// connection's worker thread (PacketGenerator); the results are read after
// takeGenerator.
class ParamsSearchV2Generator : public PacketGenerator
{
public:
    explicit ParamsSearchV2Generator(const Blobs::CentralDirectory& directory);
    explicit ParamsSearchV2Generator(std::vector<uint32_t> fullIds);

    bool doNextPacket() override;

    const ParameterReadResults& results() const { return m_results; }
    // Present only when built from a directory; handed back with the results.
    const std::optional<Blobs::CentralDirectory>& centralDirectory() const { return m_directory; }
    // What the request carries, until it is built.
    const std::vector<uint32_t>& idsToRead() const { return m_ids; }
    const std::vector<ReadParamsV2::NapiGroup>& groupsToRead() const { return m_groups; }

private:
    bool processReply();

    ParameterReadResults m_results;
    std::vector<uint32_t> m_ids;
    std::vector<ReadParamsV2::NapiGroup> m_groups;
    std::optional<Blobs::CentralDirectory> m_directory;
    // The ids of the request sent, sorted.
    std::vector<uint32_t> m_requestedIds;
};

} // namespace KivoComms

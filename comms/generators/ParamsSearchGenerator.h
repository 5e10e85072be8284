#pragma once

#include "comms/generators/PacketGenerator.h"
#include "comms/generators/ParameterReadResults.h"

#include "KivoCommon/CentralDirectory.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace KivoComms {

// Reads a chair's store the first-generation way: the central directory
// (one blob read), then one parameter search per NAPI and function of the
// directory (ParameterSearchStart, then ParameterSearchNext while the chair
// has more), then each of the directory's blobs but the directory itself.
// A function's search also lists the NAPI's chair-wide ids, which the
// NAPI's own chair-wide search (function 0, asked first) has given at prefix
// 1: those are not taken again at the function's prefix.
// Scalars are sorted by full id and exact duplicates dropped after the
// searches. Every failure is error 4; a blob reply must carry the id asked for.
//
// progress: (searches started + blobs asked) x 100 / (searches + blobs), 0
// while nothing is known.
// Thread affinity: built on the engine thread, then used only on the
// connection's worker thread (PacketGenerator).
class ParamsSearchGenerator : public PacketGenerator
{
public:
    ParamsSearchGenerator() = default;

    bool doNextPacket() override;
    int progress() const override;

    // 0 go on, 1 failure, 2 a follow-up request was added.
    int processReceived();

    const ParameterReadResults& results() const { return m_results; }
    const std::optional<Blobs::CentralDirectory>& centralDirectory() const { return m_directory; }

private:
    enum Stage : int { Directory = 0, Search = 1, BlobReads = 2, Done = 3 };

    struct SearchEntry
    {
        Blobs::NapiData napi;
        uint8_t function = 0;
    };

    bool takeDirectory();
    bool sendNext();

    ParameterReadResults m_results;
    std::vector<uint32_t> m_blobIds;
    std::vector<SearchEntry> m_searches;
    std::optional<Blobs::CentralDirectory> m_directory;
    int m_stage = Directory;
    uint32_t m_blobCursor = 0;
    uint32_t m_searchCursor = 0;
    uint8_t m_currentFunction = 0;
    // The base ids the current NAPI's chair-wide search gave.
    std::set<uint32_t> m_chairWideIds;
};

} // namespace KivoComms

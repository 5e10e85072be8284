#pragma once

#include "comms/generators/PacketGenerator.h"
#include "comms/generators/WriteOptions.h"
#include "comms/messages/ByteVector.h"

#include "KivoCommon/CentralDirectory.h"
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/kivoparams/set/WriteV3Plan.h"
#include "KivoCommon/kivoparams/set/WriteV3Values.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Kivo {
class Connection;
class ParameterSet;
} // namespace Kivo

namespace KivoComms {

// Writes one parameter set to a chair whose store is a version-3 store, in
// one transaction: it compares the chair's central directory (present) with
// the one the set needs (wanted, Kivo::collectStoreObjects), removes what is
// not wanted, adds the missing ID objects, then writes the scalars and blobs
// that need it and the mandatory blobs, all with WriteParamsV2. With
// fullWrite it clears the store instead and writes everything.
//
// Steps, only forward, one packet per call:
//   1 directory        ReadParams 0x0180002F, once, when the set brings no
//                      directory and no full write is asked; an unreadable
//                      one turns the write into a full write; then setup
//   2 origin stamp     ReadParams 0x01800005 (keepOriginStamp on a full write)
//   3 store clearing   ClearParamStore (fullWrite)
//   4-6 removals       RemoveParamObject per blob, value object, ID object
//                      (0 or 0x34 accepted)
//   7 ID adding        AddV3ParamIDs per id group (0 or 0x30 accepted)
//   8 scalars          one WriteParamsV2 per chunk of one NAPI and prefix
//   9 blobs            one WriteParamsV2 per blob
//  10 mandatory blobs  NAPI table, write stamp, then origin stamp and tool
//                      identifier when they are due; the last one flags 0x02
// Status 0x36 anywhere ends the run with error 6 (store full); any other
// refusal with error 1. Counts and blob lengths past their 16-bit fields, and
// NAPI names past their byte, are refused (error 1) before anything is
// changed in the store.
//
// Thread affinity: built on the set's thread, where it takes under the set's
// lock the directories and every value it may send; then used only on the
// connection's worker thread (PacketGenerator), never touching the set again,
// so the set may change while the transaction runs.
class WriteParamsGeneratorV3 : public PacketGenerator
{
public:
    static constexpr uint32_t ToolIdBaseId = 0x800002;
    static constexpr uint32_t WriteStampBaseId = 0x800003;
    static constexpr uint32_t OriginStampBaseId = 0x800005;
    static constexpr uint32_t NapiTableBaseId = 0x800006;
    static constexpr int StepCount = 10;

    // (present, wanted) -> the plan; Kivo::planWriteV3 on the program's metadata
    // unless replaced before the run.
    using Planner = std::function<Kivo::WriteV3Plan(const Blobs::CentralDirectory& present,
                                                    const Blobs::CentralDirectory& wanted)>;

    WriteParamsGeneratorV3(std::shared_ptr<Kivo::Connection> connection, std::shared_ptr<Kivo::ParameterSet> set,
                           const WriteOptions& options);

    void setPlanner(Planner planner) { m_planner = std::move(planner); }

    bool doNextPacket() override;
    int progress() const override;

    // Makes the plan, the chunks, the mandatory list and the counts (step 1);
    // false when the write must be refused before anything is sent.
    bool setup();
    // The action report on "log.write_params_generator" (debug only).
    void logActionReport() const;

    const Kivo::WriteV3Plan& plan() const { return m_plan; }
    uint64_t totalPacketCount() const { return m_totalPacketCount; }
    uint64_t numberOfParameters() const { return m_numberOfParameters; }
    const std::vector<uint32_t>& mandatoryBlobIds() const;
    bool isFullWrite() const { return m_options.fullWrite; }

private:
    using Blob = std::pair<uint32_t, ByteVector>;
    enum class StepResult { Sent, Done, Refused };
    using Action = StepResult (WriteParamsGeneratorV3::*)();
    using Check = bool (WriteParamsGeneratorV3::*)(std::size_t index);
    struct Step
    {
        Action action; // Sent: one packet was added; Done: the step has nothing more
        Check check;   // false: the run ends
    };

    // Step actions.
    StepResult readDirectory();
    StepResult readOriginStamp();
    StepResult clearStore();
    StepResult removeBlob();
    StepResult removeValueObject();
    StepResult removeIdObject();
    StepResult addIds();
    StepResult writeScalars();
    StepResult writeBlobs();
    StepResult writeMandatoryBlobs();
    // Reply checks, on the packet at index.
    bool checkDirectory(std::size_t index);
    bool checkOriginStamp(std::size_t index);
    bool checkClearing(std::size_t index);
    bool checkRemoval(std::size_t index);
    bool checkIdAdding(std::size_t index);
    bool checkWrite(std::size_t index);

    bool checkProgrammingStatus(std::size_t index, uint8_t requestType, uint8_t alsoAccepted);
    bool lastRequestIs(std::size_t index, uint8_t type) const;
    bool refusesToWrite();
    bool mandatoryDue(uint32_t baseId) const;
    ByteVector mandatoryValue(uint32_t baseId) const;
    ByteVector toolIdentifier() const;
    StepResult removeObject(uint32_t wireId);
    void addBlobPacket(uint32_t fullId, ByteVector bytes, uint8_t flags);
    // 0x01 and the total on the first WriteParamsV2 of the run.
    uint8_t firstPacketFlags(uint16_t& total);

    std::vector<Step> m_steps;
    uint32_t m_currentStep = 0;
    Kivo::WriteV3Plan m_plan;
    uint32_t m_position = 0;
    uint64_t m_totalPacketCount = 0;
    uint64_t m_repliesHandled = 0;
    bool m_hasSet = false;
    std::vector<Kivo::WriteV3Candidate> m_candidates;
    Blobs::NapiTableData m_napiTable;
    std::optional<QByteArray> m_setWriteStamp;
    std::optional<ByteVector> m_setToolId;
    std::size_t m_reportedParameters = 0;
    std::shared_ptr<Kivo::Connection> m_connection;
    Blobs::CentralDirectory m_wanted;
    Blobs::CentralDirectory m_present;
    WriteOptions m_options;
    std::vector<Kivo::WriteV3ScalarGroup> m_scalarChunks;
    std::vector<Blob> m_blobs;
    std::vector<uint32_t> m_mandatoryIds;
    bool m_firstPacketPending = true;
    uint64_t m_numberOfParameters = 0;
    ByteVector m_keptOriginStamp;
    // The directory is asked for once: a valid empty one is planned against.
    bool m_directoryAsked = false;
    Planner m_planner;
};

} // namespace KivoComms

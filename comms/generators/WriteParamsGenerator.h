#pragma once

#include "comms/generators/PacketGenerator.h"
#include "comms/generators/WriteOptions.h"
#include "comms/messages/ByteVector.h"
#include "comms/messages/ParameterStoreMessages.h"

#include "KivoCommon/kivoparams/values/PId.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Kivo {
class Connection;
class ParameterSet;
} // namespace Kivo

namespace KivoComms {

// Writes one parameter set to a chair the first-generation way, in one
// transaction, phase by phase (only forward):
//   0 origin-stamp read   ReadParams 0x01800005, unless a full write without
//                         keepOriginStamp or renewOriginStamp
//   1 store clearing      ClearParamStore (fullWrite)
//   2 id adding           AddParamID 0x01800006 when the set's NAPI table is
//                         not the VOSK1 table, then one per stored parameter
//                         in list order (fullWrite); virtual parameters have
//                         no place in the store and are left out
//   3 scalars             15 to a packet
//   4 blobs               one to a packet (the NAPI-table blob first on a
//                         full write when the table is needed)
//   5 finals              tool identifier 0x800002, write stamp 0x800003 and
//                         the origin stamp 0x800005 when it is to be written
// Each packet is WriteParamsV2 while the connection's write version is 3,
// WriteParams otherwise. A 0x50 reply to a scalar or blob packet while the
// version is not 3 switches the connection to WriteParamsV2 (when the key
// offers programming) and sends that packet's items again; the chair's
// processed count only says which items are reported as written.
// A kept origin stamp is written back as the bytes read.
//
// Failures (error 1, nothing more sent): write version 1, a write reply
// with another status, a refused store edit or a reply to an unexpected
// request; before anything is sent, a write whose item count or a blob
// whose length does not fit its 16-bit field. A store edit answered "not
// ready" (49) is sent again, three sends in all, then error 5.
//
// Thread affinity: built on the engine thread (it reads the set's list and
// NAPI table there), then used only on the connection's worker thread
// (PacketGenerator). Written values reach the set through parametersWritten,
// queued to the set's thread.
class WriteParamsGenerator : public PacketGenerator
{
public:
    static constexpr uint32_t ToolIdBaseId = 0x800002;
    static constexpr uint32_t WriteStampBaseId = 0x800003;
    static constexpr uint32_t OriginStampBaseId = 0x800005;
    static constexpr uint32_t NapiTableBaseId = 0x800006;
    static constexpr int ToolIdMaxUnits = 56;
    // Sends of one store edit answered "not ready".
    static constexpr int StoreEditSends = 3;

    WriteParamsGenerator(std::shared_ptr<Kivo::Connection> connection, std::shared_ptr<Kivo::ParameterSet> set,
                         const WriteOptions& options);

    bool doNextPacket() override;
    int progress() const override;

    std::size_t scalarCount() const { return m_scalars.size(); }
    std::size_t blobCount() const { return m_blobs.size(); }
    const std::vector<Kivo::PId>& finals() const { return m_finals; }

private:
    enum Phase : int { ReadStamp = 0, ClearStore = 1, AddIds = 2, Scalars = 3, Blobs = 4, Finals = 5, Done = 6 };
    enum class Sent { Nothing, StampRead, StoreEdit, ScalarPacket, BlobPacket, FinalPacket };

    bool refusesBeforeSending();
    void takeOriginStamp();
    bool checkLastReply(std::size_t replies);
    bool checkStoreEdit(std::size_t replies);
    bool checkWriteReply(std::size_t replies);
    bool runPhases(std::size_t replies);
    void sendStoreEdit(uint8_t type, uint32_t id);
    void resendStoreEdit();
    void addScalarPacket(uint16_t total, uint8_t flags, std::vector<ScalarParameter> pairs);
    void addBlobPacket(uint16_t total, uint8_t flags, uint32_t id, ByteVector bytes);
    ByteVector finalValue(const Kivo::PId& id) const;
    bool useV2() const;
    // The n items just sent, as the set records them.
    void reportWritten(std::size_t count) const;

    std::vector<std::pair<Kivo::PId, int32_t>> m_scalars;
    std::vector<std::pair<Kivo::PId, ByteVector>> m_blobs;
    std::vector<Kivo::PId> m_finals;
    // Wire ids of the stored parameters, in list order, for the id phase.
    std::vector<uint32_t> m_storedIds;
    uint64_t m_scalarsSent = 0;
    uint64_t m_blobsSent = 0;
    uint64_t m_idsAdded = 0;
    uint64_t m_finalsSent = 0;
    int32_t m_phase = ReadStamp;
    std::shared_ptr<Kivo::Connection> m_connection;
    std::shared_ptr<Kivo::ParameterSet> m_set;
    WriteOptions m_options;
    // The origin stamp blob as read, written back unchanged when kept.
    ByteVector m_keptOriginStamp;
    uint8_t m_functionIndex = 0;
    bool m_readStampFirst = false;
    bool m_napiTableNeeded = false;
    bool m_napiTableUnwritable = false;
    bool m_checkedSizes = false;
    ByteVector m_toolId;
    Sent m_lastSent = Sent::Nothing;
    std::size_t m_lastCount = 0;
    uint8_t m_editType = 0;
    uint32_t m_editId = 0;
    int m_editSends = 0;
};

} // namespace KivoComms

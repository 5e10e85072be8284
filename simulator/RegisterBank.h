#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace KivoChairSim {

// The initial registers of a register-family controller: scalar and blob
// registers by full id (the NAPI table register among the blobs), and bytes
// the parameter table carries after its ids (a table of odd length).
// Value type; reentrant.
struct RegisterBankProfile
{
    std::map<uint32_t, uint32_t> scalars;
    std::map<uint32_t, KivoComms::ByteVector> blobs;
    KivoComms::ByteVector tableTail;
};

// The registers of a register-family controller. The parameter table
// register is made from the registers whenever it is read: every other
// register's id, ascending, as a little-endian 32-bit value, then the tail.
// A read answers each id it knows and lists the others as failed; a write
// is carried out whole or not at all, and each of its items, the closing
// one too, must name a register of its kind.
// Value type; not thread-safe (the chair's lock guards it).
class RegisterBank
{
public:
    static constexpr uint32_t ParameterTableId = 0x013FF081;
    static constexpr uint32_t NapiTableId = 0x013FF082;
    // Failed-object status of an id the controller does not have.
    static constexpr uint8_t NoSuchRegister = 1;
    // Write status codes.
    static constexpr uint8_t Accepted = 0x00;
    static constexpr uint8_t UnknownRegister = 0x34;

    explicit RegisterBank(const RegisterBankProfile& profile = {});

    KivoComms::ByteVector parameterTable() const;
    KivoComms::BulkReadLists read(const std::vector<uint32_t>& ids) const;
    KivoComms::QvkWriteRegistersResponse write(const KivoComms::QvkWriteRegistersRequest& request);

    std::optional<uint32_t> scalar(uint32_t fullId) const;
    std::optional<KivoComms::ByteVector> blob(uint32_t fullId) const;
    // The closing id of the last write carried out (0 before any).
    uint32_t lastFinalId() const { return m_lastFinalId; }

private:
    std::map<uint32_t, uint32_t> m_scalars;
    std::map<uint32_t, KivoComms::ByteVector> m_blobs;
    KivoComms::ByteVector m_tableTail;
    uint32_t m_lastFinalId = 0;
};

} // namespace KivoChairSim

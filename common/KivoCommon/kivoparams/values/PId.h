#pragma once

#include <QMetaType>

#include <cstdint>

namespace Kivo {

// The identity of one parameter instance: which parameter (24-bit base id),
// in which channel (prefix byte) and whether it is stored on the chair or
// derived by the program (virtual). The chair, the store blobs, the documents
// and the SQL functions carry the 32-bit full id base | prefix << 24; the
// virtual flag is never part of it.
//
// Value type, reentrant.
class PId
{
public:
    constexpr PId() = default;
    // Stores the fields unchanged (the base id is not masked).
    constexpr PId(uint32_t baseId, uint8_t prefix, bool isVirtual)
        : m_baseId(baseId)
        , m_prefix(prefix)
        , m_virtual(isVirtual)
    {
    }

    static constexpr PId fromFullId(uint32_t fullId, bool isVirtual)
    {
        return PId(fullId & 0xFFFFFFu, uint8_t(fullId >> 24), isVirtual);
    }
    static constexpr uint32_t fullId(uint32_t baseId, uint8_t prefix) { return baseId | uint32_t(prefix) << 24; }

    constexpr uint32_t baseId() const { return m_baseId; }
    constexpr uint8_t prefix() const { return m_prefix; }
    constexpr bool isVirtual() const { return m_virtual; }
    constexpr bool isStored() const { return !m_virtual; }
    constexpr uint32_t fullId() const { return fullId(m_baseId, m_prefix); }

    // Bit 23 set, or in 0x3FF080..0x3FF0FF or 0x3FF480..0x3FF4FF.
    bool isBlob() const;
    // Bit 22: a parameter-set clone takes over the value from its reference set.
    constexpr bool isCloneCopied() const { return (m_baseId & 0x400000u) != 0; }

    // A pattern with prefix 0 matches its base id at any prefix; otherwise
    // the full ids must be equal. The virtual flags must always be equal.
    bool matches(const PId& pattern) const;

    // Ordering of maps and sorted lists: stored before virtual, then base id,
    // then prefix.
    bool operator<(const PId& other) const;
    constexpr bool operator==(const PId& other) const
    {
        return fullId() == other.fullId() && m_virtual == other.m_virtual;
    }
    constexpr bool operator!=(const PId& other) const { return !(*this == other); }

    // The meta-type id of "Kivo::PId", registered on first call.
    static int metaTypeId();

private:
    uint32_t m_baseId = 0;
    uint8_t m_prefix = 0;
    bool m_virtual = false;
};

} // namespace Kivo

Q_DECLARE_METATYPE(Kivo::PId)

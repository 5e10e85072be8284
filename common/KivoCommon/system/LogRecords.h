#pragma once

#include <cstdint>
#include <vector>

// The chair's log and error records as plain values. The chair link fills
// them from its replies (comms/messages/NodeRecordAdapters.h), the image
// reader from a document's rows.
//
// Value types, reentrant.
namespace Kivo {

// One active error of the error-state reply.
struct ActiveErrorRecord
{
    uint8_t code = 0;
    uint8_t subcode = 0;
    uint8_t nodeAddress = 0;
};

// One record of an event log.
struct EventLogRecord
{
    // False when the record's time could not be read (a document row
    // without one): the entry then has no time.
    bool hasTimeStamp = true;
    uint32_t seconds = 0; // since 2010-01-01T00:00:00Z
    uint16_t milliseconds = 0;
    uint16_t hardwareVariant = 0;
    uint8_t moduleKey = 0;
    uint8_t manufactureYear = 0;  // year - 2011
    uint8_t manufactureMonth = 0; // 0 = January
    uint32_t serial = 0;
    bool shown = false;      // state bit 0
    bool firstPowerUp = false; // state bit 1
    bool clockSet = false;   // state bit 2: the chair's clock was set
    uint8_t code = 0;
    uint8_t subcode = 0;
    std::vector<uint8_t> data; // event-specific bytes
};

} // namespace Kivo

#pragma once

#include "simulator/ChairState.h"

#include "comms/messages/ByteVector.h"
#include "comms/messages/MessageCatalogue.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace KivoChairSim {

// One frame the chair sends back.
struct ChairReply
{
    uint8_t type = 0;
    KivoComms::ByteVector payload;
};

// What a request handler makes of one request: the reply (none: the chair
// stays silent, as for the firmware time stamp) and whether the chair then
// closes the link and stays away (a reboot).
struct HandlerResult
{
    std::optional<ChairReply> reply;
    bool closeLink = false;
    std::chrono::milliseconds offline{0};

    static HandlerResult answer(uint8_t type, KivoComms::ByteVector payload);
    static HandlerResult nothing();
    static HandlerResult generalStatus(uint8_t requestType, int code);
    static HandlerResult programmingStatus(int code);
};

// The handler of one request type: reads the payload, changes the state,
// answers. Handlers never throw on payload content.
using RequestHandler = HandlerResult (*)(ChairState& state, const KivoComms::ByteVector& payload);

// The chair's handlers by request type: one table instead of a switch over
// every type. Each responder file adds its own.
// Built once; then read-only and shared by every chair.
class RequestHandlers
{
public:
    static const RequestHandlers& all();

    RequestHandler find(uint8_t type) const { return m_table[type]; }
    void add(uint8_t type, RequestHandler handler) { m_table[type] = handler; }

private:
    std::array<RequestHandler, 256> m_table{};
};

void addHandshakeHandlers(RequestHandlers& handlers);
void addVersionInfoHandlers(RequestHandlers& handlers);
void addFirmwareHandlers(RequestHandlers& handlers);
void addServiceHandlers(RequestHandlers& handlers);
void addDiagnosticsHandlers(RequestHandlers& handlers);
void addChairConfigHandlers(RequestHandlers& handlers);
void addStoreHandlers(RequestHandlers& handlers);
void addRegisterHandlers(RequestHandlers& handlers);
void addTuningHandlers(RequestHandlers& handlers);

// The request read from its payload with its chair-side decoder; nothing,
// after a refusal naming the kind, when the payload is refused.
template <typename Kind>
std::optional<Kind> readRequest(ChairState& state, const KivoComms::ByteVector& payload)
{
    Kind request;
    if (decodeRequest(payload, request))
        return request;
    state.refuse(std::string(KivoComms::messageKindName(Kind::Type)) + ": unusable payload of "
                 + std::to_string(payload.size()) + " bytes");
    return std::nullopt;
}

// The answer to a request whose payload was refused: a general status
// reply with code 1.
HandlerResult refusedPayload(uint8_t requestType);

} // namespace KivoChairSim

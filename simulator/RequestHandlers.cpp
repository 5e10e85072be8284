#include "simulator/RequestHandlers.h"

#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/ProgrammingStatus.h"
#include "comms/messages/StatusReplyChairSide.h"

namespace KivoChairSim {

HandlerResult HandlerResult::answer(uint8_t type, KivoComms::ByteVector payload)
{
    HandlerResult result;
    result.reply = ChairReply{type, std::move(payload)};
    return result;
}

HandlerResult HandlerResult::nothing()
{
    return {};
}

HandlerResult HandlerResult::generalStatus(uint8_t requestType, int code)
{
    return answer(KivoComms::GenericStatusResponse::Type, KivoComms::generalStatusPayload(requestType, code));
}

HandlerResult HandlerResult::programmingStatus(int code)
{
    return answer(KivoComms::ProgrammingStatus::Type, {static_cast<uint8_t>(code)});
}

HandlerResult refusedPayload(uint8_t requestType)
{
    return HandlerResult::generalStatus(requestType, KivoComms::GenericStatusResponse::Failure);
}

const RequestHandlers& RequestHandlers::all()
{
    static const RequestHandlers handlers = [] {
        RequestHandlers table;
        addHandshakeHandlers(table);
        addVersionInfoHandlers(table);
        addFirmwareHandlers(table);
        addServiceHandlers(table);
        addDiagnosticsHandlers(table);
        addChairConfigHandlers(table);
        addStoreHandlers(table);
        addRegisterHandlers(table);
        addTuningHandlers(table);
        return table;
    }();
    return handlers;
}

} // namespace KivoChairSim

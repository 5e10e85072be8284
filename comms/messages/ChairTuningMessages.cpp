#include "comms/messages/ChairTuningMessages.h"

#include "comms/messages/ByteScanner.h"
#include "comms/messages/Q1516.h"

#include <optional>
#include <tuple>

namespace KivoComms::ChairTuning {

namespace {

constexpr std::size_t HeadSize = 2;
constexpr std::size_t GyroStatusSize = 25;
constexpr std::size_t SipAndPuffStatusSize = 5;
constexpr std::size_t JoystickShapingStatusSize = 9;
constexpr std::size_t ALCStatusSize = 12;

struct NamedValue
{
    int value;
    const char* name;
};

template <std::size_t N>
const char* nameOf(const NamedValue (&names)[N], int value)
{
    for (const NamedValue& entry : names)
        if (entry.value == value)
            return entry.name;
    return "";
}

bool isGyroTuningState(int value)
{
    return *gyroCalibrationStateName(value) != '\0';
}

bool isMotorState(int value)
{
    return *alcMotorStatusName(value) != '\0';
}

// The body after the two head bytes, or nothing when they are not the
// instance's own tuning type and command (or data item).
std::optional<ByteVector> bodyOf(const ByteVector& payload, int tuningType, int item)
{
    if (payload.size() < HeadSize || payload[0] != tuningType || payload[1] != item)
        return std::nullopt;
    return ByteVector(payload.begin() + HeadSize, payload.end());
}

// A response with what decodeBody read from the body; status 3 when the head
// is not the instance's own or the body breaks its rule.
// decodeBody: bool(const ByteVector& body, Response&).
template <typename Response, typename DecodeBody>
std::unique_ptr<Response> decodeInstance(const ByteVector& payload, int tuningType, int item, DecodeBody decodeBody)
{
    auto response = std::make_unique<Response>();
    const std::optional<ByteVector> body = bodyOf(payload, tuningType, item);
    if (!body || !decodeBody(*body, *response))
        response->status = RecvType::PayloadUnusable;
    return response;
}

auto fieldsOf(const GyroTuningStatusData& s)
{
    return std::tie(s.state, s.rotationalOffsetX, s.rotationalOffsetY, s.currentTurnDemand, s.turnDemandPerDps,
                    s.timeRemaining, s.currentDps);
}

auto fieldsOf(const ALCTuningStatusData& s)
{
    return std::tie(s.m1Status, s.m2Status, s.m1EstimatedResistance, s.m2EstimatedResistance, s.m1Progress,
                    s.m2Progress);
}

} // namespace

const char* tuningTypeName(int value)
{
    static const NamedValue names[] = {{LoadCompensation, "LoadCompensation"},
                                       {GyroTuning, "GyroTuning"},
                                       {SipAndPuff, "SipAndPuff"},
                                       {JoystickShaping, "JoystickShaping"}};
    return nameOf(names, value);
}

const char* commandName(int value)
{
    static const NamedValue names[] = {{AnnounceCapability, "AnnounceCapability"}, {Start, "Start"}, {Stop, "Stop"}};
    return nameOf(names, value);
}

const char* dataIdName(int value)
{
    static const NamedValue names[] = {{Status, "Status"}};
    return nameOf(names, value);
}

const char* startResultName(int value)
{
    static const NamedValue names[] = {{Started, "Started"}, {CannotStart, "CannotStart"}};
    return nameOf(names, value);
}

const char* capabilityName(int value)
{
    static const NamedValue names[] = {
        {SupportedEnabled, "SupportedEnabled"}, {SupportedDisabled, "SupportedDisabled"}, {Disabled, "Disabled"}};
    return nameOf(names, value);
}

const char* gyroCalibrationStateName(int value)
{
    static const NamedValue names[] = {{NotInCalibrationMode, "NotInCalibrationMode"},
                                       {WaitingForUserInput, "WaitingForUserInput"},
                                       {Accelerating, "Accelerating"},
                                       {CollectingData, "CollectingData"},
                                       {Decelerating, "Decelerating"},
                                       {CalibrationFinished, "CalibrationFinished"},
                                       {Error, "Error"}};
    return nameOf(names, value);
}

const char* alcMotorStatusName(int value)
{
    static const NamedValue names[] = {{Finished, "Finished"},
                                       {NotEnoughSpeed, "NotEnoughSpeed"},
                                       {NotEnoughMotor, "NotEnoughMotor"},
                                       {TooMuchMotor, "TooMuchMotor"},
                                       {InProgress, "InProgress"}};
    return nameOf(names, value);
}

void registerStatusMetaTypes()
{
    qRegisterMetaType<ALCTuningStatusData>("KivoComms::ChairTuning::ALCTuningStatusData");
    qRegisterMetaType<GyroTuningStatusData>("KivoComms::ChairTuning::GyroTuningStatusData");
    qRegisterMetaType<SipAndPuffStatusData>("KivoComms::ChairTuning::SipAndPuffStatusData");
    qRegisterMetaType<JoystickShapingStatusData>("KivoComms::ChairTuning::JoystickShapingStatusData");
}

bool operator==(const GyroTuningStatusData& a, const GyroTuningStatusData& b)
{
    return fieldsOf(a) == fieldsOf(b);
}

bool operator==(const SipAndPuffStatusData& a, const SipAndPuffStatusData& b)
{
    return a.pressurePercentage == b.pressurePercentage && a.state == b.state;
}

bool operator==(const JoystickShapingStatusData& a, const JoystickShapingStatusData& b)
{
    return a.joystickX == b.joystickX && a.joystickY == b.joystickY && a.prefix == b.prefix;
}

bool operator==(const ALCTuningStatusData& a, const ALCTuningStatusData& b)
{
    return fieldsOf(a) == fieldsOf(b);
}

bool decodeStartResponse(const ByteVector& body, int32_t& result)
{
    if (body.empty()) {
        result = Started;
        return true;
    }
    // What the first of two bytes carries is not known; the second is the result.
    const uint8_t byte = body.size() == 2 ? body[1] : body[0];
    if (byte != Started && byte != CannotStart)
        return false;
    result = byte;
    return body.size() <= 2;
}

bool decodeStopResponse(const ByteVector& body)
{
    return body.size() == 1;
}

bool decodeAnnounceCapabilityResponse(const ByteVector& body, int32_t& capability)
{
    if (body.empty() || !*capabilityName(body.back()))
        return false;
    capability = body.back();
    return true;
}

bool decodeGyroTuningStatus(const ByteVector& body, GyroTuningStatusData& status)
{
    if (body.size() != GyroStatusSize || !isGyroTuningState(body[0]))
        return false;
    ByteScanner scanner(body);
    GyroTuningStatusData decoded;
    decoded.state = scanner.readUInt8();
    decoded.turnDemandPerDps = scanner.readUInt32();
    decoded.rotationalOffsetX = scanner.readUInt32();
    decoded.rotationalOffsetY = scanner.readUInt32();
    decoded.currentDps = scanner.readUInt32();
    decoded.currentTurnDemand = scanner.readUInt32();
    decoded.timeRemaining = scanner.readUInt32();
    status = decoded;
    return true;
}

bool decodeSipAndPuffStatus(const ByteVector& body, SipAndPuffStatusData& status)
{
    if (body.size() != SipAndPuffStatusSize)
        return false;
    ByteScanner scanner(body);
    // Conversion to int truncates toward zero: -1.5 reads -1.
    status.pressurePercentage = static_cast<int32_t>(q1516ToDouble(scanner.readInt32()));
    status.state = scanner.readUInt8();
    return true;
}

bool decodeJoystickShapingStatus(const ByteVector& body, JoystickShapingStatusData& status)
{
    if (body.size() != JoystickShapingStatusSize)
        return false;
    ByteScanner scanner(body);
    status.prefix = scanner.readUInt8();
    status.joystickX = q1516ToDouble(scanner.readInt32());
    status.joystickY = q1516ToDouble(scanner.readInt32());
    return true;
}

bool decodeALCTuningStatus(const ByteVector& body, ALCTuningStatusData& status)
{
    if (body.size() != ALCStatusSize || !isMotorState(body[0]))
        return false;
    status.m1Status = body[0];
    if (!isMotorState(body[1]))
        return false;
    ByteScanner scanner(body);
    scanner.skip(1);
    status.m2Status = scanner.readUInt8();
    status.m1Progress = scanner.readUInt8();
    status.m2Progress = scanner.readUInt8();
    status.m1EstimatedResistance = scanner.readUInt32();
    status.m2EstimatedResistance = scanner.readUInt32();
    return true;
}

template <TuningType Tuning, Command Cmd>
ByteVector encodePayload(const CommandRequest<Tuning, Cmd>& request)
{
    ByteVector bytes{static_cast<uint8_t>(Tuning), static_cast<uint8_t>(Cmd)};
    bytes.insert(bytes.end(), request.data.begin(), request.data.end());
    return bytes;
}

template <TuningType Tuning, DataId Item>
ByteVector encodePayload(const DataRequest<Tuning, Item>& request)
{
    ByteVector bytes{static_cast<uint8_t>(Tuning), static_cast<uint8_t>(Item)};
    bytes.insert(bytes.end(), request.data.begin(), request.data.end());
    return bytes;
}

template <TuningType Tuning, Command Cmd>
std::unique_ptr<CommandResponse<Tuning, Cmd>> decodeReply(const ByteVector& payload, const CommandRequest<Tuning, Cmd>&)
{
    return decodeInstance<CommandResponse<Tuning, Cmd>>(
        payload, Tuning, Cmd, [](const ByteVector& body, [[maybe_unused]] auto& response) {
            if constexpr (Cmd == Start)
                return decodeStartResponse(body, response.result);
            else if constexpr (Cmd == Stop)
                return decodeStopResponse(body);
            else
                return decodeAnnounceCapabilityResponse(body, response.capability);
        });
}

template <TuningType Tuning, DataId Item>
std::unique_ptr<DataResponse<Tuning, Item>> decodeReply(const ByteVector& payload, const DataRequest<Tuning, Item>&)
{
    return decodeInstance<DataResponse<Tuning, Item>>(
        payload, Tuning, Item, [](const ByteVector& body, auto& response) {
            if constexpr (Tuning == GyroTuning)
                return decodeGyroTuningStatus(body, response.data);
            else if constexpr (Tuning == SipAndPuff)
                return decodeSipAndPuffStatus(body, response.data);
            else if constexpr (Tuning == JoystickShaping)
                return decodeJoystickShapingStatus(body, response.data);
            else
                return decodeALCTuningStatus(body, response.data);
        });
}

// The instances in use (CommandRequestKinds, DataRequestKinds).
template ByteVector encodePayload(const CommandRequest<LoadCompensation, AnnounceCapability>&);
template std::unique_ptr<CommandResponse<LoadCompensation, AnnounceCapability>> decodeReply(const ByteVector&, const CommandRequest<LoadCompensation, AnnounceCapability>&);
template ByteVector encodePayload(const CommandRequest<LoadCompensation, Start>&);
template std::unique_ptr<CommandResponse<LoadCompensation, Start>> decodeReply(const ByteVector&, const CommandRequest<LoadCompensation, Start>&);
template ByteVector encodePayload(const CommandRequest<GyroTuning, AnnounceCapability>&);
template std::unique_ptr<CommandResponse<GyroTuning, AnnounceCapability>> decodeReply(const ByteVector&, const CommandRequest<GyroTuning, AnnounceCapability>&);
template ByteVector encodePayload(const CommandRequest<GyroTuning, Start>&);
template std::unique_ptr<CommandResponse<GyroTuning, Start>> decodeReply(const ByteVector&, const CommandRequest<GyroTuning, Start>&);
template ByteVector encodePayload(const CommandRequest<GyroTuning, Stop>&);
template std::unique_ptr<CommandResponse<GyroTuning, Stop>> decodeReply(const ByteVector&, const CommandRequest<GyroTuning, Stop>&);
template ByteVector encodePayload(const CommandRequest<SipAndPuff, AnnounceCapability>&);
template std::unique_ptr<CommandResponse<SipAndPuff, AnnounceCapability>> decodeReply(const ByteVector&, const CommandRequest<SipAndPuff, AnnounceCapability>&);
template ByteVector encodePayload(const CommandRequest<SipAndPuff, Start>&);
template std::unique_ptr<CommandResponse<SipAndPuff, Start>> decodeReply(const ByteVector&, const CommandRequest<SipAndPuff, Start>&);
template ByteVector encodePayload(const CommandRequest<SipAndPuff, Stop>&);
template std::unique_ptr<CommandResponse<SipAndPuff, Stop>> decodeReply(const ByteVector&, const CommandRequest<SipAndPuff, Stop>&);
template ByteVector encodePayload(const CommandRequest<JoystickShaping, AnnounceCapability>&);
template std::unique_ptr<CommandResponse<JoystickShaping, AnnounceCapability>> decodeReply(const ByteVector&, const CommandRequest<JoystickShaping, AnnounceCapability>&);
template ByteVector encodePayload(const CommandRequest<JoystickShaping, Start>&);
template std::unique_ptr<CommandResponse<JoystickShaping, Start>> decodeReply(const ByteVector&, const CommandRequest<JoystickShaping, Start>&);
template ByteVector encodePayload(const CommandRequest<JoystickShaping, Stop>&);
template std::unique_ptr<CommandResponse<JoystickShaping, Stop>> decodeReply(const ByteVector&, const CommandRequest<JoystickShaping, Stop>&);
template ByteVector encodePayload(const DataRequest<LoadCompensation, Status>&);
template std::unique_ptr<DataResponse<LoadCompensation, Status>> decodeReply(const ByteVector&, const DataRequest<LoadCompensation, Status>&);
template ByteVector encodePayload(const DataRequest<GyroTuning, Status>&);
template std::unique_ptr<DataResponse<GyroTuning, Status>> decodeReply(const ByteVector&, const DataRequest<GyroTuning, Status>&);
template ByteVector encodePayload(const DataRequest<SipAndPuff, Status>&);
template std::unique_ptr<DataResponse<SipAndPuff, Status>> decodeReply(const ByteVector&, const DataRequest<SipAndPuff, Status>&);
template ByteVector encodePayload(const DataRequest<JoystickShaping, Status>&);
template std::unique_ptr<DataResponse<JoystickShaping, Status>> decodeReply(const ByteVector&, const DataRequest<JoystickShaping, Status>&);

} // namespace KivoComms::ChairTuning

#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"

#include <memory>
#include <tuple>
#include <type_traits>

// The chair-tuning requests: one command template (announce capability,
// start, stop) and one data template (the procedure's status), each over the
// tuning type. Every instance is a request kind of its own with the head of
// its template. Plain data; owned by one thread at a time.

namespace KivoComms::ChairTuning {

enum TuningType : int {
    LoadCompensation = 0,
    GyroTuning = 1,
    SipAndPuff = 2,
    JoystickShaping = 3,
};

enum Command : int {
    AnnounceCapability = 0,
    Start = 1,
    Stop = 2,
};

enum Data : int {
    Status = 0,
};

// Reply 0x3A of one command instance.
template <TuningType Tuning, Command Cmd>
struct CommandResponse : RecvType
{
    static constexpr uint8_t Type = 0x3A;
};

// Reply 0x3C of one data instance.
template <TuningType Tuning, Data Item>
struct DataResponse : RecvType
{
    static constexpr uint8_t Type = 0x3C;
};

// Request 0x39. Only the joystick-shaping commands carry data bytes.
template <TuningType Tuning, Command Cmd>
struct CommandRequest : RequestKind<0x39, CommandResponse<Tuning, Cmd>>
{
    static constexpr TuningType tuningType = Tuning;
    static constexpr Command command = Cmd;

    ByteVector data;

    CommandRequest() = default;
    template <TuningType T = Tuning, std::enable_if_t<T == JoystickShaping, int> = 0>
    explicit CommandRequest(ByteVector bytes)
        : data(std::move(bytes))
    {
    }
};

// Request 0x3B.
template <TuningType Tuning, Data Item>
struct DataRequest : RequestKind<0x3B, DataResponse<Tuning, Item>>
{
    static constexpr TuningType tuningType = Tuning;
    static constexpr Data dataItem = Item;
};

// The instances the tuning procedures use: every tuning type with every
// command except load compensation with Stop, and every tuning type with
// Status. The codecs exist for these instances only.
using CommandRequestKinds = std::tuple<
    CommandRequest<LoadCompensation, AnnounceCapability>, CommandRequest<LoadCompensation, Start>,
    CommandRequest<GyroTuning, AnnounceCapability>, CommandRequest<GyroTuning, Start>, CommandRequest<GyroTuning, Stop>,
    CommandRequest<SipAndPuff, AnnounceCapability>, CommandRequest<SipAndPuff, Start>, CommandRequest<SipAndPuff, Stop>,
    CommandRequest<JoystickShaping, AnnounceCapability>, CommandRequest<JoystickShaping, Start>,
    CommandRequest<JoystickShaping, Stop>>;
using DataRequestKinds = std::tuple<DataRequest<LoadCompensation, Status>, DataRequest<GyroTuning, Status>,
                                    DataRequest<SipAndPuff, Status>, DataRequest<JoystickShaping, Status>>;

template <TuningType Tuning, Command Cmd>
ByteVector encodePayload(const CommandRequest<Tuning, Cmd>& request);
template <TuningType Tuning, Data Item>
ByteVector encodePayload(const DataRequest<Tuning, Item>& request);

template <TuningType Tuning, Command Cmd>
std::unique_ptr<CommandResponse<Tuning, Cmd>> decodeReply(const ByteVector& payload,
                                                          const CommandRequest<Tuning, Cmd>& request);
template <TuningType Tuning, Data Item>
std::unique_ptr<DataResponse<Tuning, Item>> decodeReply(const ByteVector& payload,
                                                        const DataRequest<Tuning, Item>& request);

} // namespace KivoComms::ChairTuning

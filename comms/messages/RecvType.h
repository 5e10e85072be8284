#pragma once

#include <cstdint>
#include <memory>

namespace KivoComms {

struct GenericStatusResponse;

// The head of every decoded reply: what came instead of the expected reply
// (gsr), how the decode went (status) and whether the reply itself asks for
// the request to be sent again (retryRequired).
//
// Every reply kind derives from it and keeps its payload fields after the
// head. Copying a reply copies the general status reply it holds. There is no
// virtual destructor: a reply is destroyed as its own kind by the deleter its
// packet keeps. Plain data; owned by one thread at a time.
struct RecvType
{
    enum DecodeStatus : int32_t {
        Decoded = 0,                  // the expected reply came and decoded
        GeneralStatusInstead = 1,     // a general status reply (0x17) came; see gsr
        ProgrammingStatusInstead = 2, // a programming status reply (0x24) came; gsr holds its byte
        PayloadUnusable = 3,          // too short or otherwise unusable
        WrongReplyType = 4,           // a reply of another type came
        Refused = 5,                  // a firmware-upgrade completion was not acknowledged
    };

    // Set when the chair answered with something other than the expected reply.
    std::unique_ptr<GenericStatusResponse> gsr;
    int32_t status = Decoded;
    bool retryRequired = false;

    RecvType();
    RecvType(const RecvType& other);
    RecvType(RecvType&& other) noexcept;
    RecvType& operator=(const RecvType& other);
    RecvType& operator=(RecvType&& other) noexcept;

protected:
    ~RecvType();
};

// The test every decoded reply passes before its fields are read: present,
// decoded (status 0) and no general status reply in its place. For a kind
// whose expected reply is the general status reply itself this says only that
// one came and decoded; its status code is read separately.
template <typename ReplyPointer>
bool isReplyOk(const ReplyPointer& reply)
{
    return reply && reply->status == RecvType::Decoded && !reply->gsr;
}

} // namespace KivoComms

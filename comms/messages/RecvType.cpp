/*
 * Gives replies a deep copy of the general status reply they hold, which unique_ptr alone cannot
 * do. The special members are defined here because the header only forward-declares
 * GenericStatusResponse, and destroying it needs the complete type.
 */
#include "comms/messages/RecvType.h"

#include "comms/messages/GenericStatusResponse.h"

namespace KivoComms {

RecvType::RecvType() = default;
RecvType::~RecvType() = default;

RecvType::RecvType(const RecvType& other)
    : gsr(other.gsr ? std::make_unique<GenericStatusResponse>(*other.gsr) : nullptr)
    , status(other.status)
    , retryRequired(other.retryRequired)
{
}

RecvType::RecvType(RecvType&& other) noexcept = default;
RecvType& RecvType::operator=(RecvType&& other) noexcept = default;

RecvType& RecvType::operator=(const RecvType& other)
{
    if (this != &other) {
        gsr = other.gsr ? std::make_unique<GenericStatusResponse>(*other.gsr) : nullptr;
        status = other.status;
        retryRequired = other.retryRequired;
    }
    return *this;
}

} // namespace KivoComms

// Log texts of the chair configuration replies.
#include "comms/messages/ChairConfigMessages.h"

#include "comms/messages/PayloadText.h"

namespace KivoComms {

std::string ReplyValidChairConfigs::toString(const ReplyValidChairConfigs* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    out << "Valid CCs: ";
    for (int slot = 0; slot < SlotCount; ++slot)
        out << slot << ":" << reply->slotUsed(slot) << ", ";
    return out.str();
}

std::string ReplyChairConfigName::toString(const ReplyChairConfigName*)
{
    return {};
}

std::string ReplyChairConfigCopyStatus::toString(const ReplyChairConfigCopyStatus* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    out << "CC Copy Status: status:" << reply->copyStatus << " progress:" << PayloadText::number(reply->progress)
        << " reason:" << PayloadText::number(reply->reason);
    return out.str();
}

} // namespace KivoComms

// Log texts of the firmware-upgrade replies.
#include "comms/messages/FirmwareUpgradeMessages.h"

#include "comms/messages/PayloadText.h"

namespace KivoComms {

namespace {

template <typename Reply>
void writeNodeAndAcknowledge(std::ostream& out, const char* name, const Reply& reply)
{
    out << name << " node:" << PayloadText::number(reply.node) << " ack:" << PayloadText::number(reply.acknowledge);
}

} // namespace

std::string fugEnableReplyToString(const FUGWriteEnableReply* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    writeNodeAndAcknowledge(out, "FUG enable:", *reply);
    out << " offset:" << reply->offsetAlignment << " multiple:" << reply->lengthMultiple;
    return out.str();
}

std::string fugMemoryReplyToString(const FUGWriteMemoryReply* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    writeNodeAndAcknowledge(out, "FUG memory:", *reply);
    return out.str();
}

std::string fugCompleteReplyToString(const FUGWriteCompleteReply* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    writeNodeAndAcknowledge(out, "FUG complete:", *reply);
    return out.str();
}

} // namespace KivoComms

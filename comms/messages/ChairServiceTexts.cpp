// Log texts of the clock, user function status and benchmark replies.
#include "comms/messages/ChairServiceMessages.h"

#include "comms/messages/PayloadText.h"

namespace KivoComms {

std::string ReadTimeReply::toString(const ReadTimeReply* reply)
{
    if (!reply)
        return {};
    return "ReadTime: " + TimeStamp::toString(&reply->time);
}

std::string ReplyUserFunctionStatus::toString(const ReplyUserFunctionStatus* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    out << "ReplyUserFunctionStatus:";
    for (const UserFunctionStatus& entry : reply->entries)
        out << "\n UserFunctionStatusResponse: id:" << PayloadText::number(entry.id)
            << " activeProfileID:" << PayloadText::number(entry.activeProfileId) << " value:" << entry.value;
    return out.str();
}

std::string BenchmarkResponse::toString(const BenchmarkResponse* reply)
{
    if (!reply)
        return {};
    return "BenchmarkResponse: size = " + std::to_string(reply->data.size());
}

} // namespace KivoComms

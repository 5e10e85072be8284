// Log texts of the event logs, active errors and statistics.
#include "comms/messages/LogAndStatisticsMessages.h"

#include "comms/messages/PayloadText.h"

namespace KivoComms {

namespace {

using PayloadText::number;

// The address picks the form: readEventNodeName fills it for variant 0 and leaves it 0 for
// identified modules. The 8-bit fields pass through number() because a uint8_t streamed directly
// prints as a character.
void writeNodeName(std::ostream& out, const EventNodeName& name)
{
    if (name.address == 0)
        out << "EL_NodeName: variant:" << name.variant << " key:" << number(name.moduleKey);
    else
        out << "EL_NodeName (unknown source): address: " << number(name.address);
}

// Adds no line break of its own; ELUpload::toString puts one before each event. The event's data
// bytes are left out of the text.
void writeEvent(std::ostream& out, const EventRecord& event)
{
    out << "EL_Event: " << number(event.code) << ":" << number(event.subcode) << ", "
        << TimeStamp::toString(&event.timeStamp) << ", ";
    writeNodeName(out, event.nodeName);
    out << ", state:" << event.state << " first power:" << event.firstPower
        << " timestamp valid:" << event.timeStampValid;
}

} // namespace

std::string ELUpload::toString(const ELUpload* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    out << "Log type: " << number(reply->logType);
    for (const EventRecord& event : reply->events) {
        out << "\n";
        writeEvent(out, event);
    }
    return out.str();
}

// Lists the entries of errors and does not print errorCount, which the decoder does not compare
// with them.
std::string ESUpload::toString(const ESUpload* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    out << "Error State: ";
    for (const ErrorRecord& error : reply->errors)
        out << "\nES_Error: " << number(error.code) << ":" << number(error.subcode)
            << " address:" << number(error.address);
    return out.str();
}

// Ids 5 and 7 give "Stats reset: 5 7 ", with a space after the last id too.
std::string StatsRecorderReplyReset::toString(const StatsRecorderReplyReset* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    out << "Stats reset: ";
    for (const uint16_t id : reply->resetIds)
        out << id << " ";
    return out.str();
}

// There is no heading, so a reply without values gives the same empty text as a null pointer. Each
// value ends its own line.
std::string StatsRecorderReplyValues::toString(const StatsRecorderReplyValues* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    for (const StatisticValue& value : reply->values)
        out << "Stat: " << value.id << ":" << value.value << "\n";
    return out.str();
}

} // namespace KivoComms

/*
 * Looks a type byte up among the request types first, then the reply types, where the first
 * matching row wins.
 */
#include "comms/messages/MessageCatalogue.h"

namespace KivoComms {

const char* messageKindName(uint8_t type)
{
    if (const CatalogueEntry* entry = findCatalogueEntry(type))
        return entry->requestName;
    for (const CatalogueEntry& entry : messageCatalogue)
        if (entry.replyType != NoReplyType && entry.replyType == type)
            return entry.replyName;
    return "";
}

} // namespace KivoComms

#pragma once

#include <cstdint>

namespace Kivo {

// What a blob parameter holds, by its base id. Only entry names, named texts
// and the control-input rules are shown in the tree; the others are hidden.
enum class BlobKind {
    EntryName,         // 0x80002B, 0x80002D, 0x80002E, 0x800031..0x800037: names with a default
    NamedText,         // 0x3FF080, 0x800001, 0x800004
    FreeText,          // 0x800002, 0x800007
    ServiceTimestamp,  // 0x800003, 0x800005, 0xC00000, 0xC00001
    ControlInputRules, // 0x800008, shown in hexadecimal
    Other,
};

constexpr BlobKind blobKindOf(uint32_t baseId)
{
    switch (baseId) {
    case 0x80002B:
    case 0x80002D:
    case 0x80002E:
    case 0x800031:
    case 0x800032:
    case 0x800033:
    case 0x800034:
    case 0x800035:
    case 0x800036:
    case 0x800037:
        return BlobKind::EntryName;
    case 0x3FF080:
    case 0x800001:
    case 0x800004:
        return BlobKind::NamedText;
    case 0x800002:
    case 0x800007:
        return BlobKind::FreeText;
    case 0x800003:
    case 0x800005:
    case 0xC00000:
    case 0xC00001:
        return BlobKind::ServiceTimestamp;
    case 0x800008:
        return BlobKind::ControlInputRules;
    default:
        return BlobKind::Other;
    }
}

constexpr bool isShownBlob(uint32_t baseId)
{
    const BlobKind kind = blobKindOf(baseId);
    return kind == BlobKind::EntryName || kind == BlobKind::NamedText || kind == BlobKind::ControlInputRules;
}

} // namespace Kivo

.pragma library

// Texts and images the device list and the home page share.

// The access tag of a key's or the user's level: 16 Dealer, 32 OEM, 64 HVR
// Engineering, anything else unknown.
function accessTagSource(level) {
    switch (level) {
    case 32:
        return "../res/icons/tag-oem.png"
    case 16:
        return "../res/icons/tag-dealer.png"
    case 64:
        return "../res/icons/tag-hvr.png"
    default:
        return "../res/icons/tag-unknown.png"
    }
}

// The text with %1 and %2 filled in one pass, so that a "%2" inside the
// first value (a chair's serial, say) stays as it is.
function fill2(text, first, second) {
    return String(text).split("%2").map(function (part) {
        return part.split("%1").join(String(first))
    }).join(String(second))
}

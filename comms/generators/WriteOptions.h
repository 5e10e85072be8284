#pragma once

namespace KivoComms {

// The options of one parameter write, one byte each, in the order the engine
// keeps them. The first three travel to the write generators; all false
// unless the engine sets them.
// Value type; reentrant.
struct WriteOptions
{
    // Clear the chair's store and write everything again.
    bool fullWrite = false;
    // Read the chair's origin stamp first and write it back unchanged.
    bool keepOriginStamp = false;
    // Always write a new origin stamp; nothing is read first.
    bool renewOriginStamp = false;
    // Carried for the engine; the generators do not read it.
    bool carried4 = false;
    // The engine refuses a write that could only be partial.
    bool refusePartial = false;
};

} // namespace KivoComms

#pragma once

#include <cstdint>

// The number of firmware slots a node of a hardware variant is expected to
// report: 4 for the variants 108, 109 and 113, 3 for every other. The engine
// compares the node's own count with it.
//
// Pure; callable from any thread.
int expectedFirmwareSlotCount(uint16_t hardwareVariantIndex);

#pragma once

// Firmware application ids that stand for another one (22 is 7).
// Free functions over a constant table, reentrant.
unsigned mapFirmwareAppId(unsigned applicationId);
bool isMappedFirmwareApp(unsigned applicationId);

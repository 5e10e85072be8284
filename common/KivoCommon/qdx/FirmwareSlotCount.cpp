#include "KivoCommon/qdx/FirmwareSlotCount.h"

int expectedFirmwareSlotCount(uint16_t hardwareVariantIndex)
{
    switch (hardwareVariantIndex) {
    case 108:
    case 109:
    case 113:
        return 4;
    default:
        return 3;
    }
}

#pragma once

#include "KivoCommon/firmware/Firmware.h"

#include <memory>

// Firmware sets made in memory for the catalogue and selection tests.
namespace FirmwareSetTest {

// A market-release image of application app, version v, with one
// requirement (variant 1, hardware 0 to 9, any installed version).
std::shared_ptr<Kivo::Firmware> image(int app, const VersionList& v, int type = 2, bool engSample = false);
Kivo::FirmwareSet set(std::initializer_list<std::shared_ptr<Kivo::Firmware>> images);

} // namespace FirmwareSetTest

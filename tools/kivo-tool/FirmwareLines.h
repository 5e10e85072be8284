#pragma once

#include <QString>

namespace Kivo {
class Firmware;
class FirmwareReq;
} // namespace Kivo

// The lines the fw and bundle commands print for images and requirements.
// Free functions, reentrant.
namespace FirmwareLines {

// "image application app 7 version 6.2.1.4 release upgrade-type 0 start 0x4000 bytes 20"
QString image(const Kivo::Firmware& image);
// "requirement variant 3 hardware 1-4 from 6.0.0"
QString requirement(const Kivo::FirmwareReq& requirement);

} // namespace FirmwareLines

#pragma once

#include <QMetaType>

#include "KivoCommon/Enums.h"

#include <cstdint>
#include <optional>

namespace Kivo {

// What a user function does: the program's one enum for it, shown to QML as
// Enums.Purpose; its function parameters belong to the metaprofile of its purpose.
using Purpose = Enums::Purpose;

// The metaprofile of a purpose's function parameters; none outside 0..4
// (a purpose byte read from a blob may be anything up to 255).
std::optional<int32_t> metaProfileIdForPurpose(int32_t purpose);
// The purpose whose metaprofile is that id; Purpose_Unknown for any other.
Purpose purposeForMetaProfileId(int32_t metaProfileId);

} // namespace Kivo


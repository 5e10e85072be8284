#pragma once

#include <QMetaType>

#include <cstdint>
#include <optional>

namespace Kivo {

// What a user function does; its function parameters belong to the
// metaprofile of its purpose.
enum Purpose : int32_t {
    Purpose_Unknown = -1,
    Purpose_Drive = 0,
    Purpose_Actuators = 1,
    Purpose_MouseMover = 2,
    Purpose_Utility = 3,
    Purpose_SwitchControl = 4,
};

// The metaprofile of a purpose's function parameters; none outside 0..4
// (a purpose byte read from a blob may be anything up to 255).
std::optional<int32_t> metaProfileIdForPurpose(int32_t purpose);
// The purpose whose metaprofile is that id; Purpose_Unknown for any other.
Purpose purposeForMetaProfileId(int32_t metaProfileId);

} // namespace Kivo

Q_DECLARE_METATYPE(Kivo::Purpose)

#pragma once

#include "simulator/StoreProfile.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>

namespace KivoTest {

// The texts the profile document and the tool's lines give ids ("0x0000ABCD")
// and bytes (upper-case hex, no separators).
QString hex32(uint32_t value);
QString hexBytes(const KivoComms::ByteVector& bytes);

// The sample chair's profile document with another store in it, written as
// "chair.json" into the folder, for the commands that take --profile; its path.
QString writeSampleProfileWithStore(const QTemporaryDir& folder, const KivoChairSim::StoreProfile& store);

} // namespace KivoTest

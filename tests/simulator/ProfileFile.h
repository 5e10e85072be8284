#pragma once

#include "simulator/StoreProfile.h"

#include <QString>
#include <QTemporaryDir>

namespace KivoTest {

// The sample chair's profile document with another store in it, written as
// "chair.json" into the folder, for the commands that take --profile; its path.
QString writeSampleProfileWithStore(const QTemporaryDir& folder, const KivoChairSim::StoreProfile& store);

} // namespace KivoTest

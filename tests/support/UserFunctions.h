#pragma once

#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"

#include <cstdint>

namespace Kivo {
class ParameterSet;
}

// User functions of a set's user profile table, found and deleted as the
// views do it. On the set's thread.
namespace KivoTest {

// The function of that purpose at the prefix; null when the table has none.
const Kivo::UserProfileTable::Function* userFunction(const Kivo::ParameterSet& set, int32_t purpose, uint8_t prefix);

// Deletes it through the navigation transaction the delete button runs;
// false when there is none to delete, the transaction reports issues or the
// function is still listed after it.
bool deleteUserFunction(Kivo::ParameterSet& set, int32_t purpose, uint8_t prefix);

} // namespace KivoTest

#pragma once

#include "KivoCommon/qdx/EnumItem.h"

#include <cstdint>

// The icons of the options of some enumerated parameters: seating motions
// (parameters 744 and 1100) and utility functions (400, 402, ..., 414).
// Items whose value has no icon keep an empty one.
//
// Free functions over constant tables, reentrant.
void applyEnumItemIcons(uint32_t parameterId, Kivo::EnumItems& items);

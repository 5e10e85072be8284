#pragma once

#include "KivoCommon/qdx/ParameterDefinition.h"

#include <cstdint>

// The process-wide definition lists, read once from KivoQDX::instance() on
// first use and never changed: both threads read them without a lock.
//
// Free functions; the lists are thread-safe function-local statics.

// Every stored definition, in row order.
const Kivo::ParameterDefinitions& parameterDefinitionCache();

// The derived definitions: the database's, merged, plus the joystick
// rotation angle (virtual 1) and the input port mode (virtual 2) built from
// the stored 202 and 160. Building it builds the stored list first.
const Kivo::ParameterDefinitions& derivedParameterDefinitionCache();

// Copies the first stored definition with that id; false (output untouched)
// when there is none.
bool findParameterDefinition(uint32_t parameterId, Kivo::ParameterDefinition& definition);

// The derived list from the database's derived definitions and the stored
// list (what derivedParameterDefinitionCache builds once).
Kivo::ParameterDefinitions buildDerivedParameterDefinitions(Kivo::ParameterDefinitions derived,
                                                            const Kivo::ParameterDefinitions& stored);

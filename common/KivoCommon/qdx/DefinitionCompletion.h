#pragma once

#include "KivoCommon/qdx/ParameterDefinition.h"

#include <QVariantHash>

// The row filters and completions KivoQDX::readParameterDefinitions is called
// with: a stored definition takes its kind, limits and default from the
// row's data type text; a derived one from its id (unknown ids are dropped).
//
// Free functions, reentrant.
bool isStoredDefinitionRow(const QVariantHash& row);  // data type is not "Derived"
bool isDerivedDefinitionRow(const QVariantHash& row); // data type is "Derived"
bool completeStoredDefinition(const QVariantHash& row, Kivo::ParameterDefinition& definition);  // always true
bool completeDerivedDefinition(const QVariantHash& row, Kivo::ParameterDefinition& definition); // false: drop it

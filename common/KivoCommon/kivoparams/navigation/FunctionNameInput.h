#pragma once

#include <QByteArray>

namespace Kivo {

struct ParameterDefinition;

// A function name typed by the user before it goes into a function-name
// blob that is written to the chair. The blob holds at most the
// definition's maximum number of bytes when it has a positive one, and never
// more than the chair's 56.
//
// Free functions, reentrant.
int functionNameByteLimit(const ParameterDefinition& definition);
// Well-formed UTF-8 within that limit.
bool isAcceptableFunctionName(const QByteArray& name, const ParameterDefinition& definition);

} // namespace Kivo

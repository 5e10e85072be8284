#pragma once

#include "KivoCommon/kivoparams/values/PId.h"

#include <initializer_list>

namespace Kivo {

class Parameter;
class ParameterSet_ParameterInterface;

// Refreshing a parameter: its visibility by its applicability rule, all its
// properties, then its validity in its own set.
void refreshParameter(Parameter& parameter);
// The set's parameter of that id, when there is one.
void refreshParameterAt(const ParameterSet_ParameterInterface& set, PId id);
// Every instance of the stored base ids, at any prefix.
void refreshInstancesOf(const ParameterSet_ParameterInterface& set, uint32_t firstBaseId, uint32_t lastBaseId,
                        bool isVirtual);

} // namespace Kivo

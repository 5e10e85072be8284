#pragma once

#include <cstdint>

namespace Kivo {
class ParameterSet;
}

// Whether the user at a level may add or delete a channel (a motion, module,
// trigger angle, position or chair angle page) of a program, as
// CommonDefs::AddRemoveIssues bits: the views grey their buttons by them.
// They decide nothing: the set refuses the same edits again when the engine
// makes them (ParameterSet::addChannel, deleteChannel).
//
// section is a TreeNodeDisplayType, level an Enums::Parameter_AccessLevel.
// Free functions; any thread (the set answers under its own lock). A null
// set answers as a set without a free prefix or a matching module.
namespace ChannelEditChecks {

uint32_t addIssues(const Kivo::ParameterSet* set, uint32_t section, uint32_t level, bool hasAddableModules);
uint32_t deleteIssues(const Kivo::ParameterSet* set, int section, uint32_t uid, uint32_t level, uint32_t sortOrderId);

} // namespace ChannelEditChecks

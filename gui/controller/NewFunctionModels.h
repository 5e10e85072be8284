#pragma once

#include "KivoCommon/kivoparams/navigation/Purpose.h"
#include "KivoCommon/qdx/EnumItem.h"

#include <cstdint>

#include <memory>
#include <optional>

class QStandardItemModel;
class TreeNodeSink;
struct NodeProfile;

namespace Kivo {
class ParameterSet;
}

// The two lists of the add-function dialog, built from the mirror and the
// parameter set; each a new model without parent, or null when empty.
//
// Free functions; GUI thread (the enum-items hook reads the set under its
// own lock).
namespace NewFunctionModels {

// The choices of a new function's user input: the items of the derived
// primary-input definition, narrowed for the profile's prefix as the
// function's own input would be; in the attendant profile only a drive
// function keeps the inputs 12 and 13. Null without the definition or
// without a set.
QStandardItemModel* userInputModel(const std::shared_ptr<Kivo::ParameterSet>& set,
                                   const std::optional<NodeProfile>& profile, Kivo::Purpose purpose);

// The inputs a function of that purpose may use in the profile of that
// prefix: in the attendant profile only a drive function keeps the
// attendant's own inputs (12 and 13, by the value's low byte).
Kivo::EnumItems withoutAttendantOnlyInputs(Kivo::EnumItems items, uint8_t profilePrefix, Kivo::Purpose purpose);

// The drive functions of the template profile beside the node's profile
// (only for a drive function); null when there are none.
QStandardItemModel* templateModel(const TreeNodeSink& node, Kivo::Purpose purpose);

} // namespace NewFunctionModels

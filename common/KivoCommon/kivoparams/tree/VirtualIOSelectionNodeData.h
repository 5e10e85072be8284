#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// One node of a virtual-I/O selection tree as the metadata database gives it:
// a group node (no virtual I/O) or a leaf that names one virtual input or
// output, offered when the user picks a term of a control-input rule.
//
// Value types, reentrant.
namespace Kivo {

// How the node's name is shown: as it is, or completed with the name of a
// user function, a seating motion or a position.
enum class SelectionNodeNameType : int32_t {
    Fixed = 0,
    UserFunction = 1,
    Motion = 2,
    Position = 3,
};

struct VirtualIOSelectionNodeData
{
    int32_t id = 0;
    QString name; // translated
    int32_t displayOrder = 0;
    int32_t accessLevel = 0; // Enums::Parameter_AccessLevel bits
    SelectionNodeNameType nameType = SelectionNodeNameType::Fixed;
    std::optional<uint16_t> vio; // the virtual input or output of a leaf

    bool operator==(const VirtualIOSelectionNodeData& other) const
    {
        return id == other.id && name == other.name && displayOrder == other.displayOrder
            && accessLevel == other.accessLevel && nameType == other.nameType && vio == other.vio;
    }
    bool operator!=(const VirtualIOSelectionNodeData& other) const { return !(*this == other); }
};

} // namespace Kivo

#include "gui/tree/InheritedStates.h"

#include "KivoCommon/Enums.h"

bool combineInheritedState(int& accumulator, int childBits)
{
    if (childBits & Enums::InheritedState_Self)
        accumulator |= Enums::InheritedState_Child;
    if (childBits & (Enums::InheritedState_Child | Enums::InheritedState_GrandchildOrDeeper))
        accumulator |= Enums::InheritedState_GrandchildOrDeeper;
    constexpr int full = Enums::InheritedState_Child | Enums::InheritedState_GrandchildOrDeeper;
    return (accumulator & full) == full;
}

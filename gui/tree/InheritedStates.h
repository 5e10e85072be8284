#pragma once

// Folding of Enums::InheritedState bits up a tree: a parent learns from each
// child whether the mark sits on a child (the child has Self) or deeper (the
// child has Child or GrandchildOrDeeper).
//
// Thread affinity: none (pure functions).

// Adds what childBits tell to accumulator; true once the accumulator holds
// both Child and GrandchildOrDeeper, after which no further child can add
// anything.
bool combineInheritedState(int& accumulator, int childBits);

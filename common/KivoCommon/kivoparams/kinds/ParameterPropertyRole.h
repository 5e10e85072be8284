#pragma once

#include <cstdint>

namespace Kivo {

// What the parameter tree, the lists and the views know about a parameter or
// tree node, role by role. The numbers are shared by the whole program: a
// view's item-model role is the property number + 258 (itemModelRole).
enum class ParameterPropertyRole : int32_t {
    Name = 0,
    Identifier = 1,
    ParameterDisplayType = 2,
    TreeDisplayType = 3,
    ParameterQualifiedId = 4,
    ParameterBaseId = 5,
    ParameterPrefix = 6,
    HelpText = 7,
    IsDefaultIndex = 8,
    AccessLevel = 9,         // int: editable access level
    VisibleAccessLevel = 10, // int: access level needed to see it
    Units = 11,
    TreeUID = 12,
    Decimals = 13,
    ReadOnly = 14,           // bool
    DisplayValue = 15,
    WrittenDisplayValue = 16,
    ValueRevision = 17,      // uint: emissions that carried a value change
    Dirty = 18,              // bool
    Valid = 19,              // bool: validity is Valid
    ValidationStatus = 20,   // Validation in list form
    HexValue = 21,
    RawValue = 22,
    ValidChildren = 23,
    CanBeIncremented = 24,
    CanBeDecremented = 25,
    CanBeDefaulted = 26,
    MaxValue = 27,           // what setToMax sets
    MinValue = 28,           // what setToMin sets
    DefaultValue = 29,
    IsAccessLevelCompliant = 30,
    Hidden = 31,             // bool: not applicable
    LiveUpdatable = 32,      // bool
    PlaceHolderValue = 33,   // text shown while the display value is empty
    IconSource = 34,
    HasHeaderIcon = 35,
    AllEnumItems = 36,
    SelectableEnumItems = 37,
    RuleTerms = 38,
    IsNewRuleTermVisible = 39,
    NewRuleTermCondList1 = 40,
    NewRuleTermCondList2 = 41,
    NewRuleTermOutputList1 = 42,
    NewRuleTermOutputList2 = 43,
    NewRuleTermOutputList3 = 44,
    NewRuleTermCondList1CurrentIndex = 45,
    NewRuleTermCondList2CurrentIndex = 46,
    NewRuleTermOutputList1CurrentIndex = 47,
    NewRuleTermOutputList2CurrentIndex = 48,
    NewRuleTermOutputList3CurrentIndex = 49,
    RuleCellIsRestricted = 50,
    RuleCellHasReadOnlyTerm = 51, // no view role
    SearchResult = 52,
    AdvancedParameterID = 53,    // uint
    // Append new roles above and keep them below 64: ParameterPropertyRoles
    // holds a set of them in one word.
};

constexpr int parameterPropertyRoleCount = int(ParameterPropertyRole::AdvancedParameterID) + 1;

} // namespace Kivo

#pragma once

#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNodeData.h"

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What the views show of one rule term of a rule cell: up to three output
// and two condition combo boxes, each a list of entries with a current
// index (0 or more: the current choice; -1: the list is not shown; -2: the
// current value is not in the list; -3, new term only: no output chosen).
//
// Value types, reentrant.
namespace Kivo::ControlIO {

// A selection node's data under its display name.
struct RuleTermListEntry
{
    int32_t id = 0;
    QString name;
    int32_t displayOrder = 0;
    int32_t accessLevel = 0;
    int32_t nameType = 0;
    std::optional<uint16_t> vio;

    bool operator==(const RuleTermListEntry& other) const { return id == other.id && name == other.name; }
    bool operator!=(const RuleTermListEntry& other) const { return !(*this == other); }
};

using RuleTermList = std::vector<RuleTermListEntry>;

struct RuleTerm
{
    RuleTermList outputSelectionList1;
    RuleTermList outputSelectionList2;
    RuleTermList outputSelectionList3;
    int32_t outputSelectionList1CurrentIndex = 0;
    int32_t outputSelectionList2CurrentIndex = 0;
    int32_t outputSelectionList3CurrentIndex = 0;
    RuleTermList conditionSelectionList1;
    RuleTermList conditionSelectionList2;
    int32_t conditionSelectionList1CurrentIndex = 0;
    int32_t conditionSelectionList2CurrentIndex = 0;
    uint16_t output = 0;
    std::optional<uint16_t> condition;
    int32_t kind = 0; // KivoQdxRules::RulePatternKind
    bool isRestricted = false;
    bool isHidden = false;
    bool isReadOnly = false;

    bool operator==(const RuleTerm& other) const;
    bool operator!=(const RuleTerm& other) const { return !(*this == other); }
};

} // namespace Kivo::ControlIO

Q_DECLARE_METATYPE(Kivo::ControlIO::RuleTerm)
Q_DECLARE_METATYPE(std::vector<Kivo::ControlIO::RuleTerm>)

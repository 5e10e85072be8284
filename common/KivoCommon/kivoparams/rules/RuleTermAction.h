#pragma once

#include <QMetaType>

#include <cstdint>

// A rule edit the views hand to a rule cell through Parameter::setValue:
//   0 show the new-term row           1 hide and reset it
//   2 add the prepared new term       3 delete term termIndex
//   4 choose entry in list of term termIndex
//   5 choose entry in list of the new term
// list is an Enums::RuleCellList value.
//
// Value type, reentrant.
namespace Kivo {

struct RuleTermAction
{
    enum Action : int32_t {
        ShowNewTerm = 0,
        HideNewTerm = 1,
        AddNewTerm = 2,
        DeleteTerm = 3,
        ChooseTermEntry = 4,
        ChooseNewTermEntry = 5,
    };

    int32_t action = 0;
    int32_t termIndex = 0;
    int32_t list = 0;
    int32_t entry = 0;
};

} // namespace Kivo

Q_DECLARE_METATYPE(Kivo::RuleTermAction)

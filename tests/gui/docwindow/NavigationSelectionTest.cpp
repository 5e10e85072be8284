/*
 * Checks which row is selected after a row of the navigation list is deleted. Each case gives the
 * row types, optional attendant flags and the deleted row to NavigationSelection::afterDelete and
 * compares the returned row number. Rows are numbered as they were before the deletion, and -1
 * means no selection.
 */
#include "gui/docwindow/NavigationSelection.h"

#include "KivoCommon/CommonDefs.h"

#include <gtest/gtest.h>

namespace {

constexpr int P = CommonDefs::TreeNodeDisplayType_Profile;
constexpr int F = CommonDefs::TreeNodeDisplayType_Function;

QVariantList rows(std::initializer_list<int> types)
{
    QVariantList list;
    for (int type : types)
        list << type;
    return list;
}

} // namespace

TEST(NavigationSelection, DeletedRowPassesTheSelectionOn)
{
    struct Case
    {
        const char* what;
        QVariantList types;
        QVariantList attendant;
        int deleted;
        int selected;
    };
    // The attendant list is either empty or has one flag per row. In P, F, P, P, F with flags on
    // rows 3 and 4, deleting row 2 skips the attendant profile at 3 and the function at 1 and
    // selects profile 0. Deleting row 0 of P, P, F has no profile above to turn to, so the
    // attendant profile at 1 is taken after all.
    const Case cases[] = {
        {"a middle function: the next one", rows({P, F, F, F, P, F}), {}, 2, 3},
        {"the last function of a profile: the row above", rows({P, F, F, P, F}), {}, 2, 1},
        {"the last function of the list: the row above", rows({P, F, F, P, F}), {}, 4, 3},
        {"the only function of a profile: its profile", rows({P, F, P, F}), {}, 1, 0},
        {"a profile: the next row", rows({P, F, P, F}), {}, 2, 3},
        {"a profile before the attendant profile: the profile above",
         rows({P, F, P, P, F}), QVariantList{false, false, false, true, true}, 2, 0},
        {"the last profile: the profile above", rows({P, F, P}), {}, 2, 0},
        {"the first profile before the attendant one: the first profile below",
         rows({P, P, F}), QVariantList{false, true, true}, 0, 1},
        {"one row: nothing", rows({P}), {}, 0, -1},
        {"outside the list: nothing", rows({P, F}), {}, 5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NavigationSelection::afterDelete(c.types, c.attendant, c.deleted), c.selected) << c.what;
}

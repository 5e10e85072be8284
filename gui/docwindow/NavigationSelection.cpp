/*
 * Picks a neighbouring row to select after a deletion, by rules that differ for functions and
 * profiles, with indexes that still count the deleted row.
 */
#include "gui/docwindow/NavigationSelection.h"

#include "KivoCommon/CommonDefs.h"

namespace {

bool isProfile(const QVariantList& types, int row)
{
    return types.at(row).toInt() == CommonDefs::TreeNodeDisplayType_Profile;
}

bool isAttendant(const QVariantList& attendantRows, int row)
{
    return row < attendantRows.size() && attendantRows.at(row).toBool();
}

} // namespace

int NavigationSelection::afterDelete(const QVariantList& displayTypes, const QVariantList& attendantRows, int deleted)
{
    const int count = displayTypes.size();
    if (count <= 1 || deleted < 0 || deleted >= count)
        return -1;
    const int next = deleted + 1;
    if (!isProfile(displayTypes, deleted)) {
        // The last function of its profile hands the selection up.
        const bool lastOfProfile = next >= count || isProfile(displayTypes, next);
        // For profile, function, function, profile, deleting row 2 gives 1 and deleting row 1
        // gives 2.
        return lastOfProfile ? deleted - 1 : next;
    }
    if (next < count && !isAttendant(attendantRows, next))
        return next;
    // Above first, then below; the lower search starts at next, so an attendant profile there can
    // still be chosen as a last resort.
    for (int row = deleted - 1; row >= 0; --row)
        if (isProfile(displayTypes, row))
            return row;
    for (int row = next; row < count; ++row)
        if (isProfile(displayTypes, row))
            return row;
    return -1;
}

/*
 * Counts the steps of a rename and tells the caller which task to run after each result.
 */
#include "gui/mainwindow/FriendlyNameSequence.h"

void FriendlyNameSequence::start()
{
    // A repeated start is ignored, also after the end: one object serves one run.
    if (m_step >= 0)
        return;
    m_step = 0;
    emit stepChanged();
}

int FriendlyNameSequence::advance(bool rc)
{
    Next next = Next_Nothing;
    switch (m_step) {
    case 0:
        m_renamed = rc;
        next = Next_Reboot;
        break;
    // The reboot's own result is not recorded.
    case 1:
        next = Next_Rescan;
        break;
    case 2:
        m_found = rc;
        next = Next_Report;
        break;
    default:
        // Not started or already reported: a stray result changes nothing.
        return Next_Nothing;
    }
    ++m_step;
    emit stepChanged();
    return next;
}

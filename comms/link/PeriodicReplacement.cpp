/*
 * Swaps the held transaction for another on the link; a null next only withdraws the old one and
 * leaves held empty.
 */
#include "comms/link/PeriodicReplacement.h"

#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchairConnection.h"

namespace KivoComms {

void replacePeriodicTransaction(KivoWheelchairConnection& link, std::shared_ptr<KivoTransaction>& held,
                                std::shared_ptr<KivoTransaction> next)
{
    if (held)
        link.dequeue(held);
    if (next)
        link.enqueue(next);
    held = std::move(next);
}

} // namespace KivoComms

#pragma once

#include <memory>

namespace KivoComms {

class KivoTransaction;
class KivoWheelchairConnection;

// Puts next in held's place on the link: the transaction held before is
// withdrawn first, so a repeating request set up anew (a live-diagnostics
// session over another, a tuning procedure started again) never leaves the
// old one repeating for ever. Run it under the lock that guards held; the
// link's queue lock is taken inside.
void replacePeriodicTransaction(KivoWheelchairConnection& link, std::shared_ptr<KivoTransaction>& held,
                                std::shared_ptr<KivoTransaction> next);

} // namespace KivoComms

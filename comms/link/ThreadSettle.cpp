#include "comms/link/ThreadSettle.h"

#include "KivoCommon/LogCategories.h"

#include <chrono>
#include <future>
#include <memory>

namespace KivoComms {

bool ThreadSettle::settle(const std::vector<QObject*>& targets, const std::function<bool()>& giveUp, int rounds)
{
    for (int round = 0; round < rounds; ++round)
        for (QObject* target : targets)
            if (!awaitThread(target, giveUp))
                return false;
    return true;
}

bool ThreadSettle::awaitThread(QObject* target, const std::function<bool()>& giveUp)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> answered = done->get_future();
    QMetaObject::invokeMethod(
        target, [done] { done->set_value(); }, Qt::QueuedConnection);
    const auto start = std::chrono::steady_clock::now();
    while (answered.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        if (giveUp && giveUp())
            return false;
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(BoundMs)) {
            qCWarning(logTransportBt()).noquote() << "KivoComms::ThreadSettle::settle" << "a thread did not answer";
            return false;
        }
    }
    return true;
}

} // namespace KivoComms

#include "ChairRig.h"

#include "KivoCommon/ReadyFlag.h"

ChairRig::ChairRig(Time time, KivoChairSim::ChairProfile profile)
    : clock(time == Time::Virtual ? std::make_shared<VirtualLinkClock>() : nullptr)
    , chair(std::make_shared<KivoChairSim::SimulatedChair>(std::move(profile)))
{
    std::shared_ptr<KivoComms::LinkClock> linkClock = clock;
    if (!linkClock)
        linkClock = KivoComms::LinkClock::steady();
    endpoint = std::make_unique<KivoChairSim::ChairStreamEndpoint>(chair, linkClock);
    if (clock)
        m_listener = clock->addListener([this]() { endpoint->pump(); });
    else
        endpoint->runOnOwnThread();
    KivoComms::KivoWheelchair wheelchair{"Simulated chair", "02:11:22:33:44:55", KivoComms::KivoWheelchair::Bluetooth,
                                         0};
    connection = std::make_shared<KivoComms::StreamConnection>(std::weak_ptr<KivoComms::IncomingLinkBroker>(),
                                                               wheelchair, endpoint->connector());
    connection->setClock(linkClock);
}

ChairRig::~ChairRig()
{
    // The worker goes first: it logs, and on virtual time it drives the chair.
    connection.reset();
    if (clock)
        clock->removeListener(m_listener);
    endpoint.reset();
}

bool ChairRig::connect()
{
    if (!connection->isWorkerRunning())
        connection->startWorker();
    return connection->connect({}) && connection->isConnected();
}

bool ChairRig::runToEnd(const std::shared_ptr<KivoComms::KivoTransaction>& transaction,
                        std::chrono::milliseconds bound)
{
    auto finished = std::make_shared<ReadyFlag>();
    transaction->setOnFinished([finished](KivoComms::KivoTransaction&) { finished->set(); });
    if (clock)
        transaction->setClock(clock);
    connection->enqueue(transaction);
    const bool ended = finished->wait(bound);
    transaction->setOnFinished({});
    // A last packet that awaits no reply may still wait in the socket.
    if (clock)
        endpoint->pump();
    return ended;
}

int64_t ChairRig::nowMs() const
{
    const auto now = clock ? clock->now() : KivoComms::LinkClock::steady()->now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

void ChairRig::advance(std::chrono::milliseconds duration)
{
    if (clock)
        clock->advance(duration);
    else
        std::this_thread::sleep_for(duration);
}

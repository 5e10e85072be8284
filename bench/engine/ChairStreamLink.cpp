/*
 * Starts the endpoint's own thread before building the link on its connector and starting the
 * worker; destruction releases this object's share of the link first.
 */
#include "ChairStreamLink.h"

ChairStreamLink::ChairStreamLink(std::shared_ptr<KivoChairSim::SimulatedChair> chair,
                                 const KivoComms::KivoWheelchair& record)
    : m_endpoint(std::move(chair))
{
    m_endpoint.runOnOwnThread();
    m_link = std::make_shared<KivoComms::StreamConnection>(std::weak_ptr<KivoComms::IncomingLinkBroker>(), record,
                                                           m_endpoint.connector());
    m_link->startWorker();
}

ChairStreamLink::~ChairStreamLink()
{
    close();
}

/*
 * Hands out the mutex-protected fields of a session only as guards, each built from a mutex and
 * the address of the field it covers.
 */
#include "comms/link/Connection.h"

namespace Kivo {

Connection::Guard<std::shared_ptr<KivoComms::KivoTransaction>> Connection::lockedHeartbeatTransaction()
{
    return {m_heartbeatMutex, &m_heartbeatTransaction};
}

// Locks the same mutex as lockedHeartbeatTransaction(), so that guard must be gone first.
Connection::Guard<std::shared_ptr<const KivoComms::HeartbeatReply>> Connection::lockedHeartbeatReply()
{
    return {m_heartbeatMutex, &m_lastHeartbeatReply};
}

Connection::Guard<std::shared_ptr<KivoComms::Certificate>> Connection::lockedCertificate()
{
    return {m_certificateMutex, &m_certificate};
}

Connection::Guard<std::shared_ptr<KivoComms::KivoTransaction>> Connection::lockedLiveDiagnosticsTransaction()
{
    return {m_liveDiagnosticsMutex, &m_liveDiagnosticsTransaction};
}

} // namespace Kivo

#include "comms/generators/WriteStamp.h"

#include "comms/link/Connection.h"
#include "comms/messages/AccessCertificateMessages.h"
#include "comms/messages/TimeStamp.h"

namespace KivoComms {

ByteVector makeWriteStamp(Kivo::Connection* connection)
{
    ByteVector stamp = TimeStamp::now().encode();
    if (!connection)
        return stamp;
    const auto certificate = connection->lockedCertificate();
    if (certificate && *certificate) {
        const ByteVector identity = certificateId(**certificate);
        stamp.insert(stamp.end(), identity.begin(), identity.end());
    }
    return stamp;
}

} // namespace KivoComms

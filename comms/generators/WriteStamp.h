#pragma once

#include "comms/messages/ByteVector.h"

namespace Kivo {
class Connection;
}

namespace KivoComms {

// The stamp the parameter writers leave in the chair's store (the write
// stamp, and a new origin stamp): the current time as a 5-byte TimeStamp,
// then the 20-byte identity of the connection's access certificate; only the
// 5 bytes when no certificate is held or there is no connection.
// Reentrant; reads the certificate through the record's locked accessor.
ByteVector makeWriteStamp(Kivo::Connection* connection);

} // namespace KivoComms

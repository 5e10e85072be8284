#include "comms/generators/WriteVersionRule.h"

#include "comms/link/Connection.h"

#include "KivoCommon/kivoparams/values/Version.h"

namespace KivoComms::WriteVersionRule {

const char* const NoV2WriteWarning
    = "The system does not support writing, probably because the power module supports V2 write and the KSK "
      "does not.";

bool keyOffersProgramming(const Kivo::Connection& connection)
{
    return connection.version && connection.version->programmingVersionAtLeast(0);
}

} // namespace KivoComms::WriteVersionRule

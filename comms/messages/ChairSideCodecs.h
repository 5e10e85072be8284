#pragma once

// The chair's side of every message family: request decoders and reply
// encoders, for the simulated chair and for tests that play a chair.
#include "comms/messages/AccessCertificateChairSide.h"
#include "comms/messages/ChairConfigChairSide.h"
#include "comms/messages/ChairServiceChairSide.h"
#include "comms/messages/ChairTuningChairSide.h"
#include "comms/messages/FirmwareUpgradeChairSide.h"
#include "comms/messages/HandshakeChairSide.h"
#include "comms/messages/LiveDiagnosticsChairSide.h"
#include "comms/messages/LogAndStatisticsChairSide.h"
#include "comms/messages/ParameterStoreChairSide.h"
#include "comms/messages/StatusReplyChairSide.h"
#include "comms/messages/VersionInfoChairSide.h"

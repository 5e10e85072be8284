#pragma once

// Every request and reply kind of the chair protocol.
#include "comms/messages/AccessCertificateMessages.h"
#include "comms/messages/ChairConfigMessages.h"
#include "comms/messages/ChairServiceMessages.h"
#include "comms/messages/ChairTuningMessages.h"
#include "comms/messages/FirmwareUpgradeMessages.h"
#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/LiveDiagnosticsMessages.h"
#include "comms/messages/LogAndStatisticsMessages.h"
#include "comms/messages/ParameterStoreMessages.h"
#include "comms/messages/ProgrammingStatus.h"
#include "comms/messages/VersionInfoMessages.h"

#include <tuple>

namespace KivoComms {

// Every request kind, for code that handles them all alike (tests, fuzzing,
// tools): the catalogue's kinds in type order, then the tuning instances.
using CatalogueRequestKinds = std::tuple<
    ToolVersion, RequestNodeId, RequestVersionInfo, RequestModeSwitch, FUGWriteEnable, FUGWriteMemory,
    FUGWriteComplete, FUGTimeStamp, Heartbeat, ESUploadRequest, ELUploadRequest, ELClearLog, ReadParams,
    WriteParams, AddParamID, ClearParamStore, RequestValidChairConfigs, RequestChairConfigName, RestoreChairConfig,
    StoreChairConfig, DeleteChairConfig, WriteParamsV2, SetFriendlyName, ReadTime, WriteTime, ReadAccessCertificate,
    LDStartSession, LDRequestStreams, LDStopSession, StatsRecorderRequestValues, StatsRecorderRequestReset,
    RequestChairConfigCopyStatus, AddV3ParamIDs, ParameterSearchStart, ParameterSearchNext, RemoveParamObject,
    RequestUserFunctionStatus, ReadParamsV2, BenchmarkRequest, QvkReadRegistersRequest, QvkWriteRegistersRequest>;

using AllRequestKinds = decltype(std::tuple_cat(std::declval<CatalogueRequestKinds>(),
                                                std::declval<ChairTuning::CommandRequestKinds>(),
                                                std::declval<ChairTuning::DataRequestKinds>()));

} // namespace KivoComms

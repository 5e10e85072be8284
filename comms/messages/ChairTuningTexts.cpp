// Log texts of the chair-tuning responses.
#include "comms/messages/ChairTuningMessages.h"

#include "comms/messages/PayloadText.h"

namespace KivoComms::ChairTuning {

std::string startResponseToString(const CommandResult<Start>* result)
{
    return result ? startResultName(result->result) : "";
}

std::string commandResponseHead(int tuningType, int command)
{
    return std::string("CommandResponse[") + tuningTypeName(tuningType) + ";" + commandName(command) + "] ";
}

std::string dataResponseHead(int tuningType, int dataId)
{
    return std::string("DataResponse[") + tuningTypeName(tuningType) + ";" + dataIdName(dataId) + "] ";
}

std::string emptyText()
{
    return {};
}

std::string announceCapabilityResponseToString(const CommandResult<AnnounceCapability>* result)
{
    return result ? capabilityName(result->capability) : "";
}

std::string gyroTuningStatusToString(const GyroTuningStatusData* status)
{
    if (!status)
        return {};
    PayloadText::Stream out;
    out << "GyroTuningStatus: " << gyroCalibrationStateName(status->state)
        << " Rotational offset in X axis: " << status->rotationalOffsetX
        << " Rotational offset in Y axis: " << status->rotationalOffsetY
        << " Current turn demand: " << status->currentTurnDemand << " Turn demand per dps: " << status->turnDemandPerDps
        << " Time remaining: " << status->timeRemaining << " Current dps: " << status->currentDps;
    return out.str();
}

std::string sipAndPuffStatusToString(const SipAndPuffStatusData*)
{
    return {};
}

std::string joystickShapingStatusToString(const JoystickShapingStatusData*)
{
    return {};
}

std::string alcTuningStatusToString(const ALCTuningStatusData* status)
{
    if (!status)
        return {};
    PayloadText::Stream out;
    out << "M1 tuning status: " << alcMotorStatusName(status->m1Status)
        << " M2 tuning status: " << alcMotorStatusName(status->m2Status)
        << " M1 tuning progress: " << PayloadText::number(status->m1Progress)
        << " M2 tuning progress: " << PayloadText::number(status->m2Progress)
        << " M1 estimated resistance: " << status->m1EstimatedResistance
        << " M2 estimated resistance: " << status->m2EstimatedResistance;
    return out.str();
}

} // namespace KivoComms::ChairTuning

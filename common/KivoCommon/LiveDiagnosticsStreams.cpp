#include "KivoCommon/LiveDiagnosticsStreams.h"

#include <cassert>

namespace {

// A run of consecutive stream ids whose prefix rises by one with the id.
struct StreamRun
{
    uint16_t firstId;
    uint16_t lastId;
    CommonDefs::LD_DataType dataType;
    CommonDefs::LDScreens screen;
    int channelReason;
    uint8_t firstPrefix;
};

using C = CommonDefs;

constexpr StreamRun streamRuns[] = {
    // Drive: one stream per measurement, no channel.
    {0, 2, C::LD_VOLTAGE, C::LD_Drive, 0, 0},
    {3, 4, C::LD_CURRENT, C::LD_Drive, 0, 0},
    {5, 6, C::LD_PERCENTAGE, C::LD_Drive, 0, 0},
    {7, 7, C::LD_INTEGER_PERCENTAGE, C::LD_Drive, 0, 0},
    {8, 9, C::LD_RESISTANCE, C::LD_Drive, 0, 0},
    {10, 10, C::LD_SOC_AS_PERCENTAGE, C::LD_Drive, 0, 0},

    // Actuator channels: a current and a status stream per channel.
    {12, 25, C::LD_CURRENT, C::LD_ActuatorChannel, 7, 1},
    {264, 266, C::LD_CURRENT, C::LD_ActuatorChannel, 7, 15},
    {26, 39, C::LD_ACTUATOR_STATUS, C::LD_ActuatorChannel, 7, 1},
    {267, 269, C::LD_ACTUATOR_STATUS, C::LD_ActuatorChannel, 7, 15},

    // Angle sensors.
    {132, 135, C::LD_ANGLE, C::LD_AngleSensor, 9, 1},
    {297, 299, C::LD_ANGLE, C::LD_AngleSensor, 9, 13},
    {180, 199, C::LD_ANGLE, C::LD_AngleSensor, 8, 1},
    {275, 276, C::LD_ANGLE, C::LD_AngleSensor, 8, 144},
    {283, 284, C::LD_ANGLE, C::LD_AngleSensor, 8, 146},
    {291, 292, C::LD_ANGLE, C::LD_AngleSensor, 8, 148},

    // Angle sources (chair angles).
    {204, 219, C::LD_ANGLE, C::LD_AngleSource, 16, 1},

    // Control inputs: a status and a resistance stream per input.
    {92, 95, C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 1},
    {100, 103, C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 5},
    {108, 111, C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 9},
    {116, 119, C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 13},
    {124, 127, C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 17},
    {144, 147, C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 65},
    {152, 153, C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 69},
    {156, 159, C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 71},
    {164, 165, C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 113},
    {273, 274, C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 144},
    {281, 282, C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 146},
    {289, 290, C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 148},
    {220, 239, C::LD_RESISTANCE, C::LD_ControlInput, 8, 1},
    {240, 243, C::LD_RESISTANCE, C::LD_ControlInput, 8, 65},
    {244, 247, C::LD_RESISTANCE, C::LD_ControlInput, 8, 71},
    {248, 249, C::LD_RESISTANCE, C::LD_ControlInput, 8, 69},
    {250, 251, C::LD_RESISTANCE, C::LD_ControlInput, 8, 113},
    {277, 278, C::LD_RESISTANCE, C::LD_ControlInput, 8, 144},
    {285, 286, C::LD_RESISTANCE, C::LD_ControlInput, 8, 146},
    {293, 294, C::LD_RESISTANCE, C::LD_ControlInput, 8, 148},

    // Linear sensors (chair angles as offsets).
    {252, 263, C::LD_OFFSET, C::LD_LinearSensor, 8, 5},
    {279, 280, C::LD_OFFSET, C::LD_LinearSensor, 8, 144},
    {287, 288, C::LD_OFFSET, C::LD_LinearSensor, 8, 146},
    {295, 296, C::LD_OFFSET, C::LD_LinearSensor, 8, 148},
};

} // namespace

const std::map<LD_Dictionary, StreamInfo>& ldStreamDescriptors()
{
    static const std::map<LD_Dictionary, StreamInfo> catalogue = [] {
        std::map<LD_Dictionary, StreamInfo> streams;
        for (const StreamRun& run : streamRuns) {
            for (unsigned id = run.firstId; id <= run.lastId; ++id) {
                const auto prefix = static_cast<uint8_t>(
                    run.firstPrefix == 0 ? 0 : run.firstPrefix + (id - run.firstId));
                const bool inserted = streams
                    .emplace(LD_Dictionary(id), StreamInfo{run.dataType, run.screen, run.channelReason, prefix})
                    .second;
                assert(inserted && "stream runs overlap");
                (void)inserted;
            }
        }
        return streams;
    }();
    return catalogue;
}

StreamInfo ldStreamInfo(LD_Dictionary id)
{
    const auto& catalogue = ldStreamDescriptors();
    const auto found = catalogue.find(id);
    if (found == catalogue.end())
        return {CommonDefs::LD_UNITLESS, CommonDefs::LD_Drive, 0, 0};
    return found->second;
}

#include "KivoCommon/firmware/FirmwareReq.h"

namespace Kivo {

FirmwareReq::FirmwareReq(int32_t hwVariant, int32_t hwVersionMin, int32_t hwVersionMax, int32_t swMajorMin,
                         int32_t swMinorMin, int32_t swRevMin, int32_t firmwareModuleId)
    : QObject(nullptr)
    , m_hwVariant(hwVariant)
    , m_hwVersionMin(hwVersionMin)
    , m_hwVersionMax(hwVersionMax)
    , m_swMajorMin(swMajorMin)
    , m_swMinorMin(swMinorMin)
    , m_swRevMin(swRevMin)
    , m_firmwareModuleId(firmwareModuleId)
{
}

} // namespace Kivo

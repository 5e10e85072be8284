#pragma once

#include <QObject>

#include <cstdint>

namespace Kivo {

// One requirement of a firmware image: the hardware (variant and an
// inclusive range of hardware major versions) and the lowest installed
// application version over which the image may go. firmwareModuleId is the
// bundle's firmware module id, -1 for requirements from a firmware file.
// Shared (std::shared_ptr) by every image of a file; never changed.
//
// Thread affinity: immutable after construction; readable from any thread.
class FirmwareReq : public QObject
{
    Q_OBJECT

public:
    FirmwareReq(int32_t hwVariant, int32_t hwVersionMin, int32_t hwVersionMax, int32_t swMajorMin,
                int32_t swMinorMin, int32_t swRevMin, int32_t firmwareModuleId);

    int32_t hwVariant() const { return m_hwVariant; }
    int32_t hwVersionMin() const { return m_hwVersionMin; }
    int32_t hwVersionMax() const { return m_hwVersionMax; }
    int32_t swMajorMin() const { return m_swMajorMin; }
    int32_t swMinorMin() const { return m_swMinorMin; }
    int32_t swRevMin() const { return m_swRevMin; }
    int32_t firmwareModuleId() const { return m_firmwareModuleId; }

private:
    const int32_t m_hwVariant;
    const int32_t m_hwVersionMin;
    const int32_t m_hwVersionMax;
    const int32_t m_swMajorMin;
    const int32_t m_swMinorMin;
    const int32_t m_swRevMin;
    const int32_t m_firmwareModuleId;
};

} // namespace Kivo

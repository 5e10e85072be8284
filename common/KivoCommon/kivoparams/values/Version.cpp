#include "KivoCommon/kivoparams/values/Version.h"

namespace Kivo {

namespace {
const InterfaceVersionRecord noInterfaces;
} // namespace

Version::Version(std::shared_ptr<const InterfaceVersionRecord> record, QObject* parent)
    : QObject(parent)
    , m_record(record ? std::move(record) : std::make_shared<const InterfaceVersionRecord>(noInterfaces))
{
}

bool Version::versionAtLeast(uint8_t reported, uint8_t required)
{
    return uint8_t(reported + 2) >= uint8_t(required + 2);
}

QString Version::interfaceVersionText() const
{
    return m_record->text;
}

bool Version::programmingVersionAtLeast(uint8_t required) const
{
    return versionAtLeast(m_record->programming, required);
}

bool Version::diagnosticsVersionAtLeast(uint8_t required) const
{
    return versionAtLeast(m_record->diagnostics, required);
}

bool Version::hasStatisticsInterface() const
{
    return m_record->statistics != InterfaceVersionRecord::Absent;
}

bool Version::hasChairTuningInterface() const
{
    return m_record->chairTuning != InterfaceVersionRecord::Absent;
}

bool Version::isChairTuningInterfaceV1() const
{
    return m_record->chairTuning == 1;
}

} // namespace Kivo

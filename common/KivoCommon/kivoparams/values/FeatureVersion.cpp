/*
 * Answers feature queries by a linear search through a shared record that is not modified here.
 */
#include "KivoCommon/kivoparams/values/FeatureVersion.h"

#include "KivoCommon/Enums.h"

#include <algorithm>

namespace Kivo {

FeatureVersion::FeatureVersion(std::shared_ptr<const FeatureVersionRecord> record, QObject* parent)
    : QObject(parent)
    , m_record(std::move(record))
{
}

int32_t FeatureVersion::featureVersion(uint8_t featureId) const
{
    if (!m_record || m_record->status != FeatureVersionRecord::Usable)
        return -1;
    // The 16-bit id of the entry is compared without narrowing, so an entry with id 257 does not
    // match a query for 1.
    for (const FeatureVersionRecord::Entry& entry : m_record->entries) {
        if (entry.featureId == featureId)
            return entry.version;
    }
    return -1;
}

int32_t FeatureVersion::chairConfigurationFeatureVersion() const
{
    // A missing feature and a feature of version 0 both give 0 here; joystickShapingFeatureVersion
    // keeps them apart as -1 and 0.
    return std::max(featureVersion(Enums::Feature_ChairConfiguration), 0);
}

int32_t FeatureVersion::logFeatureVersion() const
{
    return std::max(featureVersion(Enums::Feature_Log), 0);
}

int32_t FeatureVersion::joystickShapingFeatureVersion() const
{
    return featureVersion(Enums::Feature_JoystickShaping);
}

} // namespace Kivo

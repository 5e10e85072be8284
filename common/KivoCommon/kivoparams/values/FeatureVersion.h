#pragma once

#include "KivoCommon/kivoparams/values/FeatureVersionRecord.h"

#include <QObject>

#include <cstdint>
#include <memory>

namespace Kivo {

// The feature versions of one node (the system asks its main node's):
// which chair configuration, log and joystick shaping features it offers.
// Without a record, or with one whose status is not 1, no feature has a
// version.
//
// Thread affinity: made by the node's owner; the record never changes, so
// every query may be made from any thread.
class FeatureVersion : public QObject
{
    Q_OBJECT

public:
    explicit FeatureVersion(std::shared_ptr<const FeatureVersionRecord> record = nullptr, QObject* parent = nullptr);

    // The version of the first entry of that feature; -1 when there is none
    // or the record is missing or not usable.
    int32_t featureVersion(uint8_t featureId) const;
    // featureVersion(1) and (2) with -1 as 0; featureVersion(6) as it is.
    int32_t chairConfigurationFeatureVersion() const;
    int32_t logFeatureVersion() const;
    int32_t joystickShapingFeatureVersion() const;

    const std::shared_ptr<const FeatureVersionRecord>& record() const { return m_record; }

private:
    std::shared_ptr<const FeatureVersionRecord> m_record;
};

} // namespace Kivo

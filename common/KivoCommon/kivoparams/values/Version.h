#pragma once

#include "KivoCommon/kivoparams/values/InterfaceVersionRecord.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace Kivo {

// The access key's interfaces, as its reply to the tool version request
// gave them: the engine makes one during the handshake and keeps it with the
// connection, and asks it before reading, writing, diagnosing or tuning.
//
// Version comparisons shift both numbers by 2 modulo 256, so 254 and 255
// count as lower than 0: a key that reports 255 (no interface) or 254
// satisfies no requirement but 254 or 255 itself.
//
// Thread affinity: created on the engine thread; the record never changes,
// so every query may be made from any thread.
class Version : public QObject
{
    Q_OBJECT

public:
    // A null record: every interface absent, an empty text.
    explicit Version(std::shared_ptr<const InterfaceVersionRecord> record, QObject* parent = nullptr);

    QString interfaceVersionText() const;
    bool programmingVersionAtLeast(uint8_t required) const;
    bool diagnosticsVersionAtLeast(uint8_t required) const;
    bool hasStatisticsInterface() const;
    bool hasChairTuningInterface() const;
    bool isChairTuningInterfaceV1() const;

    const std::shared_ptr<const InterfaceVersionRecord>& record() const { return m_record; }

    // (reported + 2) mod 256 >= (required + 2) mod 256.
    static bool versionAtLeast(uint8_t reported, uint8_t required);

private:
    std::shared_ptr<const InterfaceVersionRecord> m_record;
};

} // namespace Kivo

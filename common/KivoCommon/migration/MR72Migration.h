#pragma once

#include "KivoCommon/migration/Migration.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"

#include <cstdint>

namespace Kivo {

// Converts a program of 4.2 to 7.1 to 7.2 (through 7.1 first when needed);
// the set check is that of the 6.0 migration.
// Immutable; the migration framework's threading holds (see Migration).
class MR72Migration : public Migration
{
public:
    explicit MR72Migration(QString target = QStringLiteral("7.2"));

    bool napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const override;
    bool parameterSetIsMigratable(const ParameterSet& set) const override;
    bool remoteSystemIsMigratable(const System& system) const override;
    void performMigration(ParameterSet& set) const override;

    // A position channel's word: the sequence order's low byte, the kind
    // (1 or 2), then the target's 16 bits (kind 1: the whole part of its
    // Q15.16 value; kind 2: the low half of its raw word).
    static uint32_t packPositionChannel(ScalarValue sequenceOrder, uint32_t kind, ScalarValue target);
};

} // namespace Kivo

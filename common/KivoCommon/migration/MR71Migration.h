#pragma once

#include "KivoCommon/migration/Migration.h"

namespace Kivo {

// Converts a program of 4.2 to 7.0 to 7.1 (through 7.0 first when needed);
// the set check is that of the 6.0 migration.
// Immutable; the migration framework's threading holds (see Migration).
class MR71Migration : public Migration
{
public:
    explicit MR71Migration(QString target = QStringLiteral("7.1"));

    bool napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const override;
    bool parameterSetIsMigratable(const ParameterSet& set) const override;
    bool remoteSystemIsMigratable(const System& system) const override;
    void performMigration(ParameterSet& set) const override;
};

} // namespace Kivo

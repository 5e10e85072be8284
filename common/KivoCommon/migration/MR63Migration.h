#pragma once

#include "KivoCommon/migration/Migration.h"

namespace Kivo {

// Converts a program of 4.2 to 6.2 to 6.3 (through 6.2 first when needed);
// the set check is that of the 6.0 migration.
// Immutable; the migration framework's threading holds (see Migration).
class MR63Migration : public Migration
{
public:
    explicit MR63Migration(QString target = QStringLiteral("6.3"));

    bool napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const override;
    bool parameterSetIsMigratable(const ParameterSet& set) const override;
    bool remoteSystemIsMigratable(const System& system) const override;
    void performMigration(ParameterSet& set) const override;
};

} // namespace Kivo

#pragma once

#include "KivoCommon/migration/Migration.h"

namespace Kivo {

// Converts a program of 4.2 to 6.0 to 6.1 (through 6.0 first when needed);
// the set check is that of the 6.0 migration.
// Immutable; the migration framework's threading holds (see Migration).
class MR61Migration : public Migration
{
public:
    explicit MR61Migration(QString target = QStringLiteral("6.1"));

    bool napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const override;
    bool parameterSetIsMigratable(const ParameterSet& set) const override;
    bool remoteSystemIsMigratable(const System& system) const override;
    void performMigration(ParameterSet& set) const override;
};

} // namespace Kivo

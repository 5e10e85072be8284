#pragma once

#include "KivoCommon/migration/Migration.h"

namespace Kivo {

// Converts a 4.2 or 4.3 program to 5.0 (a 4.2 one through 4.3 first).
// Immutable; the migration framework's threading holds (see Migration).
class MR42Or43ToMR50Migration : public Migration
{
public:
    explicit MR42Or43ToMR50Migration(QString target = QStringLiteral("5.0"));

    bool napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const override;
    bool remoteSystemIsMigratable(const System& system) const override;
    void performMigration(ParameterSet& set) const override;
};

} // namespace Kivo

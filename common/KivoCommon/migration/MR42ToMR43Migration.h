#pragma once

#include "KivoCommon/migration/Migration.h"

namespace Kivo {

// Converts a 4.2 program to 4.3.
// Immutable; the migration framework's threading holds (see Migration).
class MR42ToMR43Migration : public Migration
{
public:
    explicit MR42ToMR43Migration(QString target = QStringLiteral("4.3"));

    bool napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const override;
    bool remoteSystemIsMigratable(const System& system) const override;
    void performMigration(ParameterSet& set) const override;
};

} // namespace Kivo

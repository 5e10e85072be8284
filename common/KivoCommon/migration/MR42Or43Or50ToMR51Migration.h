#pragma once

#include "KivoCommon/migration/Migration.h"

namespace Kivo {

// Converts a program of 4.2 to 5.0 to 5.1 (through 5.0 first when needed).
// Immutable; the migration framework's threading holds (see Migration).
class MR42Or43Or50ToMR51Migration : public Migration
{
public:
    explicit MR42Or43Or50ToMR51Migration(QString target = QStringLiteral("5.1"));

    bool napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const override;
    bool remoteSystemIsMigratable(const System& system) const override;
    void performMigration(ParameterSet& set) const override;
};

} // namespace Kivo

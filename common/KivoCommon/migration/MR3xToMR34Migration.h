#pragma once

#include "KivoCommon/migration/Migration.h"

namespace Kivo {

// Converts a program of market release 3.0, 3.1 or 3.3 to 3.4.
// Immutable; the migration framework's threading holds (see Migration).
class MR3xToMR34Migration : public Migration
{
public:
    explicit MR3xToMR34Migration(QString target = QStringLiteral("3.4"));

    bool napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const override;
    bool remoteSystemIsMigratable(const System& system) const override;
    void performMigration(ParameterSet& set) const override;
};

} // namespace Kivo

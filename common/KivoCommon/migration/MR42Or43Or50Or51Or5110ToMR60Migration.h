#pragma once

#include "KivoCommon/migration/Migration.h"

namespace Kivo {

// Converts a program of 4.2 to 5.1.10 to 6.0 (through 5.1.10 first when
// needed). The old input groups of the rules become numbered user inputs, so
// the set must use at most seven of them.
// Immutable; the migration framework's threading holds (see Migration).
class MR42Or43Or50Or51Or5110ToMR60Migration : public Migration
{
public:
    explicit MR42Or43Or50Or51Or5110ToMR60Migration(QString target = QStringLiteral("6.0"));

    bool napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const override;
    bool parameterSetIsMigratable(const ParameterSet& set) const override;
    bool remoteSystemIsMigratable(const System& system) const override;
    void performMigration(ParameterSet& set) const override;
};

} // namespace Kivo

/*
 * Brings a set to 5.1.10 by changing napi versions alone; this step creates no parameters of its
 * own. A set that is not yet at 5.1 first goes through the 5.1 migration, which may in turn run
 * earlier ones, and the version edits then build on its result.
 */
#include "KivoCommon/migration/MR42Or43Or50Or51ToMR5110Migration.h"

#include "KivoCommon/migration/MigrationChecks.h"
#include "KivoCommon/migration/MigrationSteps.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/migration/MR42Or43Or50ToMR51Migration.h"

#include <mutex>

#include <utility>

namespace Kivo {

namespace {

using namespace MigrationSteps;

bool IsTableMigratable(const KivoComms::Blobs::NapiTableData& table)
{
    return MigrationChecks::tableIsMigratable(table, {QStringLiteral("4.3"), QStringLiteral("5.0"), QStringLiteral("5.1")},
                                              {"Migration 4.2 to 5.1.10 not supported: We need a vector with GYRO support",
                                               "Migration 4.2 or 4.3 or 5.0 or 5.1 to 5.1.10 not supported: Found non-supported vector"});
}

bool IsSystemMigratable(const System& system, const QString& target)
{
    return MigrationChecks::systemIsMigratable(system, target, "Migration 4.2 or 4.3 or 5.0 or 5.1 to 5.1.10 not supported: system does not support 5.1.10 vector");
}

} // namespace

MR42Or43Or50Or51ToMR5110Migration::MR42Or43Or50Or51ToMR5110Migration(QString target)
    : Migration(std::move(target))
{
}

bool MR42Or43Or50Or51ToMR5110Migration::napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const
{
    return IsTableMigratable(table);
}

bool MR42Or43Or50Or51ToMR5110Migration::remoteSystemIsMigratable(const System& system) const
{
    return IsSystemMigratable(system, m_target);
}

void MR42Or43Or50Or51ToMR5110Migration::performMigration(ParameterSet& set) const
{
    announce("Kivo::MR42Or43Or50Or51ToMR5110Migration::performMigration",
             "Doing migration 4.2 or 4.3 or 5.0 or 5.1 to 5.1.10");
    // The 5.1 step must finish before the edits below, which take its vectors as their starting
    // point. A set already at 5.1 skips it.
    if (!tableIsAtRelease(set.napiTable(), QStringLiteral("5.1")))
        MR42Or43Or50ToMR51Migration(QStringLiteral("5.1")).performMigration(set);

    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    // Each pair is a napi followed by its new version, so {9, 5} puts napi 9 at version 5. The
    // release is retained only after these edits, when the vectors carry their new versions.
    editVectors(set, {{7, 7}, {15, 2}, {9, 5}});
    retainRelease(set, QStringLiteral("5.1.10"));
}

} // namespace Kivo

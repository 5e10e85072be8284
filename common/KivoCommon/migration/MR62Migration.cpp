#include "KivoCommon/migration/MR62Migration.h"

#include "KivoCommon/migration/MigrationChecks.h"
#include "KivoCommon/migration/MigrationSteps.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/migration/MR61Migration.h"

#include <mutex>

#include <utility>

namespace Kivo {

namespace {

using namespace MigrationSteps;

bool IsTableMigratable(const KivoComms::Blobs::NapiTableData& table)
{
    return MigrationChecks::tableIsMigratable(table, {QStringLiteral("4.3"), QStringLiteral("5.0"), QStringLiteral("5.1"), QStringLiteral("5.1.10"), QStringLiteral("6.0"), QStringLiteral("6.1")},
                                              {"Migration 4.2 to 6.2 not supported: We need a vector with GYRO support",
                                               "Migration to 6.2 not supported: Found non-supported vector"});
}

bool IsSystemMigratable(const System& system, const QString& target)
{
    return MigrationChecks::systemIsMigratable(system, target, "Migration to 6.2 not supported: system does not support 6.2 vector");
}

} // namespace

MR62Migration::MR62Migration(QString target)
    : Migration(std::move(target))
{
}

bool MR62Migration::napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const
{
    return IsTableMigratable(table);
}

bool MR62Migration::remoteSystemIsMigratable(const System& system) const
{
    return IsSystemMigratable(system, m_target);
}

bool MR62Migration::parameterSetIsMigratable(const ParameterSet& set) const
{
    return MR61Migration(QStringLiteral("6.1")).parameterSetIsMigratable(set);
}

void MR62Migration::performMigration(ParameterSet& set) const
{
    announce("Kivo::MR62Migration::performMigration", "Doing migration to 6.2");
    if (!tableIsAtRelease(set.napiTable(), QStringLiteral("6.1")))
        MR61Migration(QStringLiteral("6.1")).performMigration(set);

    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    editVectors(set, {{7, 10}, {15, 3}, {10, 2}});
    retainRelease(set, QStringLiteral("6.2"));
    for (const std::shared_ptr<Parameter>& channel : set.parametersForBaseId(710))
        createAndDefault(set, PId(699, channel->pid().prefix(), false));
}

} // namespace Kivo

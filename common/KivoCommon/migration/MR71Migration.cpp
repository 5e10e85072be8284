#include "KivoCommon/migration/MR71Migration.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/NapiTable.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/migration/MR70Migration.h"
#include "KivoCommon/migration/MigrationChecks.h"
#include "KivoCommon/migration/MigrationSteps.h"

#include <mutex>
#include <utility>

namespace Kivo {

namespace {

using namespace MigrationSteps;

constexpr uint32_t utilityNapi = 24;

} // namespace

MR71Migration::MR71Migration(QString target)
    : Migration(std::move(target))
{
}

bool MR71Migration::napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const
{
    static const char* const where = "Kivo::MR71Migration::napiTableIsMigratable";
    const bool all42 = MigrationChecks::isAllRelease(table, QStringLiteral("4.2"));
    if (all42 && !MigrationChecks::hasGyroNapi(table)) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 43) << "Migration 4.2 to" << m_target
                                           << "not supported: We need a vector with GYRO support";
        return false;
    }
    if (!all42
        && !MigrationChecks::isAllOneRelease(table, {QStringLiteral("4.3"), QStringLiteral("5.0"),
                                                     QStringLiteral("5.1"), QStringLiteral("5.1.10"),
                                                     QStringLiteral("6.0"), QStringLiteral("6.1"),
                                                     QStringLiteral("6.2"), QStringLiteral("6.3"),
                                                     QStringLiteral("7.0")})) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 31) << "Migration to" << m_target
                                           << "not supported: Found non-supported vector";
        return false;
    }
    if (MigrationChecks::hasVectorOf(table, Napis::wuz62NapiVectorIds())) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 59) << "Migration to" << m_target
                                           << "not supported : Found non-supported 6.2 WUZ vector ";
        return false;
    }
    if (MigrationChecks::hasVectorOf(table, Napis::wuz63NapiVectorIds())) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 74) << "Migration to" << m_target
                                           << "not supported : Found non-supported 6.3 WUZ vector ";
        return false;
    }
    if (!Napis::anyNapiMatches(table, [](const KivoComms::Blobs::NapiData& napi) {
            return uint32_t(napi.name) == utilityNapi;
        })) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 85) << "Migration to" << m_target
                                           << "not supported: Found no Utility NAPI ";
        return false;
    }
    return true;
}

bool MR71Migration::parameterSetIsMigratable(const ParameterSet& set) const
{
    return MR70Migration(QStringLiteral("7.0")).parameterSetIsMigratable(set);
}

bool MR71Migration::remoteSystemIsMigratable(const System& system) const
{
    if (MigrationChecks::systemIsMigratable(system, m_target, nullptr))
        return true;
    qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::MR71Migration::remoteSystemIsMigratable", 111)
                                       << "Migration to" << m_target << "not supported: system does not support"
                                       << m_target << "vector";
    return false;
}

void MR71Migration::performMigration(ParameterSet& set) const
{
    qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::MR71Migration::performMigration", 134)
                                       << "Doing migration to" << m_target;
    if (!tableIsAtRelease(set.napiTable(), QStringLiteral("7.0")))
        MR70Migration(QStringLiteral("7.0")).performMigration(set);

    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    setVersionEverywhere(set, utilityNapi, 3);
    // Vectors of other releases stay: only the duplicates go.
    if (set.store().table)
        set.store().table->removeDuplicateVectors();
    set.setModified(true);
    set.refreshNapiVectors();
}

} // namespace Kivo

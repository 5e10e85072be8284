/*
 * Raises a 4.2 set to 4.3, the earliest step in the chain of migrations, with no predecessor to
 * run first. The table check demands that each vector is 4.2 and that the table has GYRO support.
 * performMigration edits the vectors, retains the release and then creates parameters according to
 * the napis still in the store, clamping values at the end.
 */
#include "KivoCommon/migration/MR42ToMR43Migration.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/migration/MigrationChecks.h"
#include "KivoCommon/migration/MigrationSteps.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/NapiVector.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <mutex>

#include <utility>

namespace Kivo {

namespace {

using namespace MigrationSteps;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;

bool IsTableMigratable(const KivoComms::Blobs::NapiTableData& table)
{
    // One vector of another release rejects the whole table. A table without vectors passes this
    // loop and is left to the GYRO test.
    for (const KivoComms::Blobs::NapiVector& vector : table.vectors) {
        if (!Napis::isMarketRelease(vector, QStringLiteral("4.2"))) {
            qCDebug(logKivoCommon()).noquote() << kivoTag("IsTableMigratable", __LINE__)
                                               << "Migration 4.2->4.3 not supported: Found vector that is not 4.2";
            return false;
        }
    }
    if (MigrationChecks::hasGyroNapi(table))
        return true;
    qCDebug(logKivoCommon()).noquote() << kivoTag("IsTableMigratable", __LINE__)
                                       << "Migration 4.2->4.3 not supported: We need a vector with GYRO support";
    return false;
}

bool IsSystemMigratable(const System& system, const QString& target)
{
    // No message text is supplied here, unlike in the later migrations.
    return MigrationChecks::systemIsMigratable(system, target, nullptr);
}

// Matches the name alone, at whatever version the napi has.
bool hasName(const KivoComms::Blobs::NapiVector& vector, uint32_t name)
{
    return Napis::anyNapiInVectorMatches(vector, [name](const NapiData& napi) { return uint32_t(napi.name) == name; });
}

} // namespace

MR42ToMR43Migration::MR42ToMR43Migration(QString target)
    : Migration(std::move(target))
{
}

bool MR42ToMR43Migration::napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const
{
    return IsTableMigratable(table);
}

bool MR42ToMR43Migration::remoteSystemIsMigratable(const System& system) const
{
    return IsSystemMigratable(system, m_target);
}

void MR42ToMR43Migration::performMigration(ParameterSet& set) const
{
    announce("Kivo::MR42ToMR43Migration::performMigration", "Doing migration 4.2->4.3");
    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    forEachVector(set, [](Store::NapiVector& vector) {
        vector.setNapiVersion(NapiName(12), 5);
        vector.setNapiVersion(NapiName(22), 2);
        vector.addNapi(NapiData{NapiName(20), 1});
        // A snapshot taken after the edits above. Napi 25 is added only where 21 and 22 sit in the
        // same vector; having them in two different vectors does not count.
        const KivoComms::Blobs::NapiVector value = vector.toNapiVector();
        if (hasName(value, 21) && hasName(value, 22))
            vector.addNapi(NapiData{NapiName(25), 1});
    });
    retainRelease(set, QStringLiteral("4.3"));

    // Asked after retainRelease, so the new parameters follow the napis the store ends up with.
    if (storeHasNapi(set, 22))
        createWithValue(set, PId(2018, 1, false), QVariant(int(2)));
    if (storeHasNapi(set, 20)) {
        for (uint32_t id : {175u, 176u, 177u})
            createAndDefault(set, PId(id, 1, false));
    }
    // Comes last so that the parameters created above are clamped along with the old ones.
    set.clampToLimits();
}

} // namespace Kivo

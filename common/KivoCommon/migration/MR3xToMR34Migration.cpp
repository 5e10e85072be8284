/*
 * Decides whether a parameter set at release 3.0, 3.1 or 3.3 can move to 3.4, and carries out that
 * move in place. The two checks look at the NAPI table and at the remote system and change
 * nothing. The migration first records facts about the old table, then rewrites the vectors, and
 * finally creates parameters that depend on both the old facts and the new store.
 */
#include "KivoCommon/migration/MR3xToMR34Migration.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/migration/MigrationChecks.h"
#include "KivoCommon/migration/MigrationSteps.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/NapiVector.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <algorithm>
#include <array>
#include <mutex>

#include <utility>

namespace Kivo {

namespace {

using namespace MigrationSteps;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;

// The vectors a 3.x table must hold one of.
constexpr std::array<int32_t, 12> migratableVectorIds{806416, 806419, 820890, 821025, 820589, 822980,
                                                      934472, 934093, 934091, 934482, 934174, 934177};

bool IsTableMigratable(const KivoComms::Blobs::NapiTableData& table)
{
    // One vector of another release rejects the whole table. An empty table passes this loop but
    // is turned down at the end, as it holds no migratable vector.
    for (const KivoComms::Blobs::NapiVector& vector : table.vectors) {
        if (!Napis::isMarketRelease(vector, QStringLiteral("3.0")) && !Napis::isMarketRelease(vector, QStringLiteral("3.1"))
            && !Napis::isMarketRelease(vector, QStringLiteral("3.3"))) {
            qCDebug(logKivoCommon()).noquote()
                << kivoTag("IsTableMigratable", __LINE__)
                << "Migration 3.x->3.4 not supported: Found vector that is not 3.0, 3.1 or 3.3";
            return false;
        }
    }
    const Napis::Catalogue& catalogue = Napis::catalogue();
    for (const KivoComms::Blobs::NapiVector& vector : table.vectors) {
        for (int32_t id : migratableVectorIds) {
            // An id the metadata lacks matches nothing.
            const auto known = catalogue.vectors.find(id);
            // The id only looks up the catalogue's vector; the match is made on the vector's
            // contents, and one match is enough.
            if (known != catalogue.vectors.end() && KivoComms::Blobs::napiVectorsEqual(known->second.value, vector))
                return true;
        }
    }
    qCDebug(logKivoCommon()).noquote() << kivoTag("IsTableMigratable", __LINE__)
                                       << "Migration 3.x->3.4 not supported: table doesn't contain any migratable vectors";
    return false;
}

bool IsSystemMigratable(const System& system, const QString& target)
{
    return MigrationChecks::systemIsMigratable(
        system, target, "Migration 3.x->3.4 not supported: system does not support any of the 3.4 vectors");
}

} // namespace

MR3xToMR34Migration::MR3xToMR34Migration(QString target)
    : Migration(std::move(target))
{
}

bool MR3xToMR34Migration::napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const
{
    return IsTableMigratable(table);
}

bool MR3xToMR34Migration::remoteSystemIsMigratable(const System& system) const
{
    return IsSystemMigratable(system, m_target);
}

void MR3xToMR34Migration::performMigration(ParameterSet& set) const
{
    announce("Kivo::MR3xToMR34Migration::performMigration", "Doing migration 3.x->3.4");
    // Taken before any change, because the steps below overwrite what the next two flags ask
    // about: NAPI 14 is set to version 3 and the vectors leave release 3.3.
    const KivoComms::Blobs::NapiTableData table = set.napiTable();
    const bool had33Vector = std::any_of(table.vectors.begin(), table.vectors.end(), [](const auto& vector) {
        return Napis::isMarketRelease(vector, QStringLiteral("3.3"));
    });
    const bool hadNapi14Version3 =
        Napis::anyNapiMatches(table, [](const NapiData& napi) { return uint32_t(napi.name) == 14 && napi.version == 3; });

    // Held to the end of the function, so other threads that take this mutex do not see a
    // half-migrated set. Being recursive, it can be locked again on this thread by the steps
    // called below.
    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    forEachVector(set, [](Store::NapiVector& vector) {
        // Each pair is a NAPI name and its new version, so {8, 4} sets NAPI 8 to version 4.
        for (const auto& [name, version] : {std::pair<uint32_t, uint8_t>{8, 4}, {5, 3}, {11, 2}, {14, 3}, {9, 2}})
            vector.setNapiVersion(NapiName(name), version);
        vector.addNapi(NapiData{NapiName(20), 1});
    });
    // Has to follow the version changes: the vectors accepted by IsTableMigratable start as 3.0,
    // 3.1 or 3.3, so none of them would count as 3.4 before the edits.
    retainRelease(set, QStringLiteral("3.4"));

    // Records the old release: 1 if any vector was 3.3, 0 for a table of only 3.0 and 3.1 vectors.
    // The cast stores an integer rather than a boolean in the QVariant.
    createWithValue(set, PId(2017, 1, false), QVariant(int(had33Vector ? 1 : 0)));
    for (uint32_t id : {175u, 176u, 177u})
        createWithValue(set, PId(id, 1, false), QVariant(5.0));
    // Applies when no NAPI 14 of version 3 was in the old table but the store holds NAPI 14 now. A
    // table that had it at version 2 gets these parameters; one already at version 3 does not.
    if (!hadNapi14Version3 && storeHasNapi(set, 14)) {
        for (const std::shared_ptr<Parameter>& seating : set.parametersForBaseId(743)) {
            // The eight parameters take the prefix of the 743 they belong to, so a 743 with prefix
            // 2 leads to 746, 745 and the rest with prefix 2. Without any 743, nothing is created.
            for (uint32_t id : {746u, 745u, 741u, 742u, 733u, 734u, 737u, 738u})
                createAndDefault(set, PId(id, seating->pid().prefix(), false));
        }
    }
    // Comes last so that the values created above are covered too.
    set.clampToLimits();
}

} // namespace Kivo

#include "KivoCommon/migration/MigrationChecks.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"
#include "KivoCommon/system/WriteCompatibility.h"

#include <QRegularExpression>

#include <algorithm>

namespace Kivo::MigrationChecks {

namespace {
constexpr uint32_t gyroNapi = 10;
} // namespace

bool isAllRelease(const KivoComms::Blobs::NapiTableData& table, const QString& release)
{
    return std::all_of(table.vectors.begin(), table.vectors.end(), [&release](const KivoComms::Blobs::NapiVector& v) {
        return Napis::isMarketRelease(v, release);
    });
}

bool hasGyroNapi(const KivoComms::Blobs::NapiTableData& table)
{
    return Napis::anyNapiMatches(table, [](const KivoComms::Blobs::NapiData& napi) {
        return uint32_t(napi.name) == gyroNapi;
    });
}

bool isAllOneRelease(const KivoComms::Blobs::NapiTableData& table, const QStringList& releases)
{
    return std::any_of(releases.begin(), releases.end(),
                       [&table](const QString& release) { return isAllRelease(table, release); });
}

bool isVectorOf(const KivoComms::Blobs::NapiVector& vector, const std::vector<int32_t>& ids)
{
    const int32_t id = Napis::marketReleaseId(vector);
    return id != 0 && std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool hasVectorOf(const KivoComms::Blobs::NapiTableData& table, const std::vector<int32_t>& ids)
{
    return std::any_of(table.vectors.begin(), table.vectors.end(),
                       [&ids](const KivoComms::Blobs::NapiVector& vector) { return isVectorOf(vector, ids); });
}

bool tableIsMigratable(const KivoComms::Blobs::NapiTableData& table, const QStringList& acceptedReleases,
                       const TableRefusals& refusals)
{
    if (isAllRelease(table, QStringLiteral("4.2"))) {
        if (hasGyroNapi(table))
            return true;
        qCDebug(logKivoCommon()).noquote() << kivoTag("IsTableMigratable", __LINE__) << refusals.gyro;
        return false;
    }
    for (const QString& release : acceptedReleases) {
        if (isAllRelease(table, release))
            return true;
    }
    qCDebug(logKivoCommon()).noquote() << kivoTag("IsTableMigratable", __LINE__) << refusals.notSupported;
    return false;
}

bool systemIsMigratable(const Kivo::System& system, const QString& release, const char* refusal)
{
    WriteCompatibility::Type best = WriteCompatibility::Unknown;
    if (!system.nodeSnapshot().empty()) {
        const Napis::Catalogue& catalogue = Napis::catalogue();
        for (int32_t id : Napis::napiVectorIdsForMarketRelease(release)) {
            const auto found = catalogue.vectors.find(id);
            if (found != catalogue.vectors.end())
                best = std::min(best, system.writeCompatibility(found->second.value));
        }
    }
    if (best == WriteCompatibility::Ok)
        return true;
    if (refusal)
        qCDebug(logKivoCommon()).noquote() << kivoTag("IsSystemMigratable", __LINE__) << refusal;
    return false;
}

bool isWithinVersion(const QString& target, const QString& maximum)
{
    KivoQDX& qdx = KivoQDX::instance();
    return qdx.marketReleaseOrder(maximum) >= qdx.marketReleaseOrder(target);
}

QString confirmationMessage(const QString& target)
{
    // Only the first placeholder is the release; one left unfilled would
    // show as a raw "%2" in the question.
    static const QRegularExpression unfilled(QStringLiteral("\\s*%\\d+"));
    return KivoQDX::instance()
        .translate(QStringLiteral("gui.dialog.configuration.convert.message"))
        .arg(target, 0, QLatin1Char(' '))
        .remove(unfilled);
}

} // namespace Kivo::MigrationChecks

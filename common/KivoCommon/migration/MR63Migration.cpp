#include "KivoCommon/migration/MR63Migration.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/NapiVector.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/validation/PrefixGroups.h"
#include "KivoCommon/migration/MR62Migration.h"
#include "KivoCommon/migration/MigrationChecks.h"
#include "KivoCommon/migration/MigrationSteps.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace Kivo {

namespace {

using namespace MigrationSteps;
using KivoComms::Blobs::NapiName;

constexpr uint32_t rulesBlobId = 0x800008;
constexpr uint32_t lightingNapi = 13;

// Lighting outputs and the switch inputs that drive them.
constexpr std::pair<uint16_t, uint16_t> lightingPatterns[] = {
    {28672, 8045}, {28673, 8093}, {28674, 8061}, {28675, 8077}};

} // namespace

MR63Migration::MR63Migration(QString target)
    : Migration(std::move(target))
{
}

bool MR63Migration::napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const
{
    static const char* const where = "Kivo::MR63Migration::napiTableIsMigratable";
    const bool all42 = MigrationChecks::isAllRelease(table, QStringLiteral("4.2"));
    const bool all62 = MigrationChecks::isAllRelease(table, QStringLiteral("6.2"));
    if (all42 && !MigrationChecks::hasGyroNapi(table)) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 43) << "Migration 4.2 to" << m_target
                                           << "not supported: We need a vector with GYRO support";
        return false;
    }
    if (!all42
        && !MigrationChecks::isAllOneRelease(table, {QStringLiteral("4.3"), QStringLiteral("5.0"),
                                                     QStringLiteral("5.1"), QStringLiteral("5.1.10"),
                                                     QStringLiteral("6.0"), QStringLiteral("6.1"),
                                                     QStringLiteral("6.2")})) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 31) << "Migration to" << m_target
                                           << "not supported: Found non-supported vector";
        return false;
    }
    if (all62) {
        const std::vector<int32_t> wuz = Napis::wuz62NapiVectorIds();
        const auto isWuz = [&wuz](const KivoComms::Blobs::NapiVector& v) { return MigrationChecks::isVectorOf(v, wuz); };
        if (std::any_of(table.vectors.begin(), table.vectors.end(), isWuz)
            && !std::all_of(table.vectors.begin(), table.vectors.end(), isWuz)) {
            qCDebug(logKivoCommon()).noquote() << kivoTag(where, 68) << "Migration to" << m_target
                                               << "not supported : Found mix of 6.2 and 6.2 WUZ vectors ";
            return false;
        }
    }
    return true;
}

bool MR63Migration::parameterSetIsMigratable(const ParameterSet& set) const
{
    return MR62Migration(QStringLiteral("6.2")).parameterSetIsMigratable(set);
}

bool MR63Migration::remoteSystemIsMigratable(const System& system) const
{
    if (MigrationChecks::systemIsMigratable(system, m_target, nullptr))
        return true;
    qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::MR63Migration::remoteSystemIsMigratable", 95)
                                       << "Migration to" << m_target << "not supported: system does not support"
                                       << m_target << "vector";
    return false;
}

void MR63Migration::performMigration(ParameterSet& set) const
{
    static const char* const where = "Kivo::MR63Migration::performMigration";
    qCDebug(logKivoCommon()).noquote() << kivoTag(where, 118) << "Doing migration to" << m_target;
    const KivoComms::Blobs::NapiTableData before = set.napiTable();
    if (!tableIsAtRelease(before, QStringLiteral("6.2")))
        MR62Migration(QStringLiteral("6.2")).performMigration(set);
    const bool wuzSet = MigrationChecks::hasVectorOf(before, Napis::wuz62NapiVectorIds());

    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    bool lighting = false;
    forEachVector(set, [&](Store::NapiVector& vector) {
        vector.setNapiVersion(NapiName(7), 11);
        vector.setNapiVersion(NapiName(2), 8);
        if (!wuzSet)
            vector.setNapiVersion(NapiName(15), 5);
        const KivoComms::Blobs::NapiVector edited = vector.toNapiVector();
        lighting = lighting || std::any_of(edited.begin(), edited.end(), [](const KivoComms::Blobs::NapiData& napi) {
                       return uint32_t(napi.name) == lightingNapi;
                   });
    });
    retainRelease(set, m_target);

    const std::shared_ptr<Parameter> rules = set.findParameter(PId(rulesBlobId, 1, false));
    if (rules && lighting && ConfigurationValidation::parametersIncludeModule1105518(set.parameters())) {
        KivoQDX& qdx = KivoQDX::instance();
        KivoQDX::RulesEditResult edit{rules->blobValue(), KivoQDX::OK};
        for (const auto& [output, input] : lightingPatterns) {
            KivoQDX::RulePattern pattern;
            pattern.kind = KivoQDX::RulePatternKind::Simple;
            pattern.output = output;
            pattern.input = input;
            const KivoQDX::RulesEditResult step = qdx.addRulePattern(edit.blob, pattern);
            // A failed step keeps the blob it was given; the first failure is kept.
            edit.blob = step.blob;
            if (edit.result == KivoQDX::OK)
                edit.result = step.result;
        }
        storeRules(set, edit, where);
    }
    if (!wuzSet) {
        for (const std::shared_ptr<Parameter>& channel : set.parametersForBaseId(710))
            createAndDefault(set, PId(689, channel->pid().prefix(), false));
    }
}

} // namespace Kivo

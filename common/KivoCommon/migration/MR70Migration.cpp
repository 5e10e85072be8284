#include "KivoCommon/migration/MR70Migration.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/NapiVector.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/migration/MR63Migration.h"
#include "KivoCommon/migration/MigrationChecks.h"
#include "KivoCommon/migration/MigrationSteps.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace Kivo {

namespace {

using namespace MigrationSteps;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;

// Chair-angle channels are numbered by prefix byte, 1 to 255.
constexpr int maxAngleSources = 255;

bool holdsNapi(const KivoComms::Blobs::NapiVector& vector, uint32_t name)
{
    return std::any_of(vector.begin(), vector.end(),
                       [name](const NapiData& napi) { return uint32_t(napi.name) == name; });
}

} // namespace

MR70Migration::MR70Migration(QString target)
    : Migration(std::move(target))
{
}

bool MR70Migration::napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const
{
    static const char* const where = "Kivo::MR70Migration::napiTableIsMigratable";
    const bool all42 = MigrationChecks::isAllRelease(table, QStringLiteral("4.2"));
    if (all42 && !MigrationChecks::hasGyroNapi(table)) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 42) << "Migration 4.2 to" << m_target
                                           << "not supported: We need a vector with GYRO support";
        return false;
    }
    if (!all42
        && !MigrationChecks::isAllOneRelease(table, {QStringLiteral("4.3"), QStringLiteral("5.0"),
                                                     QStringLiteral("5.1"), QStringLiteral("5.1.10"),
                                                     QStringLiteral("6.0"), QStringLiteral("6.1"),
                                                     QStringLiteral("6.2"), QStringLiteral("6.3")})) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 30) << "Migration to" << m_target
                                           << "not supported: Found non-supported vector";
        return false;
    }
    if (MigrationChecks::hasVectorOf(table, Napis::wuz62NapiVectorIds())) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 58) << "Migration to" << m_target
                                           << "not supported : Found non-supported 6.2 WUZ vector ";
        return false;
    }
    if (MigrationChecks::hasVectorOf(table, Napis::wuz63NapiVectorIds())) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 73) << "Migration to" << m_target
                                           << "not supported : Found non-supported 6.3 WUZ vector ";
        return false;
    }
    return true;
}

bool MR70Migration::parameterSetIsMigratable(const ParameterSet& set) const
{
    return MR63Migration(QStringLiteral("6.3")).parameterSetIsMigratable(set);
}

bool MR70Migration::remoteSystemIsMigratable(const System& system) const
{
    if (MigrationChecks::systemIsMigratable(system, m_target, nullptr))
        return true;
    qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::MR70Migration::remoteSystemIsMigratable", 100)
                                       << "Migration to" << m_target << "not supported: system does not support"
                                       << m_target << "vector";
    return false;
}

void MR70Migration::performMigration(ParameterSet& set) const
{
    static const char* const where = "Kivo::MR70Migration::performMigration";
    qCDebug(logKivoCommon()).noquote() << kivoTag(where, 123) << "Doing migration to" << m_target;
    if (!tableIsAtRelease(set.napiTable(), QStringLiteral("6.3")))
        MR63Migration(QStringLiteral("6.3")).performMigration(set);

    // The distinct non-zero input codes, each numbered later by its chair-angle channel.
    const ParameterSet::Parameters inputs = set.parametersForBaseId(1001);
    std::map<int32_t, int32_t> channelOfCode;
    for (const std::shared_ptr<Parameter>& input : inputs) {
        const auto code = int32_t(input->wordValue().toUInt());
        if (code != 0)
            channelOfCode.emplace(code, 0);
    }
    std::map<uint8_t, ScalarValue> values704;
    for (const std::shared_ptr<Parameter>& parameter : set.parametersForBaseId(704))
        values704[parameter->pid().prefix()] = parameter->wordValue();

    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    forEachVector(set, [](Store::NapiVector& vector) {
        for (const auto& [name, version] : {std::pair<uint32_t, uint8_t>{15, 6}, {14, 5}, {9, 6}, {2, 9}, {12, 8}, {27, 3}})
            vector.setNapiVersion(NapiName(name), version);
        vector.addNapi(NapiData{NapiName(31), 1});
        if (holdsNapi(vector.toNapiVector(), 14)) {
            vector.addNapi(NapiData{NapiName(29), 1});
            vector.addNapi(NapiData{NapiName(30), 1});
        }
    });
    retainRelease(set, m_target);

    int channel = 0;
    for (auto& [code, number] : channelOfCode) {
        if (channel == maxAngleSources) {
            qCWarning(logKivoCommon()).noquote()
                << kivoTag(where, __LINE__) << "more than" << maxAngleSources
                << "distinct input codes; the further ones get no chair-angle channel";
            break;
        }
        const auto prefix = uint8_t(++channel);
        createAndDefault(set, PId(0x800037, prefix, false));
        setRaw(create(set, PId(1010, prefix, false)), code);
        createAndDefault(set, PId(1011, prefix, false));
        number = channel;
    }
    for (const std::shared_ptr<Parameter>& input : inputs) {
        const auto code = int32_t(input->wordValue().toUInt());
        const auto found = channelOfCode.find(code);
        setRaw(create(set, PId(1005, input->pid().prefix(), false)),
               code == 0 || found == channelOfCode.end() ? 0 : found->second);
    }
    for (const std::shared_ptr<Parameter>& motion : set.parametersForBaseId(744))
        createAndDefault(set, PId(747, motion->pid().prefix(), false));
    for (const std::shared_ptr<Parameter>& position : set.parametersForBaseId(710)) {
        const uint8_t p = position->pid().prefix();
        for (uint32_t id = 690; id <= 698; ++id)
            createAndDefault(set, PId(id, p, false));
        createAndDefault(set, PId(687, p, false));
        const auto value = values704.find(p);
        if (const std::shared_ptr<Parameter> target = create(set, PId(688, p, false)))
            target->setWordValue(value == values704.end() ? ScalarValue() : value->second);
    }
}

} // namespace Kivo

#include "KivoCommon/migration/MR72Migration.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/NapiVector.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/migration/MR71Migration.h"
#include "KivoCommon/migration/MigrationChecks.h"
#include "KivoCommon/migration/MigrationSteps.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace Kivo {

namespace {

using namespace MigrationSteps;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;

constexpr uint32_t rulesBlobId = 0x800008;
constexpr uint32_t positionNapi = 30;
constexpr uint32_t channelSlots[] = {100100, 100101, 100102, 100103, 100104, 100105, 100106};

uint32_t rawOf(const std::shared_ptr<Parameter>& parameter)
{
    return parameter->wordValue().toUInt();
}

} // namespace

uint32_t MR72Migration::packPositionChannel(ScalarValue sequenceOrder, uint32_t kind, ScalarValue target)
{
    // Kind 1 keeps the whole part of its Q15.16 value; the shift floors
    // negative fractions, as the chair expects.
    const uint32_t targetBits =
        kind == 1 ? uint32_t(target.raw() >> 16) & 0xFFFFu : target.toUInt() & 0xFFFFu;
    return (sequenceOrder.toUInt() & 0xFFu) << 24 | (kind & 0xFFu) << 16 | targetBits;
}

MR72Migration::MR72Migration(QString target)
    : Migration(std::move(target))
{
}

bool MR72Migration::napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const
{
    static const char* const where = "Kivo::MR72Migration::napiTableIsMigratable";
    QStringList names;
    for (const KivoComms::Blobs::NapiVector& vector : table.vectors) {
        const QString name = Napis::marketReleaseName(vector);
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    const bool pair = names.size() == 2 && names.contains(QStringLiteral("7.0")) && names.contains(QStringLiteral("7.1"));
    if (names.size() != 1 && !pair) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 35) << "Migration to" << m_target
                                           << "not supported: Found non-supported number of vectors";
        return false;
    }
    static const QStringList supported{QStringLiteral("4.2"), QStringLiteral("4.3"),    QStringLiteral("5.0"),
                                       QStringLiteral("5.1"), QStringLiteral("5.1.10"), QStringLiteral("6.0"),
                                       QStringLiteral("6.1"), QStringLiteral("6.2"),    QStringLiteral("6.3"),
                                       QStringLiteral("7.0"), QStringLiteral("7.1")};
    if (!supported.contains(names.first())) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 43) << "Migration to" << m_target
                                           << "not supported: Found non-supported vector";
        return false;
    }
    if (names.contains(QStringLiteral("4.2")) && !MigrationChecks::hasGyroNapi(table)) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 55) << "Migration 4.2 to" << m_target
                                           << "not supported: We need a vector with GYRO support";
        return false;
    }
    if (MigrationChecks::hasVectorOf(table, Napis::wuz62NapiVectorIds())) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 70) << "Migration to" << m_target
                                           << "not supported : Found non-supported 6.2 WUZ vector ";
        return false;
    }
    if (MigrationChecks::hasVectorOf(table, Napis::wuz63NapiVectorIds())) {
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 85) << "Migration to" << m_target
                                           << "not supported : Found non-supported 6.3 WUZ vector ";
        return false;
    }
    return true;
}

bool MR72Migration::parameterSetIsMigratable(const ParameterSet& set) const
{
    return MR71Migration(QStringLiteral("7.1")).parameterSetIsMigratable(set);
}

bool MR72Migration::remoteSystemIsMigratable(const System& system) const
{
    if (MigrationChecks::systemIsMigratable(system, m_target, nullptr))
        return true;
    qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::MR72Migration::remoteSystemIsMigratable", 112)
                                       << "Migration to" << m_target << "not supported: system does not support"
                                       << m_target << "vector";
    return false;
}

void MR72Migration::performMigration(ParameterSet& set) const
{
    static const char* const where = "Kivo::MR72Migration::performMigration";
    qCDebug(logKivoCommon()).noquote() << kivoTag(where, 135) << "Doing migration to" << m_target;
    if (!tableIsAtRelease(set.napiTable(), QStringLiteral("7.1")))
        MR71Migration(QStringLiteral("7.1")).performMigration(set);

    std::vector<uint8_t> channels;
    for (const std::shared_ptr<Parameter>& parameter : set.parametersForBaseId(1103))
        channels.push_back(parameter->pid().prefix());
    std::map<PId, uint32_t> packed;
    for (const std::shared_ptr<Parameter>& type : set.parametersForBaseId(690)) {
        const uint8_t k = type->pid().prefix();
        if (k < 1 || k > 10)
            continue;
        const uint32_t kind = rawOf(type);
        if (kind != 1 && kind != 2)
            continue;
        for (uint8_t r : channels) {
            const std::shared_ptr<Parameter> target =
                set.findParameter(PId((kind == 1 ? 1120 : 1130) + k, r, false));
            const std::shared_ptr<Parameter> order = set.findParameter(PId(1110 + k, r, false));
            if (!target || !order)
                continue;
            packed.emplace(PId(1140 + k, r, false), packPositionChannel(order->wordValue(), kind, target->wordValue()));
        }
    }

    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    bool positionsChanged = false;
    forEachVector(set, [&](Store::NapiVector& vector) {
        vector.setNapiVersion(NapiName(12), 9);
        vector.setNapiVersion(NapiName(7), 12);
        vector.setNapiVersion(NapiName(31), 2);
        positionsChanged = vector.setNapiVersion(NapiName(positionNapi), 2) || positionsChanged;
        vector.setNapiVersion(NapiName(29), 2);
        vector.setNapiVersion(NapiName(22), 6);
        const KivoComms::Blobs::NapiVector edited = vector.toNapiVector();
        if (std::any_of(edited.begin(), edited.end(), [](const NapiData& napi) { return uint32_t(napi.name) == 23; }))
            vector.setNapiVersion(NapiName(23), 2);
        else
            vector.addNapi(NapiData{NapiName(23), 2});
    });
    retainRelease(set, m_target);

    createAndDefault(set, PId(260, 1, false));
    for (const std::shared_ptr<Parameter>& input : set.parametersForBaseId(160))
        createAndDefault(set, PId(181, input->pid().prefix(), false));
    if (positionsChanged) {
        for (const std::shared_ptr<Parameter>& type : set.parametersForBaseId(690)) {
            for (uint32_t id : {760u, 761u, 762u})
                createAndDefault(set, PId(id, type->pid().prefix(), false));
        }
        createAndDefault(set, PId(763, 1, false));
        createAndDefault(set, PId(764, 1, false));
    }
    for (uint8_t r : channels) {
        for (uint32_t id = 1141; id <= 1153; ++id) {
            const PId pid(id, r, false);
            const std::shared_ptr<Parameter> channel = create(set, pid);
            if (!channel)
                continue;
            const auto value = packed.find(pid);
            // The word as the parameter's raw value: the number kinds take raw words as int.
            if (value != packed.end())
                setRaw(channel, int32_t(value->second));
            else
                channel->setToDefault();
        }
    }

    const std::shared_ptr<Parameter> rules = set.findParameter(PId(rulesBlobId, 1, false));
    KivoQDX::RulesEditResult edit{rules ? rules->blobValue() : QByteArray(), KivoQDX::OK};
    for (const std::shared_ptr<Parameter>& selection : set.parametersForVirtualBaseId(100074)) {
        const uint8_t p = selection->pid().prefix();
        const std::shared_ptr<Parameter> inputType = set.findParameter(PId(100036, p, true));
        if (!inputType || rawOf(inputType) != 5)
            continue;
        for (uint32_t id : channelSlots)
            createAndDefault(set, PId(id, p, true));
        if (rawOf(selection) == 1) {
            const KivoQDX::RulesEditResult step = KivoQDX::instance().addChannelInputRules(
                edit.blob, p, std::vector<uint32_t>(std::begin(channelSlots), std::end(channelSlots)));
            edit.blob = step.blob;
            if (edit.result == KivoQDX::OK)
                edit.result = step.result;
        }
    }
    if (rules && edit.blob != rules->blobValue())
        storeRules(set, edit, where);
    for (const std::shared_ptr<Parameter>& inputType : set.parametersForVirtualBaseId(100036)) {
        if (rawOf(inputType) == 8)
            inputType->setValue(QVariant(0));
    }
}

} // namespace Kivo

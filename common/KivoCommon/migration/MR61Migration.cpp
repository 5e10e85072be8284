/*
 * Raises a set to 6.1, going through the 6.0 migration first if it is not there yet. The value of
 * 2009 and the facts about the remote and its modules are gathered from the 6.0 state, before any
 * vector is edited, and steer the rest. With a rehab remote the vectors gain napi 28 and extra
 * parameters are created, some of them for each seating angle channel of a present module.
 * Parameter creation follows retainRelease, and a refresh of a few parameters closes the run.
 */
#include "KivoCommon/migration/MR61Migration.h"

#include "KivoCommon/migration/MR42Or43Or50Or51Or5110ToMR60Migration.h"
#include "KivoCommon/migration/MigrationChecks.h"
#include "KivoCommon/migration/MigrationSteps.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/set/NapiTable.h"
#include "KivoCommon/kivoparams/set/NapiVector.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/validation/PrefixGroups.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

namespace Kivo {

namespace {

using namespace MigrationSteps;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;
namespace CV = ConfigurationValidation;

constexpr int32_t seatingAngleMetaProfileId = 1173959;

bool IsTableMigratable(const KivoComms::Blobs::NapiTableData& table)
{
    return MigrationChecks::tableIsMigratable(
        table,
        {QStringLiteral("4.3"), QStringLiteral("5.0"), QStringLiteral("5.1"), QStringLiteral("5.1.10"),
         QStringLiteral("6.0")},
        {"Migration 4.2 to 6.1 not supported: We need a vector with GYRO support",
         "Migration to 6.1 not supported: Found non-supported vector"});
}

bool IsSystemMigratable(const System& system, const QString& target)
{
    return MigrationChecks::systemIsMigratable(system, target,
                                               "Migration to 6.1 not supported: system does not support 6.1 vector");
}

// A module is present when some parameter sits on one of its channels.
bool isPresent(const KivoQDX::ModuleChannels& module, const ParameterSet& set)
{
    // Compares both halves of a channel, meta profile id and prefix: a parameter with the right
    // profile on another prefix does not count. Null entries are skipped.
    return std::any_of(set.parameters().begin(), set.parameters().end(), [&module](const auto& parameter) {
        if (!parameter)
            return false;
        const std::pair<int32_t, int32_t> channel{int32_t(parameter->metaData().profileId),
                                                  int32_t(parameter->pid().prefix())};
        return std::find(module.channels.begin(), module.channels.end(), channel) != module.channels.end();
    });
}

bool hasSeatingAngleChannel(const KivoQDX::ModuleChannels& module)
{
    return std::any_of(module.channels.begin(), module.channels.end(),
                       [](const auto& channel) { return channel.first == seatingAngleMetaProfileId; });
}

} // namespace

MR61Migration::MR61Migration(QString target)
    : Migration(std::move(target))
{
}

bool MR61Migration::napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const
{
    return IsTableMigratable(table);
}

bool MR61Migration::remoteSystemIsMigratable(const System& system) const
{
    return IsSystemMigratable(system, m_target);
}

bool MR61Migration::parameterSetIsMigratable(const ParameterSet& set) const
{
    // Uses the 6.0 check for each starting release, so the limit on group inputs and the need for
    // a rules blob hold here as well.
    return MR42Or43Or50Or51Or5110ToMR60Migration(QStringLiteral("6.0")).parameterSetIsMigratable(set);
}

void MR61Migration::performMigration(ParameterSet& set) const
{
    announce("Kivo::MR61Migration::performMigration", "Doing migration to 6.1");
    // Must come before the reads below, which expect the parameters as the 6.0 step leaves them.
    if (!tableIsAtRelease(set.napiTable(), QStringLiteral("6.0")))
        MR42Or43Or50Or51Or5110ToMR60Migration(QStringLiteral("6.0")).performMigration(set);

    // A set without 2009 gets the default of 2022 instead of its value.
    std::optional<ScalarValue> tail;
    // The optional keeps a missing 2009 apart from one whose value is zero; a zero is carried over
    // to 2022.
    if (const std::shared_ptr<Parameter> source = set.findParameter(PId(2009, 1, false)))
        tail = source->wordValue();
    // These facts are fixed here, so parameters created further down cannot change the decisions
    // based on them.
    const bool lightingModule = CV::parametersIncludeModule1105518(set.parameters());
    const CV::PrefixGroups groups = CV::prefixesByMetaProfile(set.parameters());
    const CV::Prefixes userInputs = CV::prefixesOfMetaProfile(groups, CV::MetaProfiles::userInputs);
    const CV::Prefixes modules = CV::prefixesOfMetaProfile(groups, CV::MetaProfiles::modules);
    // The user inputs go to the variant-109 test too: programs were migrated so.
    const bool rehabRemote = CV::containsPrefix3(userInputs) || CV::hasPrefix4OrVariant108Prefix(userInputs, modules)
                             || CV::hasVariant109Prefix(userInputs);

    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    editVectors(set, {{4, 5}, {11, 7}, {19, 3}, {8, 9}, {12, 7}, {22, 5}, {6, 2}, {7, 9}});
    // A copy taken after the version edits but before napi 28 is added. It preserves the vectors
    // without 28 for use below.
    const KivoComms::Blobs::NapiTableData edited = set.napiTable();
    if (rehabRemote) {
        forEachVector(set, [](Store::NapiVector& vector) { vector.addNapi(NapiData{NapiName(28), 1}); });
        // With a lighting module the vectors without napi 28 are added back beside those with it:
        // one edited vector is thus offered in both forms. This has to precede retainRelease.
        if (lightingModule && set.store().table) {
            for (const KivoComms::Blobs::NapiVector& vector : edited.vectors)
                set.store().table->addVector(vector);
        }
    }
    retainRelease(set, QStringLiteral("6.1"));

    if (const std::shared_ptr<Parameter> target = create(set, PId(2022, 1, false))) {
        if (tail)
            target->setWordValue(*tail);
        else
            target->setToDefault();
    }
    createAndDefault(set, PId(2024, 1, false));
    // Each prefix with a 209 gets 228 to 231. All four are created before the first is set to its
    // default.
    for (const std::shared_ptr<Parameter>& configuration : set.parametersForBaseId(209)) {
        const uint8_t p = configuration->pid().prefix();
        for (uint32_t id : {228u, 229u, 230u, 231u})
            create(set, PId(id, p, false));
        for (uint32_t id : {228u, 229u, 230u, 231u}) {
            if (const std::shared_ptr<Parameter> parameter = set.findParameter(PId(id, p, false)))
                parameter->setToDefault();
        }
    }
    for (const std::shared_ptr<Parameter>& latch : set.parametersForBaseId(164))
        createAndDefault(set, PId(169, latch->pid().prefix(), false));
    createAndDefault(set, PId(2023, 1, false));
    set.userNavManager().setFunctionField3ForAll(0);

    if (rehabRemote) {
        createAndDefault(set, PId(2026, 1, false));
        createAndDefault(set, PId(2028, 1, false));
        for (const KivoQDX::ModuleChannels& module : KivoQDX::instance().profiledModuleChannels()) {
            // Any one channel of the module makes it present, not necessarily the seating angle
            // one.
            if (!hasSeatingAngleChannel(module) || !isPresent(module, set))
                continue;
            // A module can have several seating angle channels; each gets a 2027 at its own
            // prefix, and its other channels get none.
            for (const auto& [metaProfileId, prefix] : module.channels) {
                if (metaProfileId == seatingAngleMetaProfileId)
                    createAndDefault(set, PId(2027, uint8_t(prefix), false));
            }
        }
    }
    // Walks a copy of the list, so refreshing a parameter cannot disturb the loop. It comes after
    // all creation, when the set is complete.
    for (const std::shared_ptr<Parameter>& parameter : ParameterSet::Parameters(set.parameters())) {
        // A null entry counts as base id 0, which lies outside the range and is therefore never
        // dereferenced.
        const uint32_t baseId = parameter ? parameter->pid().baseId() : 0;
        // Both ends are included, which makes five ids.
        if (baseId >= 100087 && baseId <= 100091)
            parameter->refreshProperties();
    }
}

} // namespace Kivo

/*
 * Raises a set to 5.0 and fills in what the raised napis call for. performMigration edits the
 * vectors under the lock and notes which of napis 7, 22 and 24 changed; these notes decide which
 * parameter groups are created afterwards. Function flags are migrated in every case, while the
 * utility functions, with their parameters and added rules, depend on napi 24. Whether the set has
 * a rehab remote is worked out from its parameters and selects both values and extra channels.
 */
#include "KivoCommon/migration/MR42Or43ToMR50Migration.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/migration/MigrationChecks.h"
#include "KivoCommon/migration/MigrationSteps.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/NapiVector.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/migration/MR42ToMR43Migration.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/validation/PrefixGroups.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <mutex>

#include <utility>

namespace Kivo {

namespace {

using namespace MigrationSteps;
using KivoComms::Blobs::NapiName;
namespace CV = ConfigurationValidation;

constexpr uint8_t templateProfileId = 0xFE;
constexpr uint32_t rulesBlobId = 0x800008;
constexpr uint32_t profileTableBlobId = 0x80002A;

bool IsTableMigratable(const KivoComms::Blobs::NapiTableData& table)
{
    return MigrationChecks::tableIsMigratable(
        table, {QStringLiteral("4.3")},
        {"Migration 4.2 to 5.0 not supported: We need a vector with GYRO support",
         "Migration 4.2 or 4.3 to 5.0 not supported: Found non-supported vector"});
}

bool IsSystemMigratable(const System& system, const QString& target)
{
    return MigrationChecks::systemIsMigratable(
        system, target, "Migration 4.2 or 4.3 to 5.0 not supported: system does not support 5.0 vector");
}

// A rehab remote: a user input at prefix 4 or a module of variant 108.
bool hasRehabRemote(const ParameterSet& set)
{
    // Looks at the parameters the set holds at the time of the call, so the answer can change once
    // parameters are created.
    const CV::PrefixGroups groups = CV::prefixesByMetaProfile(set.parameters());
    return CV::hasPrefix4OrVariant108Prefix(CV::prefixesOfMetaProfile(groups, CV::MetaProfiles::userInputs),
                                            CV::prefixesOfMetaProfile(groups, CV::MetaProfiles::modules));
}

// Reads prefix 1 only. A missing parameter gives an empty array, just like an empty blob, so a
// caller that must tell them apart has to look up the parameter itself.
QByteArray blobOf(const ParameterSet& set, uint32_t id)
{
    const std::shared_ptr<Parameter> parameter = set.findParameter(PId(id, 1, false));
    return parameter ? parameter->blobValue() : QByteArray();
}

// Without a function that has flag 0, every function outside the template
// profile gets it and 2021 says so.
void migrateFunctionFlags(ParameterSet& set)
{
    const std::shared_ptr<Parameter> marker = create(set, PId(2021, 1, false));
    UserProfileTable& table = set.userNavManager().userProfileTable();
    bool anySet = false;
    for (const UserProfileTable::Profile& profile : table.profiles()) {
        if (profile.id == templateProfileId)
            continue;
        // One flagged function outside the template profile is enough; after that the || skips
        // further lookups.
        for (const UserProfileTable::Function& function : profile.functions)
            anySet = anySet || table.isFlagSet(0, function.id);
    }
    // True means flags were found and are left alone; false means none were found and the loop
    // below sets them. It is written before the early return so that both outcomes are recorded.
    if (marker)
        marker->setValue(QVariant(anySet));
    if (anySet)
        return;
    // Held until the function returns, so it spans all the setFlag calls.
    const Util::UniqueUpdater batch = table.uniqueChangeSignaller();
    // A copy, because setFlag changes the table while the loop is running.
    const std::vector<UserProfileTable::Profile> profiles = table.profiles();
    for (const UserProfileTable::Profile& profile : profiles) {
        if (profile.id == templateProfileId)
            continue;
        for (const UserProfileTable::Function& function : profile.functions)
            table.setFlag(0, function.id, true);
    }
}

void migrateUtilityFunctions(ParameterSet& set)
{
    const QByteArray rules = blobOf(set, rulesBlobId);
    const QByteArray profileTable = blobOf(set, profileTableBlobId);
    // Worked out once, before parameters are created, so that 401 and the rules below rest on the
    // same answer.
    const bool rehabRemote = hasRehabRemote(set);
    const bool lighting = set.supportsNapi13();
    const auto at = [&set](uint32_t id, uint8_t prefix) { return set.findParameter(PId(id, prefix, false)); };
    // Both helpers accept null, so an id that is absent from the set is passed over.
    const auto setInt = [](const std::shared_ptr<Parameter>& parameter, int value) {
        if (parameter)
            parameter->setValue(QVariant(value));
    };
    const auto setDefault = [](const std::shared_ptr<Parameter>& parameter) {
        if (parameter)
            parameter->setToDefault();
    };

    for (const std::shared_ptr<Parameter>& quadrants : set.parametersForBaseId(0x800033)) {
        const uint8_t p = quadrants->pid().prefix();
        // 416 and the odd ids get their values before the even ids are created further down.
        for (uint32_t id : {416u, 401u, 403u, 405u, 407u, 409u, 411u, 413u, 415u})
            create(set, PId(id, p, false));
        for (uint32_t id : {416u, 403u, 405u, 407u})
            setDefault(at(id, p));
        if (lighting) {
            setInt(at(409, p), 0x10013);
            setInt(at(411, p), 0x10011);
            setInt(at(413, p), 0x10010);
            setInt(at(415, p), 0x10012);
        } else {
            for (uint32_t id : {409u, 411u, 413u, 415u})
                setDefault(at(id, p));
        }
        // This choice goes with the one passed to the rules below: 0x10000 pairs with 0x4005, and
        // 0x10001 with 0x4006.
        setInt(at(401, p), rehabRemote ? 0x10000 : 0x10001);
        for (uint32_t id : {400u, 402u, 404u, 406u, 408u, 410u, 412u, 414u})
            create(set, PId(id, p, false));
        setInt(at(400, p), 21);
        for (uint32_t id : {402u, 404u, 406u})
            setDefault(at(id, p));
        if (lighting) {
            // Each of these four is one more than the low byte of its odd neighbour: 409 holds
            // 0x10013, whose low byte is 19, and 408 holds 20. Change them in pairs.
            setInt(at(408, p), 20);
            setInt(at(410, p), 18);
            setInt(at(412, p), 17);
            setInt(at(414, p), 19);
        } else {
            for (uint32_t id : {408u, 410u, 412u, 414u})
                setDefault(at(id, p));
        }
    }
    // Tests the parameter and not the blob, since blobOf gives an empty array in both cases.
    // Without a rules parameter the parameters created above stay, and no rules are stored.
    if (!set.findParameter(PId(rulesBlobId, 1, false)))
        return;
    storeRules(set,
               KivoQDX::instance().addUtilityFunctionRules(rules, profileTable, rehabRemote ? 0x4005 : 0x4006, lighting),
               "Kivo::MR42Or43ToMR50Migration::performMigration");
}

} // namespace

MR42Or43ToMR50Migration::MR42Or43ToMR50Migration(QString target)
    : Migration(std::move(target))
{
}

bool MR42Or43ToMR50Migration::napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const
{
    return IsTableMigratable(table);
}

bool MR42Or43ToMR50Migration::remoteSystemIsMigratable(const System& system) const
{
    return IsSystemMigratable(system, m_target);
}

void MR42Or43ToMR50Migration::performMigration(ParameterSet& set) const
{
    announce("Kivo::MR42Or43ToMR50Migration::performMigration", "Doing migration 4.2 or 4.3 to 5.0");
    // Only a 4.2 set takes the detour through 4.3; the step comes first because the edits below
    // build on its vectors.
    if (tableIsAtRelease(set.napiTable(), QStringLiteral("4.2")))
        MR42ToMR43Migration(QStringLiteral("4.3")).performMigration(set);

    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    bool changed7 = false;
    bool changed24 = false;
    bool changed22 = false;
    forEachVector(set, [&](Store::NapiVector& vector) {
        vector.setNapiVersion(NapiName(2), 6);
        vector.setNapiVersion(NapiName(4), 4);
        // The call comes before the || so that each vector is edited, even after an earlier one
        // has reported a change.
        changed7 = vector.setNapiVersion(NapiName(7), 6) || changed7;
        vector.setNapiVersion(NapiName(9), 4);
        vector.setNapiVersion(NapiName(11), 6);
        changed24 = vector.setNapiVersion(NapiName(24), 2) || changed24;
        changed22 = vector.setNapiVersion(NapiName(22), 3) || changed22;
    });
    retainRelease(set, QStringLiteral("5.0"));

    migrateFunctionFlags(set);
    // 2019 exists once, while 2020 is created for each prefix that has a 0x200006.
    if (changed22) {
        createAndDefault(set, PId(2019, 1, false));
        for (const std::shared_ptr<Parameter>& channel : set.parametersForBaseId(0x200006))
            createAndDefault(set, PId(2020, channel->pid().prefix(), false));
    }
    if (changed24)
        migrateUtilityFunctions(set);
    // Creates 160, 162 and 163 at the four prefixes 95 to 98, plus id 2 with the last PId argument
    // true. The 6.0 migration later adds 167 and 168 to each prefix that has a 160, so it extends
    // these too.
    if (changed7 && hasRehabRemote(set)) {
        for (uint8_t p : {95, 96, 97, 98}) {
            for (uint32_t id : {160u, 162u, 163u})
                createAndDefault(set, PId(id, p, false));
            createAndDefault(set, PId(2, p, true));
        }
    }
}

} // namespace Kivo

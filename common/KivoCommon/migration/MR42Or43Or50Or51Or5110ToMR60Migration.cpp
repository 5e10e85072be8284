/*
 * Brings a set to 6.0 in place by gathering old values first and writing new parameters last.
 * performMigration runs the 5.1.10 migration when needed, takes the set's lock and copies the old
 * words and group inputs into plain local values. Only then does it raise the napi versions,
 * retain the 6.0 release and create parameters, so nothing it writes depends on an old parameter
 * surviving those steps. The rules blob decides which group inputs are in use: their order in the
 * list read from it gives the user input numbers, and the same list drives the rewriting of the
 * rules.
 */
#include "KivoCommon/migration/MR42Or43Or50Or51Or5110ToMR60Migration.h"

#include "KivoCommon/migration/MigrationChecks.h"
#include "KivoCommon/migration/MigrationSteps.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/migration/MR42Or43Or50Or51ToMR5110Migration.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"
#include "KivoCommon/kivoparams/set/NapiVector.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <utility>

namespace Kivo {

namespace {

using namespace MigrationSteps;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;

constexpr uint32_t rulesBlobId = 0x800008;
constexpr uint32_t inputNameBlobId = 0x800035;
// Serves both as the limit in parameterSetIsMigratable and as the number of user inputs
// createUserInputs makes. The two must agree, or an accepted input could get a number for which no
// parameters were created.
constexpr std::size_t maxGroupInputs = 7;

bool IsTableMigratable(const KivoComms::Blobs::NapiTableData& table)
{
    return MigrationChecks::tableIsMigratable(table, {QStringLiteral("4.3"), QStringLiteral("5.0"), QStringLiteral("5.1"), QStringLiteral("5.1.10")},
                                              {"Migration 4.2 to 6.0 not supported: We need a vector with GYRO support",
                                               "Migration 4.2 or 4.3 or 5.0 or 5.1 or 5.1.10 to 6.0 not supported: Found non-supported vector"});
}

bool IsSystemMigratable(const System& system, const QString& target)
{
    return MigrationChecks::systemIsMigratable(system, target, "Migration 4.2 or 4.3 or 5.0 or 5.1 or 5.1.10 to 6.0 not supported: system does not support 6.0 vector");
}

// One input of the old groups 1 to 4 with what its user input takes over.
struct GroupInputRow
{
    // The id under which the rules refer to the input; createUserInputs matches it against the ids
    // found in the rules.
    uint16_t inputId = 0;
    // Read from 600 to 604 and written to 1000; valueB is read from 616 to 620 and written to
    // 1002.
    ScalarValue valueA;
    ScalarValue valueB;
    // 256 plus the group number, so 257 to 260; written to 1001.
    int32_t code = 0;
    QString nameId;
    int32_t kind = 0;
};

// A missing parameter, or one without a word value, reads as raw 0, so a row is complete even when
// the set lacks its parameters.
ScalarValue wordOf(const ParameterSet& set, uint32_t id, uint8_t prefix)
{
    const std::shared_ptr<Parameter> parameter = set.findParameter(PId(id, prefix, false));
    return parameter && parameter->hasWordValue() ? parameter->wordValue() : ScalarValue::fromRaw(0);
}

// Builds 20 rows, four groups of five inputs, whatever the set holds. The group number is also the
// prefix of the values read. For g = 2 and j = 3 the input id is 12304 + 3 = 12307, the values
// come from 603 and 619 at prefix 2, the code is 258 and the kind is 2.
std::vector<GroupInputRow> groupInputRows(const ParameterSet& set)
{
    static constexpr uint16_t groupBaseIds[] = {12288, 12304, 12320, 12336};
    std::vector<GroupInputRow> rows;
    for (uint8_t g = 1; g <= 4; ++g) {
        for (uint16_t j = 0; j <= 4; ++j) {
            GroupInputRow row;
            row.inputId = uint16_t(groupBaseIds[g - 1] + j);
            row.valueA = wordOf(set, 600 + j, g);
            row.valueB = wordOf(set, 616 + j, g);
            row.code = 256 + g;
            row.nameId = QStringLiteral("kpcd.parameter.name.%1").arg(600 + j);
            row.kind = j <= 2 ? 1 : 2;
            rows.push_back(row);
        }
    }
    return rows;
}

using PrefixWords = std::vector<std::pair<uint8_t, ScalarValue>>;

// Keeps prefixes and values rather than parameters, so the result stays usable whatever later
// happens to the parameters of baseId.
PrefixWords wordsOfBaseId(const ParameterSet& set, uint32_t baseId)
{
    PrefixWords words;
    for (const std::shared_ptr<Parameter>& parameter : set.parametersForBaseId(baseId))
        words.emplace_back(parameter->pid().prefix(), parameter->wordValue());
    return words;
}

// Each word goes to the same prefix it was read from, under the new id. A prefix for which create
// returns nothing is skipped.
void copyWords(ParameterSet& set, const PrefixWords& words, uint32_t targetId)
{
    for (const auto& [prefix, value] : words) {
        if (const std::shared_ptr<Parameter> target = create(set, PId(targetId, prefix, false)))
            target->setWordValue(value);
    }
}

// The user inputs 1 to 7 at their defaults, then the numbered group inputs
// with the values of their rows.
void createUserInputs(ParameterSet& set, const std::vector<uint16_t>& inputs, const std::vector<GroupInputRow>& rows)
{
    const auto at = [&set](uint32_t id, uint8_t prefix) { return set.findParameter(PId(id, prefix, false)); };
    for (uint8_t n = 1; n <= maxGroupInputs; ++n) {
        // All five parameters of a number are created before the first of them gets a value.
        for (uint32_t id : {inputNameBlobId, 1003u, 1001u, 1002u, 1000u})
            create(set, PId(id, n, false));
        if (const std::shared_ptr<Parameter> name = at(inputNameBlobId, n))
            name->setBlobValue(defaultNameBlob(name.get()));
        setRaw(at(1003, n), 2);
        for (uint32_t id : {1001u, 1002u, 1000u}) {
            if (const std::shared_ptr<Parameter> parameter = at(id, n))
                parameter->setToDefault();
        }
    }
    // The position in the list gives the number: the first input becomes user input 1. The bound
    // of 255 keeps k + 1 within uint8_t, as k = 255 would wrap to prefix 0.
    for (std::size_t k = 0; k < inputs.size() && k < 255; ++k) {
        const auto n = uint8_t(k + 1);
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const GroupInputRow& r) { return r.inputId == inputs[k]; });
        // An input without a row keeps its defaults but still uses up its number, so the inputs
        // after it stay in step with the list given to the rules.
        if (row == rows.end())
            continue;
        // The translated text is stored, not the id.
        if (const std::shared_ptr<Parameter> name = at(inputNameBlobId, n))
            name->setValue(QVariant(KivoQDX::instance().translate(row->nameId)));
        setRaw(at(1003, n), row->kind);
        setRaw(at(1001, n), row->code);
        if (const std::shared_ptr<Parameter> b = at(1002, n))
            b->setWordValue(row->valueB);
        if (const std::shared_ptr<Parameter> a = at(1000, n))
            a->setWordValue(row->valueA);
    }
}

} // namespace

MR42Or43Or50Or51Or5110ToMR60Migration::MR42Or43Or50Or51Or5110ToMR60Migration(QString target)
    : Migration(std::move(target))
{
}

bool MR42Or43Or50Or51Or5110ToMR60Migration::napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const
{
    return IsTableMigratable(table);
}

bool MR42Or43Or50Or51Or5110ToMR60Migration::remoteSystemIsMigratable(const System& system) const
{
    return IsSystemMigratable(system, m_target);
}

bool MR42Or43Or50Or51Or5110ToMR60Migration::parameterSetIsMigratable(const ParameterSet& set) const
{
    // A set without a rules blob at prefix 1 is refused. Rules that use no group input pass, as do
    // those with seven; eight are too many.
    const std::shared_ptr<Parameter> rules = set.findParameter(PId(rulesBlobId, 1, false));
    return rules && KivoQDX::instance().ruleInputsWithGroupBaseIds(rules->blobValue()).size() <= maxGroupInputs;
}

void MR42Or43Or50Or51Or5110ToMR60Migration::performMigration(ParameterSet& set) const
{
    static const char* const where = "Kivo::MR42Or43Or50Or51Or5110ToMR60Migration::performMigration";
    announce(where, "Doing migration 4.2 or 4.3 or 5.0 or 5.1 or 5.1.10 to 6.0");
    // Runs before the lock below is taken, since the earlier migration locks the set itself.
    if (!tableIsAtRelease(set.napiTable(), QStringLiteral("5.1.10")))
        MR42Or43Or50Or51ToMR5110Migration(QStringLiteral("5.1.10")).performMigration(set);

    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    // These three reads must stay ahead of the vector edits and retainRelease; the values are
    // written back under new ids further down.
    const PrefixWords words614 = wordsOfBaseId(set, 614);
    const PrefixWords words615 = wordsOfBaseId(set, 615);
    const std::vector<GroupInputRow> rows = groupInputRows(set);

    bool changed22 = false;
    bool changed17 = false;
    forEachVector(set, [&](Store::NapiVector& vector) {
        vector.setNapiVersion(NapiName(8), 8);
        vector.setNapiVersion(NapiName(7), 8);
        // The call stands left of the || so that it runs for each vector. The other way round, the
        // first reported change would stop the later vectors from being raised.
        changed22 = vector.setNapiVersion(NapiName(22), 4) || changed22;
        vector.setNapiVersion(NapiName(12), 6);
        changed17 = vector.setNapiVersion(NapiName(17), 2) || changed17;
        vector.addNapi(NapiData{NapiName(27), 1});
    });
    retainRelease(set, QStringLiteral("6.0"));

    createAndDefault(set, PId(904, 1, false));
    createAndDefault(set, PId(905, 1, false));
    if (changed22) {
        createAndDefault(set, PId(906, 1, false));
        createAndDefault(set, PId(0x400006, 1, false));
        // One 0x20000A for each prefix that has a 0x200006.
        for (const std::shared_ptr<Parameter>& channel : set.parametersForBaseId(0x200006))
            createAndDefault(set, PId(0x20000A, channel->pid().prefix(), false));
    }
    // 621 and 622 take over the words of 614 and 615 prefix by prefix, but only if napi 17 was
    // raised here.
    if (changed17) {
        copyWords(set, words614, 621);
        copyWords(set, words615, 622);
    }
    for (const std::shared_ptr<Parameter>& channel : set.parametersForBaseId(160)) {
        createAndDefault(set, PId(168, channel->pid().prefix(), false));
        createAndDefault(set, PId(167, channel->pid().prefix(), false));
    }

    const std::shared_ptr<Parameter> rulesParameter = set.findParameter(PId(rulesBlobId, 1, false));
    const QByteArray rules = rulesParameter ? rulesParameter->blobValue() : QByteArray();
    const std::vector<uint16_t> inputs = KivoQDX::instance().ruleInputsWithGroupBaseIds(rules);
    // Runs for an empty list too, so the seven default user inputs are created in either case.
    createUserInputs(set, inputs, rows);
    // Receives the same list, in the same order, that numbered the user inputs above. Without a
    // rules parameter or group inputs the blob is left as it is.
    if (rulesParameter && !inputs.empty())
        storeRules(set, KivoQDX::instance().substituteRuleInputs(rules, inputs), where);
}

} // namespace Kivo

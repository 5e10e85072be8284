// One rule-term edit on a parameter set full of rule cells, on the sample
// metadata (whose selection trees the cells copy and prune): the sample
// chair's program with every input-slot cell of the ten control-I/O
// channels (400) and the channel-pair cells (100076, 100077) of every
// prefix (510), the most the sample carries; two terms on each slot cell's
// input.
//
// - One addRuleTerm: the blob edit and the full update of every cell that
//   follows it. Goal: under 300 ms. "treeBuilds" counts the set's output
//   selection trees built for it (kept while the user profile table, the
//   parameters and the NAPI table stay the same).
// - The resident size after the set is filled and every cell updated.
//   Goal: at most 100 MB ("rssMiB"; "rssGrowthMiB" is the set's share).
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <QFile>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using Kivo::PId;
using Kivo::ControlIO::Parameter_NewRuleCell;

constexpr uint8_t controlIoPrefixes[] = {1, 2, 3, 4, 5, 6, 121, 122, 123, 124};

KivoComms::Blobs::NapiTableData chairTable()
{
    KivoComms::Blobs::NapiVector vector;
    for (const auto& [name, version] : std::initializer_list<std::pair<uint32_t, uint8_t>>{
             {1, 3}, {5, 3}, {7, 6}, {8, 1}, {9, 1}, {11, 3}, {13, 1}, {14, 1}, {15, 1}, {19, 2}, {27, 2}, {29, 1}, {31, 1}})
        vector.push_back({KivoComms::Blobs::NapiName(name), version});
    KivoComms::Blobs::NapiTableData table;
    table.version = 1;
    table.vectors.push_back(vector);
    return table;
}

std::vector<uint32_t> slotCellIds()
{
    std::vector<uint32_t> ids;
    for (uint32_t id = 100041; id <= 100073; ++id)
        ids.push_back(id);
    for (uint32_t id = 100100; id <= 100106; ++id)
        ids.push_back(id);
    return ids;
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Per slot input an If on the first profile's input (512) with the horn
// and an Else [512] with seating motion 1, written by the rules functions.
QByteArray rulesFor(const std::vector<uint16_t>& inputs)
{
    KivoQDX& qdx = KivoQDX::instance();
    QByteArray blob;
    for (uint16_t input : inputs) {
        KivoQdxRules::RulePattern conditioned;
        conditioned.kind = KivoQdxRules::RulePatternKind::If;
        conditioned.output = 14;
        conditioned.input = input;
        conditioned.condition = 512;
        KivoQdxRules::RulePattern otherwise;
        otherwise.kind = KivoQdxRules::RulePatternKind::Else;
        otherwise.output = 25600;
        otherwise.input = input;
        otherwise.negatedConditions = {512};
        for (const KivoQdxRules::RulePattern& pattern : {conditioned, otherwise}) {
            const KivoQDX::RulesEditResult added = qdx.addRulePattern(blob, pattern);
            if (added.result != KivoQDX::OK)
                return {};
            blob = added.blob;
        }
    }
    return blob;
}

struct RuleCellSet
{
    std::shared_ptr<Kivo::ParameterSet> set;
    std::vector<std::shared_ptr<Parameter_NewRuleCell>> cells;
    double rssBefore = 0;
    double rssAfter = 0;
};

RuleCellSet ruleCellSet()
{
    RuleCellSet made;
    KivoTest::sampleQdx();
    made.rssBefore = residentMiB();
    const KivoComms::Blobs::NapiTableData table = chairTable();
    made.set = Kivo::ParameterSet::create(table);
    if (!made.set)
        return made;
    KivoTest::ChairValueOptions options;
    options.functions = 4;
    const KivoTest::ChairValues values = KivoTest::generateChairValues(table, options);
    std::vector<uint16_t> inputs;
    {
        const Util::UniqueUpdater finaliser = made.set->uniqueFinaliser();
        for (const Kivo::ScalarParameterValue& value : values.scalars)
            made.set->addParameterById(value.pid);
        for (const Kivo::BlobParameterValue& value : values.blobs)
            made.set->addParameterById(value.pid);
        for (const Kivo::ScalarParameterValue& value : values.scalars)
            if (const std::shared_ptr<Kivo::Parameter> parameter = made.set->findParameter(value.pid))
                parameter->setWordValue(Kivo::ScalarValue::fromRaw(value.value));
        for (const Kivo::BlobParameterValue& value : values.blobs)
            if (const std::shared_ptr<Kivo::Parameter> parameter = made.set->findParameter(value.pid))
                parameter->setBlobValue(
                    QByteArray(reinterpret_cast<const char*>(value.value.data()), int(value.value.size())));
        for (uint8_t prefix : controlIoPrefixes)
            for (uint32_t slot : slotCellIds())
                made.set->addParameterById(PId(slot, prefix, true));
        for (int prefix = 1; prefix <= 255; ++prefix) {
            made.set->addParameterById(PId(100076, uint8_t(prefix), true));
            made.set->addParameterById(PId(100077, uint8_t(prefix), true));
        }
        for (const std::shared_ptr<Kivo::Parameter>& parameter : made.set->parameters())
            if (auto cell = std::dynamic_pointer_cast<Parameter_NewRuleCell>(parameter)) {
                made.cells.push_back(cell);
                if (cell->cellKind() == 0 && cell->virtualId() != 0)
                    inputs.push_back(cell->virtualId());
            }
        if (const std::shared_ptr<Kivo::Parameter> rules = made.set->findParameter(PId(0x800008, 1, false)))
            rules->setBlobValue(rulesFor(inputs));
    }
    made.rssAfter = residentMiB();
    return made;
}

void BM_AddRuleTermOnEveryCell(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.warning=false"));
    const RuleCellSet made = ruleCellSet();
    std::shared_ptr<Parameter_NewRuleCell> edited;
    for (const auto& cell : made.cells)
        if (cell->cellKind() == 0 && cell->ruleTerms().size() == 2) {
            edited = cell;
            break;
        }
    if (!edited) {
        QLoggingCategory::setFilterRules(QString());
        state.SkipWithError("no slot cell with its two terms");
        return;
    }
    const std::shared_ptr<Kivo::Parameter> rules = made.set->findParameter(PId(0x800008, 1, false));
    const QByteArray original = rules->blobValue();
    uint64_t builds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rules->setBlobValue(original);
        const uint64_t before = made.set->selectionTrees().builds();
        state.ResumeTiming();
        // An If on the second profile's input (513) with the horn.
        edited->addTerm(14, 513);
        state.PauseTiming();
        builds = made.set->selectionTrees().builds() - before;
        state.ResumeTiming();
    }
    QLoggingCategory::setFilterRules(QString());
    state.counters["cells"] = double(made.cells.size());
    state.counters["terms"] = double(edited->ruleTerms().size());
    state.counters["treeBuilds"] = double(builds);
    state.counters["rssMiB"] = made.rssAfter;
    state.counters["rssGrowthMiB"] = made.rssAfter - made.rssBefore;
}
BENCHMARK(BM_AddRuleTermOnEveryCell)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

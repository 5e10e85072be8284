/*
 * Checks how KivoQDX computes the store size of a parameter set: it fills a TEMP table named param
 * with the stored parameters and the NAPI table, counts directory entries and blocks with SQL, and
 * drops the table again. StoreSet builds the parameters, and the fixture gives the tests one
 * shared reader and helpers that look at the table directly. Some tests stop after filling to see
 * the rows, others run the whole computation. The last ones cover a failing count, a closed reader
 * and two threads at once.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Kivo::Parameter;
using Kivo::ScalarValue;
using KivoTest::napi;
using KivoTest::napiTable;
using ParameterList = std::vector<std::shared_ptr<Parameter>>;

// Row ids hold the prefix in the top byte: 1 * 16777216 + 0x800006 = 25165830.
constexpr uint32_t napiRowId = 25165830; // 0x800006 at prefix 1

// Parameters of one set, made as the factory makes them.
class StoreSet
{
public:
    // Registers the definition with the set first, because the parameter is made from the meta
    // parameter that this returns. The definition is taken by value and moved on.
    std::shared_ptr<Parameter> scalar(Kivo::ParameterDefinition definition, uint8_t prefix, double value)
    {
        auto parameter = KivoTest::makeTestParameter(m_set->addMetaParameter(std::move(definition)), prefix);
        parameter->setParameterSet(m_set);
        parameter->setValue(QVariant::fromValue(ScalarValue::fromDouble(value)));
        return keep(parameter);
    }
    std::shared_ptr<Parameter> scalar(uint32_t id, uint8_t prefix, double value)
    {
        return scalar(KivoTest::sampleDefinition(id), prefix, value);
    }
    std::shared_ptr<Parameter> blob(uint32_t id, uint8_t prefix, const QByteArray& value)
    {
        auto parameter = std::make_shared<Kivo::Parameter_Blob>(m_set->addMetaParameter(KivoTest::sampleDefinition(id)));
        parameter->setPrefix(prefix);
        parameter->setParameterSet(m_set);
        parameter->setBlobValue(value);
        return keep(parameter);
    }
    // Makes a virtual parameter, which is given no value here: the tests use it to show that such
    // parameters leave no row and take no room.
    std::shared_ptr<Parameter> derived(uint32_t virtualBaseId, uint8_t prefix)
    {
        auto parameter =
            KivoTest::makeTestParameter(m_set->addMetaParameter(KivoTest::sampleDefinition(virtualBaseId, true)), prefix);
        return keep(parameter);
    }
    const ParameterList& parameters() const { return m_parameters; }

private:
    // The list and the caller share ownership, so a test may ignore the returned pointer.
    std::shared_ptr<Parameter> keep(std::shared_ptr<Parameter> parameter)
    {
        m_parameters.push_back(parameter);
        return parameter;
    }

    // Declared before the list, so it is destroyed after it.
    std::shared_ptr<KivoTest::TestParameterSet> m_set = std::make_shared<KivoTest::TestParameterSet>();
    ParameterList m_parameters;
};

// Sets only the id and leaves the rest at its defaults, for parameters that need no sample
// definition.
Kivo::ParameterDefinition scalarDefinition(uint32_t id)
{
    Kivo::ParameterDefinition definition;
    definition.id = id;
    return definition;
}

class QdxStoreSize : public ::testing::Test
{
protected:
    // The reader is opened once for all tests of the suite, so a TEMP table that one test leaves
    // behind is still there in the next.
    static void SetUpTestSuite() { qdx = std::make_unique<KivoQDX>(KivoTest::sampleQdxPath()); }
    static void TearDownTestSuite() { qdx.reset(); }
    void SetUp() override { ASSERT_TRUE(qdx->isOpen()); }

    // Ordering by rowid shows the order of insertion, and typeof shows how SQLite stored each
    // value, which the converted QVariant alone would not tell.
    static KivoQDX::Rows paramRows()
    {
        KivoQDX::Rows rows;
        EXPECT_EQ(qdx->sqlQuery(QStringLiteral("SELECT id, typeof(value) AS kind, value FROM param ORDER BY rowid"),
                                rows),
                  KivoQDX::OK);
        return rows;
    }
    // SQLite lists TEMP tables in sqlite_temp_master and not in the main schema table. If no row
    // comes back, value(0) is an empty row and the result is false.
    static bool paramTableExists()
    {
        KivoQDX::Rows rows;
        qdx->sqlQuery(QStringLiteral("SELECT count(*) AS n FROM sqlite_temp_master WHERE name = 'param'"), rows);
        return rows.value(0).value(QStringLiteral("n")).toInt() == 1;
    }

    static std::unique_ptr<KivoQDX> qdx;
};

std::unique_ptr<KivoQDX> QdxStoreSize::qdx;

} // namespace

// Rows follow the order of the set, with the NAPI table last. Scalars are stored as integers
// scaled by 65536, so -1.5 becomes -98304.
TEST_F(QdxStoreSize, ParamTableHoldsTheStoredParametersThenTheNapiTable)
{
    StoreSet set;
    set.scalar(scalarDefinition(0x123), 2, -1.5);
    set.derived(100004, 1); // virtual: no row
    set.blob(0x800002, 1, QByteArray("abc"));
    // A value bound as null would show the kind "null" instead.
    set.blob(0x800007, 3, QByteArray()); // an empty blob stays a blob
    set.scalar(10, 1, 50.0);
    const QByteArray table = napiTable({napi(1, 3)});

    ASSERT_TRUE(qdx->createTempParamTable(table, set.parameters()));
    const KivoQDX::Rows rows = paramRows();
    ASSERT_EQ(rows.size(), 5);
    // Checks one row. The trace adds the row number to a failure, since all failures are reported
    // from the same lines.
    const auto row = [&rows](int i, int id, const char* kind, const QVariant& value) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].value(QStringLiteral("id")).toInt(), id);
        EXPECT_EQ(rows[i].value(QStringLiteral("kind")).toString(), QLatin1String(kind));
        EXPECT_EQ(rows[i].value(QStringLiteral("value")), value);
    };
    row(0, 33554723, "integer", -98304); // 0x02000123
    row(1, 0x01800002, "blob", QByteArray("abc"));
    row(2, 0x03800007, "blob", QByteArray(""));
    row(3, 0x0100000A, "integer", 50 * 65536);
    row(4, napiRowId, "blob", table);

    // A second fill starts from an empty table.
    ASSERT_TRUE(qdx->createTempParamTable(table, {}));
    EXPECT_EQ(paramRows().size(), 1);
}

// The seven blocks are 2 for the blob, 1 for the NAPI table, 2 for the ID objects and 2 for the
// value objects. The version entry counts in the directory but takes no block.
TEST_F(QdxStoreSize, CountsDirectoryEntriesAndBlocksOfTheSet)
{
    StoreSet set;
    set.scalar(10, 2, 40.0);              // profiled, NAPI 1: an ID object (1, 3, profiled) and a value object (1, 2)
    // Although the prefix is 1, the value object is counted under 0, because the parameter is not
    // profiled; the profiled one above keeps its prefix 2.
    set.scalar(20, 1, 5.0);               // not profiled, NAPI 1: an ID object (1, 3, not profiled), value object (1, 0)
    set.scalar(700, 1, 1.0);              // NAPI 5 only: not in the table, no room
    set.blob(0x800002, 1, QByteArray(200, 'n')); // 8 + 200 bytes: 2 blocks
    set.derived(100004, 1);
    const QByteArray table = napiTable({napi(1, 3)}); // 5 bytes: 1 block

    const QJsonObject size = qdx->storeSize(table, set.parameters());
    EXPECT_EQ(size.value(QStringLiteral("centralDirectoryCount")).toInt(), 7); // version, 2 blobs, 2 ID, 2 value
    EXPECT_EQ(size.value(QStringLiteral("storeBlockCount")).toInt(), 7);
    const QJsonArray detail = size.value(QStringLiteral("storeDetail")).toArray();
    ASSERT_EQ(detail.size(), 7);
    const QJsonObject blob = detail.at(1).toObject();
    EXPECT_EQ(blob.value(QStringLiteral("recordType")).toString(), QStringLiteral("blob"));
    EXPECT_EQ(blob.value(QStringLiteral("blobKey")).toInt(), 0x01800002);
    // The size in the detail includes the 8 bytes added to the 200 bytes of content.
    EXPECT_EQ(blob.value(QStringLiteral("size")).toInt(), 208);
    EXPECT_EQ(blob.value(QStringLiteral("blocks")).toInt(), 2);
    EXPECT_EQ(detail.at(2).toObject().value(QStringLiteral("blobKey")).toInt(), int(napiRowId));
    EXPECT_FALSE(paramTableExists()); // dropped after the count
}

// With no stored parameter left, the table still gets its NAPI row, so there is one row, two
// directory entries and one block.
TEST_F(QdxStoreSize, SetOfOnlyVirtualParametersCountsTheNapiTable)
{
    StoreSet set;
    set.derived(100004, 1);
    set.derived(100005, 2);
    ASSERT_TRUE(qdx->createTempParamTable(QByteArray("\x01\x00", 2), set.parameters()));
    const KivoQDX::Rows rows = paramRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(QStringLiteral("id")).toInt(), int(napiRowId));

    const QJsonObject size = qdx->storeSize(QByteArray("\x01\x00", 2), set.parameters());
    EXPECT_EQ(size.value(QStringLiteral("centralDirectoryCount")).toInt(), 2); // version and the NAPI table
    EXPECT_EQ(size.value(QStringLiteral("storeBlockCount")).toInt(), 1);
}

// The count fails only after the table was filled, so the table has to be dropped on this path
// too. The good run at the end gives four entries: version, NAPI table, one ID object and one
// value object.
TEST_F(QdxStoreSize, FailedCountStillDropsTheTableAndGivesAnEmptyObject)
{
    StoreSet set;
    set.scalar(10, 1, 1.0);
    // A vector that announces two pairs and holds one: the aggregate refuses it.
    const QByteArray malformed("\x01\x01\x02\x10\x03", 5);
    EXPECT_TRUE(qdx->storeSize(malformed, set.parameters()).isEmpty());
    EXPECT_FALSE(paramTableExists());
    // The reader is fine afterwards.
    EXPECT_EQ(qdx->storeSize(napiTable({napi(1, 3)}), set.parameters())
                  .value(QStringLiteral("centralDirectoryCount"))
                  .toInt(),
              4);
}

TEST_F(QdxStoreSize, ClosedReaderGivesAnEmptyObject)
{
    // A reader of its own, because closing the shared one would break the other tests.
    KivoQDX closed(KivoTest::sampleQdxPath());
    ASSERT_TRUE(closed.close());
    StoreSet set;
    set.scalar(10, 1, 1.0);
    EXPECT_FALSE(closed.createTempParamTable(QByteArray(), set.parameters()));
    EXPECT_FALSE(closed.insertBlobsIntoParamTable(0x01800001, QByteArray("x")));
    EXPECT_TRUE(closed.storeSize(QByteArray(), set.parameters()).isEmpty());
}

// Both threads share the reader's one TEMP table: each computation holds it
// until its own count is done.
TEST_F(QdxStoreSize, ConcurrentComputationsDoNotMixTheirTables)
{
    // The two sets must differ in size, otherwise a thread that counted the other one's rows would
    // go unnoticed.
    StoreSet small;
    small.scalar(10, 1, 1.0);
    StoreSet large;
    for (uint8_t prefix = 1; prefix <= 8; ++prefix)
        large.scalar(10, prefix, 1.0);
    large.blob(0x800002, 1, QByteArray(300, 'x'));
    const QByteArray table = napiTable({napi(1, 3)});
    // The expected results are computed before any thread runs. An empty object would mean a
    // failed count, hence the check that follows.
    const QJsonObject smallSize = qdx->storeSize(table, small.parameters());
    const QJsonObject largeSize = qdx->storeSize(table, large.parameters());
    ASSERT_FALSE(smallSize.isEmpty());
    ASSERT_NE(smallSize, largeSize);

    std::atomic<int> wrong{0};
    // Adds 1 for each result that differs. The counter is atomic because both threads add to it.
    const auto run = [&](const StoreSet& set, const QJsonObject& expected) {
        for (int i = 0; i < 40; ++i)
            wrong += qdx->storeSize(table, set.parameters()) != expected;
    };
    // std::thread copies its arguments unless they are wrapped in std::cref. The sets and results
    // stay alive until both joins are done.
    std::thread first(run, std::cref(small), std::cref(smallSize));
    std::thread second(run, std::cref(large), std::cref(largeSize));
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
}

#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/Statistic.h"
#include "tests/common/system/SystemTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <numeric>

#include <algorithm>

using Kivo::Statistic;

namespace {

// Definitions as the metadata rows give them (id, data type, units, group, scale).
Kivo::StatisticDefinitions definitions()
{
    QList<QVariantHash> rows;
    const auto row = [&rows](uint id, const char* type, const char* units, const char* group, double scale) {
        rows.append({{"id", id}, {"dataType", type}, {"name", QStringLiteral("Stat %1").arg(id)}, {"units", units},
                     {"grouping", group}, {"scale", scale}, {"sortOrder", 1}, {"description", "About it"},
                     {"hidden", id == 7}});
    };
    row(1, " Integer ", "", "Usage", 1.0);
    row(2, "Q15.16", "", "Usage", 1.0);
    row(3, "Q15.16", "V", "Battery", 2.0);
    row(4, "Integer", "s", "Usage", 1.0);
    row(5, "Integer", "s", "Usage", 2.0);
    row(6, "Dealer Data Timestamp", "", "Dealer", 1.0);
    row(7, "uint32", "km", "Usage", 0.5);
    row(8, "Dealer Data Timestamp", "", "Dealer", 2.0);
    return loadStatisticDefinitions(rows);
}

std::shared_ptr<Statistic> statistic(uint32_t id, uint32_t raw)
{
    static const Kivo::StatisticDefinitions list = definitions();
    return std::make_shared<Statistic>(id, raw, list);
}

QString localShort(const QDateTime& utc)
{
    return QLocale().toString(utc.toLocalTime(), QLocale::ShortFormat);
}

} // namespace

TEST(Statistic, KindsComeFromTheTrimmedDataType)
{
    struct Case { const char* type; int kind; };
    for (const Case c : {Case{" Integer ", 1}, Case{"Q15.16", 0}, Case{"Dealer Data Timestamp", 2}, Case{"uint32", 1},
                         Case{"", 1}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Statistic::kindOf(QString::fromLatin1(c.type)), c.kind);
    }
    EXPECT_EQ(statistic(1, 0)->kind(), 1);
}

TEST(Statistic, ValuesAreScaledOnceIn64BitArithmetic)
{
    const KivoTest::PlaceholderTranslator translator;
    const QLocale locale;
    struct Case { uint32_t id; uint32_t raw; QString text; };
    const Case cases[] = {
        {2, 98304, locale.toString(1.5, 'f', 2)},                    // Q15.16, no units
        {3, 98304, locale.toString(3.0, 'f', 2) + " V"},             // scaled, with units
        {1, 0xFFFFFFFFu, locale.toString(qlonglong(4294967295LL))}, // no overflow at 2^31 and above
        {7, 5, locale.toString(qlonglong(2)) + " km"},               // 2.5 truncated
        {4, 90061, "1 day(s) 01:01:01"},
        {5, 45031, "1 day(s) 01:01:02"},                             // 90062 s: the scale once, not twice
        {99, 5, "--"},                                               // no definition
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id " << c.id << " raw " << c.raw);
        EXPECT_EQ(statistic(c.id, c.raw)->value(), c.text);
    }
    EXPECT_EQ(statistic(1, 0xFFFFFFFFu)->numericValue(), 4294967295.0);
    EXPECT_EQ(statistic(3, 98304)->numericValue(), 1.5); // unscaled
    EXPECT_EQ(statistic(6, 0x80000005u)->numericValue(), 0.0);
}

TEST(Statistic, DealerDataTimestamps)
{
    const KivoTest::PlaceholderTranslator translator;
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(kPackedTimestampEpochMs, Qt::UTC);
    EXPECT_EQ(statistic(6, 0)->value(), QStringLiteral("No charge"));
    EXPECT_EQ(statistic(6, 0x80000000u)->value(), localShort(epoch));
    EXPECT_EQ(statistic(6, 5)->value(), QStringLiteral("--"));
    EXPECT_EQ(statistic(6, 0xFFFFFFFFu)->value(), localShort(epoch.addSecs(0x7FFFFFFF)));
    EXPECT_EQ(statistic(8, 0x80000000u + 1800)->value(), localShort(epoch.addSecs(3600)));
}

TEST(Statistic, AnUnknownIdIsEmptyButKeepsItsId)
{
    const auto unknown = statistic(99, 7);
    EXPECT_TRUE(unknown->isEmpty());
    EXPECT_EQ(unknown->id(), 99u);
    EXPECT_EQ(unknown->definition().id, 0u);
    EXPECT_TRUE(unknown->name().isEmpty());
    EXPECT_EQ(unknown->value(), QStringLiteral("--"));
    // Ids compare as 16-bit numbers.
    EXPECT_FALSE(statistic(0x10001, 7)->isEmpty());
    const auto hidden = statistic(7, 1);
    EXPECT_TRUE(hidden->property("isHidden").toBool());
    EXPECT_EQ(hidden->property("group").toString(), QStringLiteral("Usage"));
    EXPECT_EQ(hidden->property("message").toString(), QStringLiteral("About it"));
}

TEST(Statistic, IdsByGroupInDefinitionOrder)
{
    const Kivo::StatisticDefinitions list = definitions();
    EXPECT_EQ(Statistic::allStatisticIds(list), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Statistic::statisticIdsInGroup(QStringLiteral("Dealer"), list), (std::vector<uint16_t>{6, 8}));
    EXPECT_TRUE(Statistic::statisticIdsInGroup(QStringLiteral("dealer"), list).empty());
}

TEST(Statistic, TheProcessReadsTheDefinitionsOfItsMetadataDatabase)
{
    ASSERT_TRUE(KivoTest::sampleQdx().isOpen());
    std::vector<uint16_t> ids = Statistic::allStatisticIds();
    std::sort(ids.begin(), ids.end());
    // 1..33, then the home page's counters.
    std::vector<uint16_t> expected(33);
    std::iota(expected.begin(), expected.end(), uint16_t(1));
    expected.insert(expected.end(), {34, 36, 39, 54});
    EXPECT_EQ(ids, expected);
    const Statistic hours(1, 1234); // "uint32", "h", scale 0.1
    EXPECT_FALSE(hours.isEmpty());
    EXPECT_EQ(hours.value(), QLocale().toString(qlonglong(123)) + QStringLiteral(" h"));
}

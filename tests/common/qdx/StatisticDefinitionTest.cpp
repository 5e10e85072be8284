/*
 * Reads the statistics table of a metadata database under a chosen language and checks the
 * definitions built from it: their order, their fields and how NULL columns read. The tests on
 * order and fields go through read(), which queries the rows with KivoQDX and hands them to
 * loadStatisticDefinitions(). Their expected ids, texts and counts come from the shared sample
 * database, so a change to its statistics has to be matched here.
 */
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/StatisticDefinition.h"
#include "tests/support/SampleQdx.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<uint32_t> ids(const Kivo::StatisticDefinitions& definitions)
{
    std::vector<uint32_t> result;
    for (const Kivo::StatisticDefinition& d : definitions)
        result.push_back(d.id);
    return result;
}

// The default locale is process-wide, so it is switched just for the query and is back at US
// English before the rows become definitions. German names still reach the caller, because the
// rows already carry the texts in the language of the query.
Kivo::StatisticDefinitions read(KivoQDX& qdx, QLocale locale)
{
    QLocale::setDefault(locale);
    KivoQDX::Rows rows;
    EXPECT_TRUE(qdx.queryStatistics(rows));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return loadStatisticDefinitions(rows);
}

// The five statistics of the usage and dealer-data groups, in the order read
// (the sample's service counters 6..33 are left out).
Kivo::StatisticDefinitions usageAndDealerData(Kivo::StatisticDefinitions definitions)
{
    // remove_if keeps the order of the elements that stay, so the filtered list still shows the
    // order in which the rows were read.
    definitions.erase(std::remove_if(definitions.begin(), definitions.end(),
                                     [](const Kivo::StatisticDefinition& d) { return d.id > 5; }),
                      definitions.end());
    return definitions;
}

} // namespace

TEST(StatisticDefinitions, GroupsFollowTheTranslatedGroupNames)
{
    KivoQDX qdx(KivoTest::sampleQdxPath());
    // English: "Dealer data" (3, 4) before "Usage" (1, 2, 5), each group by sort order.
    const Kivo::StatisticDefinitions english
        = usageAndDealerData(read(qdx, QLocale(QLocale::English, QLocale::UnitedKingdom)));
    EXPECT_EQ(ids(english), (std::vector<uint32_t>{4, 3, 1, 2, 5}));
    // German: "Betrieb" before "Haendlerdaten".
    const Kivo::StatisticDefinitions german = usageAndDealerData(read(qdx, QLocale(QLocale::German, QLocale::Germany)));
    // Just the two groups change places; inside each group the sort order holds, so 4 still comes
    // before 3.
    EXPECT_EQ(ids(german), (std::vector<uint32_t>{1, 2, 5, 4, 3}));
    EXPECT_EQ(german.front().name, QStringLiteral("Fahrzeit"));
    EXPECT_EQ(german.front().grouping, QStringLiteral("Betrieb"));
}

TEST(StatisticDefinitions, RowsBecomeDefinitionsWithNullsAsZero)
{
    KivoQDX qdx(KivoTest::sampleQdxPath());
    const Kivo::StatisticDefinitions all = read(qdx, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(all.size(), 37u); // 1..33, and the home page's 34, 36, 39 and 54
    const Kivo::StatisticDefinitions definitions = usageAndDealerData(all);
    ASSERT_EQ(definitions.size(), 5u);
    // The positions follow the English order 4, 3, 1, 2, 5: index 0 is id 4, index 2 is id 1 and
    // index 4 is id 5.
    const Kivo::StatisticDefinition& stamp = definitions[0];
    EXPECT_EQ(stamp.id, 4u);
    EXPECT_EQ(stamp.dataType, QStringLiteral("timestamp"));
    EXPECT_EQ(stamp.name, QStringLiteral("Dealer data time stamp"));
    EXPECT_EQ(stamp.grouping, QStringLiteral("Dealer data"));
    EXPECT_EQ(stamp.scale, 1.0);
    EXPECT_EQ(stamp.sortOrder, 1);
    EXPECT_TRUE(stamp.hidden);
    const Kivo::StatisticDefinition& cycles = definitions[4];
    EXPECT_EQ(cycles.id, 5u);
    EXPECT_FALSE(cycles.hidden); // NULL
    EXPECT_EQ(cycles.scale, 0.0); // NULL
    EXPECT_TRUE(cycles.description.isEmpty());
    EXPECT_TRUE(cycles.units.isEmpty());
    EXPECT_EQ(definitions[2].units, QStringLiteral("h"));
    EXPECT_EQ(definitions[2].scale, 0.1);
}

TEST(StatisticDefinitions, EmptyTableGivesAnEmptyListAndSuccess)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("qdx.db"));
    ASSERT_TRUE(KivoTest::writeDatabase(path, KivoTest::qdxSchemaSql()));
    KivoQDX qdx(path);
    ASSERT_TRUE(qdx.isOpen());
    KivoQDX::Rows rows;
    EXPECT_TRUE(qdx.queryStatistics(rows));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(loadStatisticDefinitions(rows).empty());
}

TEST(StatisticDefinitions, UnopenedDatabaseGivesAnEmptyList)
{
    KivoQDX qdx(QStringLiteral("/nonexistent/qdx.db"));
    KivoQDX::Rows rows;
    // The result is not asserted; what counts here is that rows stays empty.
    qdx.queryStatistics(rows);
    EXPECT_TRUE(rows.isEmpty());
}

TEST(StatisticDefinitions, ProcessWideReadUsesTheSample)
{
    KivoTest::sampleQdx();
    EXPECT_EQ(statisticDefinitionCache().size(), 37u);
}

#include "KivoCommon/FuzzyTimestamp.h"

#include <gtest/gtest.h>

// No translator is installed in the tests, so each text is its id.
namespace {

QDateTime local(const char* text)
{
    QDateTime dateTime = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    EXPECT_TRUE(dateTime.isValid()) << text;
    EXPECT_EQ(dateTime.timeSpec(), Qt::LocalTime) << text;
    return dateTime;
}

struct Case
{
    const char* dateTime;
    const char* group;
};

void expectGroups(const char* now, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dateTime) + " against " + now);
        EXPECT_EQ(fuzzyTimestampText(local(c.dateTime), local(now)),
                  QStringLiteral("KivoCommon.timestamp.fuzzy.") + QLatin1String(c.group));
    }
}

} // namespace

TEST(FuzzyTimestamp, GroupsInPrecedenceOnASaturday)
{
    // 2025-06-21 is a Saturday in ISO week 25 (Mon 16 to Sun 22 June).
    expectGroups("2025-06-21T12:00:00", {
        {"2025-06-21T12:00:01", "future"},
        {"2025-06-22T08:00:00", "future"},
        {"2025-06-21T12:00:00", "today"},
        {"2025-06-21T00:00:00", "today"},
        {"2025-06-20T23:59:59", "yesterday"},
        {"2025-06-20T00:00:00", "yesterday"},
        {"2025-06-19T12:00:00", "2_days_ago"},
        {"2025-06-18T23:59:59", "this_week"},
        {"2025-06-16T00:00:00", "this_week"},
        {"2025-06-15T23:59:59", "last_week"},
        {"2025-06-09T00:00:00", "last_week"},
        {"2025-06-08T23:59:59", "this_month"},
        {"2025-06-01T00:00:00", "this_month"},
        {"2025-05-31T23:59:59", "last_month"},
        {"2025-05-01T00:00:00", "last_month"},
        {"2025-04-30T12:00:00", "this_year"},
        {"2025-01-01T00:00:00", "this_year"},
        {"2024-12-31T23:59:59", "older"},
        {"2019-06-21T12:00:00", "older"},
    });
}

TEST(FuzzyTimestamp, RecentDaysWinOverTheWeek)
{
    // Monday 2025-06-16: yesterday and the day before lie in last week.
    expectGroups("2025-06-16T09:00:00", {
        {"2025-06-15T12:00:00", "yesterday"},
        {"2025-06-14T12:00:00", "2_days_ago"},
        {"2025-06-13T12:00:00", "last_week"},
        {"2025-06-08T12:00:00", "this_month"},
    });
}

TEST(FuzzyTimestamp, WeeksFollowIsoWeekYearsAcrossNewYear)
{
    // Thursday 2025-01-02 is in ISO week 1 of 2025, which began on Monday 2024-12-30.
    expectGroups("2025-01-02T12:00:00", {
        {"2024-12-30T12:00:00", "this_week"},
        {"2024-12-29T12:00:00", "last_week"},
        {"2024-12-23T00:00:00", "last_week"},
        {"2024-12-22T12:00:00", "last_month"},
        {"2024-12-01T00:00:00", "last_month"},
        {"2024-11-30T23:59:59", "older"},
        {"2024-01-02T12:00:00", "older"}, // same week number a year earlier
    });
}

TEST(FuzzyTimestamp, LastWeekWinsOverLastMonth)
{
    // Tuesday 2025-07-01, ISO week 27 (from Monday 30 June).
    expectGroups("2025-07-01T12:00:00", {
        {"2025-06-30T12:00:00", "yesterday"},
        {"2025-06-28T12:00:00", "last_week"},
        {"2025-06-23T12:00:00", "last_week"},
        {"2025-06-22T12:00:00", "last_month"},
        {"2025-05-31T12:00:00", "this_year"},
    });
}

TEST(FuzzyTimestamp, InvalidDateTimesAreOlder)
{
    const QDateTime now = local("2025-06-21T12:00:00");
    EXPECT_EQ(fuzzyTimestampText(QDateTime(), now), QStringLiteral("KivoCommon.timestamp.fuzzy.older"));
    EXPECT_EQ(fuzzyTimestampText(now, QDateTime()), QStringLiteral("KivoCommon.timestamp.fuzzy.older"));
}

TEST(FuzzyTimestamp, ComparesInLocalTimeWhateverTheSpecGiven)
{
    const QDateTime now = local("2025-06-21T12:00:00");
    EXPECT_EQ(fuzzyTimestampText(local("2025-06-20T12:00:00").toUTC(), now.toUTC()),
              QStringLiteral("KivoCommon.timestamp.fuzzy.yesterday"));
}

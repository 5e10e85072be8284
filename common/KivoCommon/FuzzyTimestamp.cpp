#include "KivoCommon/FuzzyTimestamp.h"

namespace {

struct IsoWeek
{
    int year = 0;
    int week = 0;
    bool operator==(const IsoWeek& other) const { return year == other.year && week == other.week; }
};

IsoWeek isoWeek(const QDate& date)
{
    IsoWeek result;
    result.week = date.weekNumber(&result.year);
    return result;
}

bool sameMonth(const QDate& a, const QDate& b)
{
    return a.year() == b.year() && a.month() == b.month();
}

const char* fuzzyId(const QDateTime& dateTime, const QDateTime& now)
{
    if (!dateTime.isValid() || !now.isValid())
        return QT_TRID_NOOP("KivoCommon.timestamp.fuzzy.older");
    if (dateTime > now)
        return QT_TRID_NOOP("KivoCommon.timestamp.fuzzy.future");

    const QDate date = dateTime.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (date == today)
        return QT_TRID_NOOP("KivoCommon.timestamp.fuzzy.today");
    if (date == today.addDays(-1))
        return QT_TRID_NOOP("KivoCommon.timestamp.fuzzy.yesterday");
    if (date == today.addDays(-2))
        return QT_TRID_NOOP("KivoCommon.timestamp.fuzzy.2_days_ago");
    if (isoWeek(date) == isoWeek(today))
        return QT_TRID_NOOP("KivoCommon.timestamp.fuzzy.this_week");
    if (isoWeek(date) == isoWeek(today.addDays(-7)))
        return QT_TRID_NOOP("KivoCommon.timestamp.fuzzy.last_week");
    if (sameMonth(date, today))
        return QT_TRID_NOOP("KivoCommon.timestamp.fuzzy.this_month");
    if (sameMonth(date, today.addMonths(-1)))
        return QT_TRID_NOOP("KivoCommon.timestamp.fuzzy.last_month");
    if (date.year() == today.year())
        return QT_TRID_NOOP("KivoCommon.timestamp.fuzzy.this_year");
    return QT_TRID_NOOP("KivoCommon.timestamp.fuzzy.older");
}

} // namespace

QString fuzzyTimestampText(const QDateTime& dateTime, const QDateTime& now)
{
    return qtTrId(fuzzyId(dateTime, now));
}

#pragma once

#include <QDateTime>
#include <QString>

// The relative-date group of a time stamp ("today", "last week", ...) as the
// translation of its text id "KivoCommon.timestamp.fuzzy.<group>".
//
// Groups are decided on local calendar dates, first match wins:
//   future       dateTime is later than now
//   today        same date
//   yesterday    one day before
//   2_days_ago   two days before
//   this_week    same ISO week (of the same week-year)
//   last_week    the ISO week before
//   this_month   same month of the same year
//   last_month   the month before
//   this_year    same year
//   older        anything else, and an invalid dateTime or now
// Reentrant; the translation is whatever translator the application installed.
QString fuzzyTimestampText(const QDateTime& dateTime, const QDateTime& now);

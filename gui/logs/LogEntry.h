#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One entry of the application log as the log window shows it: the five
// fields of a line "dd/MM/yy hh:mm:ss.zzz [L:category] [location] message"
// (location only when its field holds "@"), with the lines that follow it
// without a date of their own joined on.
//
// Value type, reentrant.
struct LogEntry
{
    QString date;
    QString time;
    QString category; // the level letter, ":" and the category
    QString location;
    QString message;

    // Fields are split at single blanks; missing fields stay empty. The
    // third field loses its brackets; a fourth field without "@" makes the
    // location "---" and starts the message.
    static LogEntry parse(const QString& text);
    // Whether a line begins with a date "dd/MM/yy ".
    static bool startsEntry(const QString& line);
    // The file's lines as entries: each line is trimmed and a line without
    // a date is appended, with no separator, to the entry before it (the
    // first line starts an entry either way).
    static std::vector<LogEntry> fromLines(const QStringList& lines);

    bool isError() const { return category.startsWith(QLatin1Char('E')); }
    // "date time category location message"
    QString line() const;
    QString dateTime() const;
};

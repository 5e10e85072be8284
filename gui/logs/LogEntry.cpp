/*
 * Turns raw log lines into entries and back into text. For a whole file, fromLines first joins the
 * undated lines to the dated one before them and then passes each joined text to parse; a single
 * live line can go to parse directly.
 */
#include "gui/logs/LogEntry.h"

#include <QVector>

namespace {

// The location field of a line that names none.
const QString NoLocation = QStringLiteral("---");

} // namespace

LogEntry LogEntry::parse(const QString& text)
{
    const QVector<QStringRef> fields = text.splitRef(QLatin1Char(' '));
    LogEntry entry;
    // An index past the last field reads as an empty string, so short or empty lines need no
    // checks below.
    auto field = [&fields](int i) { return i < fields.size() ? fields.at(i).toString() : QString(); };
    entry.date = field(0);
    entry.time = field(1);
    const QString level = field(2);
    // The brackets are cut by position: "[D:log.main]" becomes "D:log.main".
    entry.category = level.size() >= 2 ? level.mid(1, level.size() - 2) : QString();
    // The rest is taken from the text itself, so its own blanks stay as they were.
    auto restFrom = [&](int i) {
        return i < fields.size() ? text.mid(fields.at(i).position()) : QString();
    };
    if (field(3).contains(QLatin1Char('@'))) {
        entry.location = field(3);
        entry.message = restFrom(4);
    } else {
        entry.location = NoLocation;
        entry.message = restFrom(3);
    }
    return entry;
}

bool LogEntry::startsEntry(const QString& line)
{
    // The size test comes first because at(8) needs at least nine characters.
    return line.size() > 8 && line.at(2) == QLatin1Char('/') && line.at(5) == QLatin1Char('/')
        && line.at(8) == QLatin1Char(' ');
}

std::vector<LogEntry> LogEntry::fromLines(const QStringList& lines)
{
    std::vector<LogEntry> entries;
    entries.reserve(std::size_t(lines.size()));
    QString current;
    for (int i = 0; i < lines.size(); ++i) {
        current += lines.at(i).trimmed();
        // Looks one line ahead: dated, undated, dated gives two entries. The end test comes first
        // so that at(i + 1) stays in range.
        if (i + 1 == lines.size() || startsEntry(lines.at(i + 1))) {
            entries.push_back(parse(current));
            current.clear();
        }
    }
    return entries;
}

QString LogEntry::line() const
{
    return QStringLiteral("%1 %2 %3 %4 %5").arg(date, time, category, location, message);
}

QString LogEntry::dateTime() const
{
    return QStringLiteral("%1 %2").arg(date, time);
}

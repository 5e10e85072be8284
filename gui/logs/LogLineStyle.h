#pragma once

#include <QHash>
#include <QString>

struct LogEntry;

// How the log window draws a line: the time in grey, then the level and
// category and the message in the category's colour; frames sent to and
// received from the chair in colours of their own. Each text taken from
// the line is escaped, so a line that holds markup shows as its characters.
//
// Value type, reentrant.
class LogLineStyle
{
public:
    // Messages longer than this are cut and get "...".
    static constexpr int MaxShownMessage = 200;
    static constexpr int DarkerFactor = 150;

    LogLineStyle();

    // The colour name ("#rrggbb") of a category; empty for one without a
    // colour (the default text colour).
    QString colourOf(const QString& category) const;
    // The line as styled text (the font tags of Qt's StyledText).
    QString display(const LogEntry& entry) const;

private:
    QHash<QString, QString> m_colours;
};

// Log lines as the log window reads and draws them: the fields of a line,
// continuation lines, and the styled text of each category.
#include "gui/logs/LogEntry.h"
#include "gui/logs/LogLineStyle.h"

#include <QColor>

#include <gtest/gtest.h>

// The texts of a line are split into date, time, category without its brackets, an optional
// location and the message.
TEST(LogEntry, FieldsOfALineWithAndWithoutALocation)
{
    struct Case
    {
        const char* text;
        const char* date;
        const char* time;
        const char* category;
        const char* location;
        const char* message;
    };
    // In the second line the word after the category is no location, so "---" stands in for it and
    // the word stays in the message, double space included. The same "---" appears when the line
    // ends early, so the location is never empty here.
    const Case cases[] = {
        {"27/12/26 10:11:12.345 [D:log.engine] GuiIO::read@120 ENQUEUE_IN_ENGINE macro: m_engine->read(h)",
         "27/12/26", "10:11:12.345", "D:log.engine", "GuiIO::read@120", "ENQUEUE_IN_ENGINE macro: m_engine->read(h)"},
        {"27/12/26 10:11:12.345 [W:log.comms] no reply  after 3 tries", "27/12/26", "10:11:12.345", "W:log.comms", "---",
         "no reply  after 3 tries"},
        // Fewer than four fields leave the rest empty.
        {"27/12/26 10:11:12.345 [I:qml]", "27/12/26", "10:11:12.345", "I:qml", "---", ""},
        {"27/12/26", "27/12/26", "", "", "---", ""},
        {"", "", "", "", "---", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LogEntry entry = LogEntry::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(entry.date, QLatin1String(c.date));
        EXPECT_EQ(entry.time, QLatin1String(c.time));
        EXPECT_EQ(entry.category, QLatin1String(c.category));
        EXPECT_EQ(entry.location, QLatin1String(c.location));
        EXPECT_EQ(entry.message, QLatin1String(c.message));
    }
}

TEST(LogEntry, LinesWithoutADateJoinTheEntryBefore)
{
    // Five lines make three entries. A continuation loses its leading spaces and is joined without
    // a separator: "node" and "    7 did not answer" become "node7 did not answer".
    const std::vector<LogEntry> entries = LogEntry::fromLines({
        "  continued before any date",
        "27/12/26 10:11:12.345 [E:log.engine] read failed: node",
        "    7 did not answer",
        "27/12/26 10:11:13.000 [I:log.main] next",
        "28/12/2",
    });
    // Asserted, because the checks below index into the entries.
    ASSERT_EQ(entries.size(), 3u);
    // A first line without a date starts the first entry anyway.
    EXPECT_EQ(entries[0].date, QStringLiteral("continued"));
    EXPECT_EQ(entries[1].category, QStringLiteral("E:log.engine"));
    EXPECT_EQ(entries[1].location, QStringLiteral("---"));
    EXPECT_EQ(entries[1].message, QStringLiteral("read failed: node7 did not answer"));
    EXPECT_TRUE(entries[1].isError());
    EXPECT_FALSE(entries[2].isError());
    // Too short to begin with a date: a continuation.
    EXPECT_EQ(entries[2].message, QStringLiteral("next28/12/2"));
    // The line is put together again from its fields, so the category has lost its brackets and
    // the "---" of a missing location is written out.
    EXPECT_EQ(entries[1].line(), QStringLiteral("27/12/26 10:11:12.345 E:log.engine --- read failed: node7 did not answer"));
    EXPECT_EQ(entries[1].dateTime(), QStringLiteral("27/12/26 10:11:12.345"));
}

TEST(LogLineStyle, CategoryColoursAreTheBaseColoursDarkened)
{
    const LogLineStyle style;
    const struct
    {
        const char* category;
        const char* base;
    } cases[] = {{"log.engine", "#ff0000"},    {"log.main", "#ffaa00"},        {"log.comms", "#aaff00"},
                 {"log.kivo_common", "#00ff00"}, {"qml", "#00ffaa"},          {"log.bluetooth", "#00aaff"},
                 {"log.transport", "#0000ff"}, {"log.transport.bt", "#aa00ff"}, {"log.packet", "#ff00aa"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        // A factor of 150 divides the brightness by 1.5, so a full channel of 255 becomes 170, or
        // aa in hex.
        EXPECT_EQ(style.colourOf(QLatin1String(c.category)), QColor(c.base).darker(150).name());
    }
    // A literal result, so the check does not rest on QColor::darker() alone.
    EXPECT_EQ(style.colourOf(QStringLiteral("log.engine")), QStringLiteral("#aa0000"));
    EXPECT_EQ(style.colourOf(QStringLiteral("log.wcl")), QString()) << "no colour left for it";
    EXPECT_EQ(style.colourOf(QStringLiteral("log.unknown")), QString());
}

TEST(LogLineStyle, DisplayColoursFramesCutsLongMessagesAndEscapesMarkup)
{
    const LogLineStyle style;
    const QString comms = style.colourOf(QStringLiteral("log.comms"));
    const QString engine = style.colourOf(QStringLiteral("log.engine"));
    // The fields follow the order of LogEntry's members, so a change of that order would mix them
    // up here. The date is passed, but the expected texts show only the time.
    auto shown = [&style](const QString& category, const QString& message, const QString& location = "---") {
        return style.display(LogEntry{"27/12/26", "10:11:12.345", category, location, message});
    };
    struct Case
    {
        QString category;
        QString message;
        QString expected;
    };
    const QString tail = QStringLiteral("</font>");
    // In log.comms the message gets a font tag of its own: one colour for sending, another for
    // received, and the category's colour for the rest. Other categories have a single tag around
    // category and message. Spaces around a message are trimmed, and a category without a colour
    // gets an empty colour attribute.
    const Case cases[] = {
        {"D:log.comms", "sending: [F0|01|02]",
         "<font color='gray'>10:11:12.345</font> <font color='" + comms
             + "'>D:log.comms: <font color='#12B8FF'>sending: [F0|01|02]</font></font>"},
        {"D:log.comms", "received: [F0|03]",
         "<font color='gray'>10:11:12.345</font> <font color='" + comms
             + "'>D:log.comms: <font color='#0000ff'>received: [F0|03]</font></font>"},
        {"W:log.comms", "link lost",
         "<font color='gray'>10:11:12.345</font> <font color='" + comms + "'>W:log.comms: <font color='" + comms
             + "'>link lost</font></font>"},
        {"E:log.engine", "  read failed  ",
         "<font color='gray'>10:11:12.345</font> <font color='" + engine + "'>E:log.engine: read failed</font>"},
        {"I:log.wcl", "stack up", "<font color='gray'>10:11:12.345</font> <font color=''>I:log.wcl: stack up</font>"},
        // A line holding markup shows as its characters.
        {"I:qml", "<b>chair</b> & \"name\"",
         "<font color='gray'>10:11:12.345</font> <font color='" + style.colourOf("qml")
             + "'>I:qml: &lt;b&gt;chair&lt;/b&gt; &amp; &quot;name&quot;</font>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(shown(c.category, c.message), c.expected);
    }
    // An empty message shows the location.
    EXPECT_TRUE(shown("D:log.engine", " ", "GuiIO::read@120").endsWith(": GuiIO::read@120</font>"));

    // Of 250 characters the first 200 stay, which are exactly the a's, and "..." replaces the b's.
    const QString long250 = QString(200, QLatin1Char('a')) + QString(50, QLatin1Char('b'));
    EXPECT_TRUE(shown("I:log.main", long250).endsWith(": " + QString(200, QLatin1Char('a')) + "..." + tail));
    // Cut before escaping, so an entity is never split.
    const QString marked = QString(199, QLatin1Char('a')) + "<<";
    // The message has 201 characters, so the cut leaves 199 a's and one "<", which is then written
    // as "&lt;". Escaping first would put the cut inside that entity.
    EXPECT_TRUE(shown("I:log.main", marked).endsWith(QString(199, QLatin1Char('a')) + "&lt;..." + tail));
}

/*
 * Fills a table of category colours once, on construction, and then draws each entry from it as
 * font-tagged text. The colour is looked up by the category without its level prefix, and comms
 * frames get a second, inner colour.
 */
#include "gui/logs/LogLineStyle.h"

#include "gui/logs/LogEntry.h"

#include <QColor>

LogLineStyle::LogLineStyle()
{
    static const char* const categories[] = {"log.engine",    "log.main",      "log.comms",
                                             "log.kivo_common", "qml",         "log.bluetooth",
                                             "log.transport", "log.transport.bt", "log.packet",
                                             "log.wcl"};
    static const char* const colours[] = {"#ff0000", "#ffaa00", "#aaff00", "#00ff00", "#00ffaa",
                                          "#00aaff", "#0000ff", "#aa00ff", "#ff00aa"};
    constexpr int colourCount = int(sizeof colours / sizeof colours[0]);
    int i = 0;
    // Categories and colours pair up by position, so reordering either list recolours the window.
    // The factor of 150 turns "#ff0000" into "#aa0000"; the tenth category finds no colour left.
    for (const char* category : categories) {
        // The categories past the last colour keep the default text colour.
        const QString colour = i < colourCount ? QColor(colours[i]).darker(DarkerFactor).name() : QString();
        m_colours.insert(QLatin1String(category), colour);
        ++i;
    }
}

QString LogLineStyle::colourOf(const QString& category) const
{
    return m_colours.value(category);
}

QString LogLineStyle::display(const LogEntry& entry) const
{
    // Skips the level letter and the colon: "D:log.main" is looked up as "log.main".
    const QString colour = colourOf(entry.category.mid(2));
    QString text = entry.message.trimmed();
    if (text.isEmpty())
        text = entry.location;
    if (text.size() > MaxShownMessage)
        text = text.left(MaxShownMessage) + QLatin1String("...");
    // Escaped only after the cut, since a cut through escaped text could split an entity such as
    // "&lt;".
    QString shown = text.toHtmlEscaped();
    if (entry.category.endsWith(QLatin1String("log.comms"))) {
        QString frameColour = colour;
        // The prefixes are tested on the unescaped text. Other comms lines keep the category's
        // colour.
        if (text.startsWith(QLatin1String("sending: [F0|")))
            frameColour = QStringLiteral("#12B8FF");
        else if (text.startsWith(QLatin1String("received: [F0|")))
            frameColour = QStringLiteral("#0000ff");
        shown = QStringLiteral("<font color='%1'>%2</font>").arg(frameColour, shown);
    }
    return QStringLiteral("<font color='gray'>%1</font> <font color='%2'>%3: %4</font>")
        .arg(entry.time.toHtmlEscaped(), colour, entry.category.toHtmlEscaped(), shown);
}

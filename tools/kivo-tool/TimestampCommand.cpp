// kivo-tool timestamp: the shared 5-byte packed time stamp (seconds since 2010 in 30 bits, then
// milliseconds).
// What each action does and takes is the group's help text (kHelp below).
#include "ToolCommand.h"

#include "KivoCommon/PackedTimestamp.h"

namespace {

QDateTime parseTime(const QString& text)
{
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        throw ToolUsageError(QStringLiteral("not an ISO-8601 time: %1").arg(text));
    // Changes the zone and keeps the clock reading: "2025-06-15T12:00:00" becomes 12:00 UTC
    // whatever the machine's zone is. Converting to UTC instead would make the result depend on
    // that zone. Times given with Z or an offset are left alone.
    if (dateTime.timeSpec() == Qt::LocalTime)
        dateTime.setTimeSpec(Qt::UTC);
    // Past the stamp's 30 bits of seconds the library would wrap to 2010.
    const qint64 lastMs = kPackedTimestampEpochMs + ((qint64(1) << 30) - 1) * 1000 + 999;
    // The limit is 2^30 - 1 = 1073741823 seconds after the epoch plus 999 ms, so the whole last
    // second is still accepted. There is no lower limit here.
    if (dateTime.toMSecsSinceEpoch() > lastMs)
        throw ToolUsageError(QStringLiteral("a time stamp holds times up to %1: %2")
                                 .arg(QDateTime::fromMSecsSinceEpoch(lastMs, Qt::UTC).toString(Qt::ISODateWithMs), text));
    return dateTime;
}

// Takes the forms ToolArgs::hex takes, so "74:46:0B:C3:15" is fine; the length is checked on the
// bytes, and 8 digits give 4 bytes and are refused.
QByteArray parseStamp(const QString& text)
{
    const QByteArray bytes = ToolArgs::hex(text, "time stamp");
    if (bytes.size() != kPackedTimestampSize)
        throw ToolUsageError(QStringLiteral("a time stamp is 10 hex digits: %1").arg(text));
    return bytes;
}

int run(const QStringList& args, QTextStream& out)
{
    const QString action = ToolArgs::at(args, 0, "action (encode or decode)");
    const bool encode = action == QLatin1String("encode");
    if (!encode && action != QLatin1String("decode"))
        throw ToolUsageError(QStringLiteral("unknown action: %1").arg(action));
    const QStringList values = args.mid(1);
    if (values.isEmpty())
        throw ToolUsageError(encode ? QStringLiteral("missing time") : QStringLiteral("missing time stamp"));

    // Every value is checked before anything is printed.
    QStringList results;
    // Collects first and prints later: if the third of three values is bad, the exception leaves
    // before the first two reach stdout.
    for (const QString& value : values) {
        if (encode) {
            // For the time in the usage text the seconds are 487686896; shifted left by 10 bits,
            // plus 789 ms, they give 74460BC315.
            results << QString::fromLatin1(toPackedTimestamp(parseTime(value)).toHex().toUpper());
        } else {
            QDateTime dateTime = makeUtcDateTime();
            fromPackedTimestamp(dateTime, parseStamp(value));
            results << dateTime.toString(Qt::ISODateWithMs);
        }
    }
    for (const QString& line : results)
        out << line << "\n";
    return 0;
}

const char* const kHelp = R"help(The shared 5-byte packed time stamp (seconds since 2010 in 30 bits, then milliseconds).
  encode <ISO-8601 time>...   10 hex digits per time
  decode <10 hex digits>...   ISO-8601 UTC with milliseconds per stamp
A time without a zone is read as UTC. Instants before 2010 encode as the epoch
(0000000000), as the library does; times after 2044-01-10T13:37:03.999Z are
refused, as the stamp would wrap.
Example:
  kivo-tool timestamp encode 2025-06-15T12:34:56.789Z
)help";

const ToolCommandRegistration registration({
    QStringLiteral("timestamp"),
    QStringLiteral("timestamp encode <ISO-8601 time, e.g. 2025-06-15T12:34:56.789Z>...\n"
                   "timestamp decode <10 hex digits, e.g. 74460BC315>..."),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace

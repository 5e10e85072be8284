/*
 * Checks the tag that kivoTag() builds, what becomes of it on its way through a Qt logging
 * category, and the name behind each category accessor. The message test puts `capture` in as the
 * process-wide Qt message handler; it leaves the category and the finished message in two
 * file-level strings, which the test compares after the former handler is back.
 */
#include "KivoCommon/LogCategories.h"

#include <gtest/gtest.h>

namespace {

QString capturedMessage;
QString capturedCategory;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    capturedCategory = QString::fromLatin1(context.category);
    capturedMessage = message;
}

} // namespace

TEST(LogCategories, TagIsOneTokenOfNameAndLine)
{
    EXPECT_EQ(kivoTag("KivoQDX::sqlQuery", 6269), QStringLiteral("KivoQDX::sqlQuery@6269"));
    EXPECT_EQ(kivoTag("X", 0), QStringLiteral("X@0"));
}

TEST(LogCategories, TaggedMessageKeepsTheLocationAsOneField)
{
    // The log window reads the location from the first blank-separated field
    // of the message; the tag must neither be quoted nor split.
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    // QDebug puts quotes round a QString unless noquote() is set, and adds the blanks between the
    // fields itself. The message reaches the handler when the temporary stream dies at the end of
    // this statement, so the handler can be taken out right after it.
    qCWarning(logKivoCommon()).noquote() << kivoTag("KivoQDX::sqlQuery", 6269) << QStringLiteral("sqlQuery Error:") << 5;
    qInstallMessageHandler(previous);
    EXPECT_EQ(capturedCategory, QStringLiteral("log.kivo_common"));
    EXPECT_EQ(capturedMessage, QStringLiteral("KivoQDX::sqlQuery@6269 sqlQuery Error: 5"));
    EXPECT_EQ(capturedMessage.section(QLatin1Char(' '), 0, 0), QStringLiteral("KivoQDX::sqlQuery@6269"));
}

TEST(LogCategories, AccessorsCarryTheProgramsCategoryNames)
{
    // Log filter rules and the log window select by these names.
    struct Case
    {
        // A reference, because QLoggingCategory cannot be copied.
        const QLoggingCategory& category;
        const char* name;
    };
    const Case cases[] = {
        {logMain(), "log.main"},
        {logEngine(), "log.engine"},
        {logComms(), "log.comms"},
        {logAnalytics(), "log.analytics"},
        {logCore(), "log.core"},
        {logKivoCommon(), "log.kivo_common"},
        {logBluetooth(), "log.bluetooth"},
        {logWcl(), "log.wcl"},
        {logTransport(), "log.transport"},
        {logTransportBt(), "log.transport.bt"},
        {logPacket(), "log.packet"},
        {logWriteParamsGenerator(), "log.write_params_generator"},
        {logUserNav(), "kivo.usernav"},
        {logUserNavNav(), "kivo.usernav.nav"},
        {logControlIoNav(), "kivo.controlio.nav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.category.categoryName(), c.name);
    }
    EXPECT_EQ(&logComms(), &logComms()); // made once
}

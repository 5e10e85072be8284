#include "KivoCommon/LogCategories.h"
#include "KivoCommon/logging/LogMessageHandler.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <gtest/gtest.h>

using Kivo::LogMessageHandler;

namespace {

// Records what the handler hands on; logs from inside to check the guard.
class RecordingSink : public Kivo::LogLineSink
{
public:
    void postLine(const QString& line) override
    {
        posted << line;
        if (logFromInside)
            qCWarning(logKivoCommon()) << "from inside the sink";
    }
    void writeLineNow(const QString& line) override { now << line; }

    QStringList posted;
    QStringList now;
    bool logFromInside = false;
};

class InstalledHandler
{
public:
    explicit InstalledHandler(Kivo::LogLineSink* sink)
        : m_previous(LogMessageHandler::install(sink))
    {
    }
    ~InstalledHandler() { LogMessageHandler::uninstall(m_previous); }

private:
    QtMessageHandler m_previous;
};

} // namespace

TEST(LogMessageHandler, LineIsLocalTimeLevelCategoryAndMessage)
{
    const qint64 time = QDateTime(QDate(2025, 2, 1), QTime(10, 11, 12, 13), Qt::LocalTime).toMSecsSinceEpoch();
    EXPECT_EQ(LogMessageHandler::formatLine(QtWarningMsg, "log.kivo_common", QStringLiteral("X@1 text %1"), time),
              QStringLiteral("01/02/25 10:11:12.013 [W:log.kivo_common] X@1 text %1"));
    EXPECT_EQ(LogMessageHandler::formatLine(QtDebugMsg, nullptr, QString(), time),
              QStringLiteral("01/02/25 10:11:12.013 [D:default] "));
}

TEST(LogMessageHandler, LevelLetters)
{
    const std::pair<QtMsgType, char> cases[] = {
        {QtDebugMsg, 'D'}, {QtInfoMsg, 'I'}, {QtWarningMsg, 'W'}, {QtCriticalMsg, 'E'}, {QtFatalMsg, 'F'},
    };
    for (const auto& [type, letter] : cases)
        EXPECT_EQ(LogMessageHandler::levelLetter(type), QLatin1Char(letter));
}

TEST(LogMessageHandler, PostsFormattedLinesAndWritesFatalOnesAtOnce)
{
    RecordingSink sink;
    {
        InstalledHandler installed(&sink);
        qCCritical(logEngine()).noquote() << "KivoEngine::x@12" << "broke";
        // Fatal cannot be raised here without aborting; the handler is called as Qt would.
        LogMessageHandler::handle(QtFatalMsg, QMessageLogContext(nullptr, 0, nullptr, "log.main"),
                                  QStringLiteral("last words"));
    }
    ASSERT_EQ(sink.posted.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d\d/\d\d/\d\d \d\d:\d\d:\d\d\.\d\d\d \[E:log\.engine\] )"
                                                  R"(KivoEngine::x@12 broke$)"))
                    .match(sink.posted.first())
                    .hasMatch())
        << qPrintable(sink.posted.first());
    ASSERT_EQ(sink.now.size(), 1);
    EXPECT_TRUE(sink.now.first().endsWith(QStringLiteral("[F:log.main] last words")));
}

TEST(LogMessageHandler, MessageFromInsideTheLoggerGoesToStderrNotBack)
{
    RecordingSink sink;
    sink.logFromInside = true;
    testing::internal::CaptureStderr();
    {
        InstalledHandler installed(&sink);
        qCWarning(logKivoCommon()) << "outer";
    }
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(sink.posted.size(), 1);
    EXPECT_TRUE(sink.posted.first().endsWith(QStringLiteral("outer")));
    EXPECT_NE(err.find("from inside the sink"), std::string::npos) << err;
}

TEST(LogMessageHandler, GuardCoversOnlyItsOwnThread)
{
    RecordingSink sink;
    InstalledHandler installed(&sink);
    {
        LogMessageHandler::ReentryGuard guard;
        testing::internal::CaptureStderr();
        qCWarning(logKivoCommon()) << "inside";
        EXPECT_NE(testing::internal::GetCapturedStderr().find("inside"), std::string::npos);
        {
            LogMessageHandler::ReentryGuard nested;
        }
        // Leaving a nested guard keeps the outer one.
        testing::internal::CaptureStderr();
        qCWarning(logKivoCommon()) << "still inside";
        EXPECT_NE(testing::internal::GetCapturedStderr().find("still inside"), std::string::npos);
    }
    qCWarning(logKivoCommon()) << "outside";
    EXPECT_EQ(sink.posted.size(), 1);
}

TEST(LogMessageHandler, FilterRulesPutTheSettingLastAndAcceptSemicolons)
{
    EXPECT_EQ(LogMessageHandler::filterRules(QString()),
              QStringLiteral("qt.qpa.gl*=true\nlog.write_params_generator.debug=false\n"));
    EXPECT_EQ(LogMessageHandler::filterRules(QStringLiteral("log.comms.debug=false;log.packet.debug=true")),
              QStringLiteral("qt.qpa.gl*=true\nlog.write_params_generator.debug=false\n"
                             "log.comms.debug=false\nlog.packet.debug=true"));

    // Applied: the setting can switch the generator's debug back on.
    QLoggingCategory::setFilterRules(LogMessageHandler::filterRules(QString()));
    EXPECT_FALSE(logWriteParamsGenerator().isDebugEnabled());
    QLoggingCategory::setFilterRules(
        LogMessageHandler::filterRules(QStringLiteral("log.write_params_generator.debug=true")));
    EXPECT_TRUE(logWriteParamsGenerator().isDebugEnabled());
    QLoggingCategory::setFilterRules(QString());
}

#include "KivoCommon/logging/Logging.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/logging/LogDecryption.h"
#include "KivoCommon/logging/LogExport.h"
#include "KivoCommon/logging/LogFileSet.h"
#include "KivoCommon/logging/LogFileWriter.h"
#include "KivoCommon/logging/LogKeySetting.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QSettings>
#include <QThread>

#include <cstdio>
#include <optional>

namespace Kivo {

namespace {

const char kFilterSetting[] = "logging";
// Live lines are for engineering users only (highest level above OEM).
constexpr int kHighestLevelWithoutLiveLines = 63;
// Gathered lines are written at the latest once this many bytes wait.
constexpr int kMaxGatheredBytes = 64 * 1024;
// Once the log stops, Qt's own handler takes the lines again: the debug and
// info lines start() enabled would all reach stderr.
const char kQuietFilterRules[] = "*.debug=false\n*.info=false";

// Tells the log's thread that posted lines wait.
class LinesPostedEvent : public QEvent
{
public:
    LinesPostedEvent()
        : QEvent(type())
    {
    }

    static QEvent::Type type()
    {
        static const QEvent::Type registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
};

QString filterSettingText()
{
    const QVariant value = QSettings().value(QLatin1String(kFilterSetting));
    // An INI file hands back a value with bare commas as a list: one rule a part.
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char('\n'));
    return value.toString();
}

} // namespace

Logging* Logging::instance(const QString& name)
{
    static Logging log(name);
    return &log;
}

Logging::Logging(const QString& baseName)
    : m_baseName(baseName)
{
}

Logging::~Logging()
{
    // A message during process exit must not reach a destroyed sink.
    if (m_running)
        LogMessageHandler::uninstall(m_previousHandler);
}

QString Logging::currentFilePath() const
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    return m_writer && m_writer->isOpen() ? m_writer->currentPath() : QString();
}

int Logging::decryptLog(const QString& path)
{
    QString error;
    const int result = LogDecryption::decryptFile(path, LogKeySetting::key(), &error);
    if (result < 0)
        qCWarning(logKivoCommon()).noquote() << "Kivo::Logging::decryptLog" << error;
    return result;
}

int Logging::decryptLogs(const QString& path, bool combine)
{
    QString error;
    const int result = LogDecryption::decryptBundle(path, combine, LogKeySetting::key(), &error);
    if (result < 0)
        qCWarning(logKivoCommon()).noquote() << "Kivo::Logging::decryptLogs" << error;
    return result;
}

void Logging::start()
{
    LogMessageHandler::ReentryGuard guard;
    if (m_running) {
        m_ready.set();
        return;
    }
    QLoggingCategory::setFilterRules(LogMessageHandler::filterRules(filterSettingText()));
    const LogFileSet files = LogFileSet::fromSettings(m_baseName);
    {
        // Stragglers of an earlier run came after its stop.
        std::lock_guard<std::mutex> lock(m_postedMutex);
        m_posted.clear();
    }
    {
        std::lock_guard<std::mutex> lock(m_writeMutex);
        m_key = LogKeySetting::key();
        m_toStderr = false;
        m_writer = std::make_unique<LogFileWriter>(files, m_key);
        m_writer->setFileStartedHandler(&LogFileSet::setLastLogFile);
        if (!m_writer->start(files.nextIndex(LogFileSet::lastLogFile())))
            switchToStderrLocked(m_writer->errorString());
    }
    m_previousHandler = LogMessageHandler::install(this);
    m_running = true;
    m_ready.set();
}

void Logging::stop()
{
    if (repostToLogThread()) {
        QMetaObject::invokeMethod(this, &Logging::stop, Qt::QueuedConnection);
        return;
    }
    LogMessageHandler::ReentryGuard guard;
    if (m_running) {
        LogMessageHandler::uninstall(m_previousHandler);
        QLoggingCategory::setFilterRules(QLatin1String(kQuietFilterRules));
        // Every line the handler took before it was removed is written.
        writePostedLines();
        m_running = false;
        std::lock_guard<std::mutex> lock(m_writeMutex);
        flushLocked();
        m_writer.reset();
        m_key.clear();
        m_toStderr = false;
    }
    m_ready.set();
}

void Logging::requestLatestLogData()
{
    if (repostToLogThread()) {
        QMetaObject::invokeMethod(this, &Logging::requestLatestLogData, Qt::QueuedConnection);
        return;
    }
    QStringList lines;
    {
        LogMessageHandler::ReentryGuard guard;
        QString path;
        QByteArray key;
        if (m_running) {
            writePostedLines();
            std::lock_guard<std::mutex> lock(m_writeMutex);
            flushLocked();
            path = m_writer ? m_writer->currentPath() : QString();
            key = m_key;
        } else {
            const LogFileSet files = LogFileSet::fromSettings(m_baseName);
            if (const std::optional<int> index = files.indexOf(LogFileSet::lastLogFile())) {
                path = files.filePath(*index);
                key = LogKeySetting::key();
            }
        }
        if (path.isEmpty() || !LogDecryption::readLines(path, key, &lines))
            lines.clear();
    }
    emit latestLogData(lines);
}

void Logging::exportLogs()
{
    if (repostToLogThread()) {
        QMetaObject::invokeMethod(this, &Logging::exportLogs, Qt::QueuedConnection);
        return;
    }
    QString path;
    QString error;
    {
        LogMessageHandler::ReentryGuard guard;
        if (m_running) {
            writePostedLines();
            std::lock_guard<std::mutex> lock(m_writeMutex);
            flushLocked();
            if (m_writer)
                path = LogExport::write(m_writer->files(), m_writer->currentIndex(), &error);
        } else {
            const LogFileSet files = LogFileSet::fromSettings(m_baseName);
            const std::optional<int> index = files.indexOf(LogFileSet::lastLogFile());
            path = LogExport::write(files, index.value_or(files.numFiles() - 1), &error);
        }
    }
    // Outside the guard, so that the reason reaches the log itself.
    if (path.isEmpty())
        qCWarning(logKivoCommon()).noquote() << "Kivo::Logging::exportLogs" << error;
    emit logsExported(path);
}

void Logging::customEvent(QEvent* event)
{
    if (event->type() == LinesPostedEvent::type())
        writePostedLines();
}

void Logging::postLine(const QString& line)
{
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        first = m_posted.empty();
        m_posted.push_back(line);
    }
    // While lines wait, an event is on its way already.
    if (first)
        QCoreApplication::postEvent(this, new LinesPostedEvent);
}

void Logging::writeLineNow(const QString& line)
{
    {
        std::lock_guard<std::mutex> lock(m_writeMutex);
        if (m_running && !m_toStderr) {
            // Lines posted before go first, so the file keeps the order.
            std::vector<QString> posted;
            {
                std::lock_guard<std::mutex> postedLock(m_postedMutex);
                posted.swap(m_posted);
            }
            for (const QString& earlier : posted)
                writeLocked(earlier);
            writeLocked(line);
            flushLocked();
        }
    }
    // The process is about to abort: say why where a console can see it too.
    LogMessageHandler::writeToStderr(line);
}

void Logging::writePostedLines()
{
    std::vector<QString> lines;
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        lines.swap(m_posted);
    }
    // Lines that arrive after stop() are dropped.
    if (lines.empty() || !m_running)
        return;
    LogMessageHandler::ReentryGuard guard;
    {
        std::lock_guard<std::mutex> lock(m_writeMutex);
        for (const QString& line : lines) {
            writeLocked(line);
            if (m_writer && m_writer->pendingBytes() >= kMaxGatheredBytes)
                flushLocked();
        }
        flushLocked();
    }
    // Asked here, on the log's thread, never in the handler: the access
    // levels may log while holding their own lock.
    if (AccessLevels::instance()->highestAccessLevel() > kHighestLevelWithoutLiveLines) {
        for (const QString& line : lines)
            emit newMessage(line);
    }
}

void Logging::writeLocked(const QString& line)
{
    if (!m_toStderr && m_writer) {
        QByteArray bytes = line.toUtf8();
        bytes += '\n';
        if (m_writer->append(bytes))
            return;
        switchToStderrLocked(m_writer->errorString());
        return;
    }
    LogMessageHandler::writeToStderr(line);
}

void Logging::flushLocked()
{
    if (!m_toStderr && m_writer && !m_writer->flush())
        switchToStderrLocked(m_writer->errorString());
}

void Logging::switchToStderrLocked(const QString& reason)
{
    if (m_toStderr)
        return;
    m_toStderr = true;
    LogMessageHandler::writeToStderr(
        QStringLiteral("Kivo::Logging: cannot write the log (%1); log lines go to standard error from now on")
            .arg(reason));
    // Nothing is lost: the lines the file did not take follow.
    if (m_writer) {
        const QByteArray unwritten = m_writer->takeUnwritten();
        std::fwrite(unwritten.constData(), 1, size_t(unwritten.size()), stderr);
        std::fflush(stderr);
    }
}

bool Logging::repostToLogThread() const
{
    // Only a running log has a thread that will take the call; otherwise the
    // caller is answered at once, never left waiting.
    return m_running && QThread::currentThread() != thread() && thread()->isRunning();
}

} // namespace Kivo

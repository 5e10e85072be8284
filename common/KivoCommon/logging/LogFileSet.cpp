#include "KivoCommon/logging/LogFileSet.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace Kivo {

namespace {
const char kNumFilesSetting[] = "loggingNumOfFiles";
const char kMaxBytesSetting[] = "loggingMaxByteCount";
const char kLastFileSetting[] = "lastlogfile";
const char kSuffix[] = ".kvo";
} // namespace

LogFileSet LogFileSet::fromSettings(const QString& baseName)
{
    QSettings settings;
    bool ok = false;
    int numFiles = settings.value(QLatin1String(kNumFilesSetting)).toInt(&ok);
    if (!ok)
        numFiles = kDefaultNumFiles;
    qint64 maxBytes = settings.value(QLatin1String(kMaxBytesSetting)).toLongLong(&ok);
    if (!ok)
        maxBytes = kDefaultMaxBytes;
    return LogFileSet(defaultFolder(), baseName, numFiles, maxBytes);
}

QString LogFileSet::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs");
}

QString LogFileSet::lastLogFile()
{
    return QSettings().value(QLatin1String(kLastFileSetting)).toString();
}

void LogFileSet::setLastLogFile(const QString& fileName)
{
    QSettings settings;
    settings.setValue(QLatin1String(kLastFileSetting), fileName);
}

LogFileSet::LogFileSet(const QString& folder, const QString& baseName, int numFiles, qint64 maxBytes)
    : m_folder(folder)
    , m_baseName(baseName.isEmpty() ? QString::fromLatin1(kDefaultBaseName) : baseName)
    , m_numFiles(std::clamp(numFiles, 1, kMaxNumFiles))
    , m_maxBytes(std::max(maxBytes, kMinMaxBytes))
{
}

QString LogFileSet::fileName(int index) const
{
    return m_baseName + QLatin1String(kSuffix) + QString::number(index);
}

QString LogFileSet::filePath(int index) const
{
    return QDir(m_folder).filePath(fileName(index));
}

std::optional<int> LogFileSet::indexOf(const QString& fileName) const
{
    const QString prefix = m_baseName + QLatin1String(kSuffix);
    if (fileName.size() != prefix.size() + 1 || !fileName.startsWith(prefix))
        return std::nullopt;
    const QChar digit = fileName.back();
    if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
        return std::nullopt;
    return digit.unicode() - '0';
}

int LogFileSet::nextIndex(const QString& lastFileName) const
{
    const std::optional<int> last = indexOf(lastFileName);
    return last ? (*last + 1) % m_numFiles : 0;
}

std::vector<int> LogFileSet::oldestFirst(int currentIndex) const
{
    std::vector<int> order;
    for (int step = 1; step <= m_numFiles; ++step)
        order.push_back((currentIndex % m_numFiles + step) % m_numFiles);
    return order;
}

} // namespace Kivo

#include "KivoCommon/logging/LogExport.h"

#include "KivoCommon/OwnFiles.h"
#include "KivoCommon/logging/LogBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Kivo {

namespace {

QString failed(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return QString();
}

} // namespace

QString LogExport::bundleName(const QDateTime& stamp, int duplicate)
{
    const QString base = QStringLiteral("kspc_logs_") + stamp.toString(QStringLiteral("yyyyMMdd-hhmmss"));
    return duplicate == 0 ? base + QStringLiteral(".kvo") : QStringLiteral("%1 (%2).kvo").arg(base).arg(duplicate);
}

QString LogExport::write(const LogFileSet& files, int currentIndex, QString* error)
{
    std::vector<LogBundleMember> members;
    for (const int index : files.oldestFirst(currentIndex)) {
        QFile file(files.filePath(index));
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly))
            return failed(error, QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        members.push_back({files.fileName(index), file.readAll()});
    }
    if (members.empty())
        return failed(error, QStringLiteral("no log files in %1").arg(files.folder()));

    QByteArray bundle;
    if (!LogBundle::encode(members, &bundle))
        return failed(error, QStringLiteral("the log files are too large for one bundle"));

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return failed(error, QStringLiteral("cannot create the folder %1").arg(folder));
    const QDateTime now = QDateTime::currentDateTime();
    // NewOnly claims a free name atomically, so a bundle never replaces a file.
    QFile out;
    for (int duplicate = 0;; ++duplicate) {
        out.setFileName(QDir(folder).filePath(bundleName(now, duplicate)));
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!out.exists())
            return failed(error, QStringLiteral("cannot create %1: %2").arg(out.fileName(), out.errorString()));
    }
    if (!OwnFiles::makePrivate(out) || out.write(bundle) != bundle.size() || !out.flush()) {
        const QString text = QStringLiteral("cannot write %1: %2").arg(out.fileName(), out.errorString());
        out.close();
        out.remove();
        return failed(error, text);
    }
    out.close();
    return QFileInfo(out.fileName()).absoluteFilePath();
}

} // namespace Kivo

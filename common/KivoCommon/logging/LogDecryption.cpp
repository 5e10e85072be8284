#include "KivoCommon/logging/LogDecryption.h"

#include "KivoCommon/OwnFiles.h"
#include "KivoCommon/files/FileChecks.h"
#include "KivoCommon/files/SaveFile.h"
#include "KivoCommon/logging/LogBundle.h"
#include "KivoCommon/logging/LogFileFormat.h"

#include <QFile>

#include <vector>

namespace Kivo {

namespace {

int failed(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return -1;
}

bool readInput(const QString& path, QByteArray* data, QString* error)
{
    const QString refusal = FileChecks::notReadable(path);
    if (!refusal.isEmpty()) {
        failed(error, refusal);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failed(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    if (file.size() > LogDecryption::kMaxInputBytes) {
        failed(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(LogDecryption::kMaxInputBytes));
        return false;
    }
    *data = file.readAll();
    return true;
}

struct Output
{
    QString path;
    QByteArray text;
};

// Writes every output or none: when one fails, those already written are removed.
bool writeOutputs(const std::vector<Output>& outputs, QString* error)
{
    std::vector<QString> written;
    for (const Output& output : outputs) {
        SaveFile file(output.path);
        // A log in clear text is as private as the log.
        if (!file.open(QIODevice::WriteOnly) || !OwnFiles::makePrivate(file)
            || file.write(output.text) != output.text.size() || !file.commit()) {
            failed(error, QStringLiteral("cannot write %1: %2").arg(output.path, file.errorString()));
            for (const QString& path : written)
                QFile::remove(path);
            return false;
        }
        written.push_back(output.path);
    }
    return true;
}

} // namespace

int LogDecryption::decryptFile(const QString& path, const QByteArray& key, QString* error)
{
    QByteArray data;
    if (!readInput(path, &data, error))
        return -1;
    QByteArray text;
    const LogFileFormat::Status status = LogFileFormat::decrypt(data, key, &text);
    if (status != LogFileFormat::Status::Ok)
        return failed(error, QStringLiteral("%1: %2").arg(path, LogFileFormat::statusText(status)));
    return writeOutputs({{path + QStringLiteral(".txt"), text}}, error) ? 0 : -1;
}

int LogDecryption::decryptBundle(const QString& path, bool combine, const QByteArray& key, QString* error)
{
    QByteArray data;
    if (!readInput(path, &data, error))
        return -1;
    std::vector<LogBundleMember> members;
    const LogBundle::Status bundleStatus = LogBundle::decode(data, &members);
    if (bundleStatus != LogBundle::Status::Ok)
        return failed(error, QStringLiteral("%1: %2").arg(path, LogBundle::statusText(bundleStatus)));

    std::vector<Output> outputs;
    QByteArray combined;
    for (const LogBundleMember& member : members) {
        QByteArray text;
        const LogFileFormat::Status status = LogFileFormat::decrypt(member.data, key, &text);
        if (status != LogFileFormat::Status::Ok)
            return failed(error,
                          QStringLiteral("%1: %2: %3").arg(path, member.name, LogFileFormat::statusText(status)));
        if (!combine) {
            outputs.push_back({path + QLatin1Char('_') + member.name + QStringLiteral(".txt"), text});
            continue;
        }
        combined += "===== " + member.name.toUtf8() + " =====\n";
        combined += text;
        // A member cut inside a line must not swallow the next heading.
        if (!text.isEmpty() && !text.endsWith('\n'))
            combined += '\n';
    }
    if (combine)
        outputs.push_back({path + QStringLiteral(".txt"), combined});
    return writeOutputs(outputs, error) ? int(members.size()) : -1;
}

bool LogDecryption::readLines(const QString& path, const QByteArray& key, QStringList* lines)
{
    QByteArray data;
    QByteArray text;
    if (!readInput(path, &data, nullptr) || LogFileFormat::decrypt(data, key, &text) != LogFileFormat::Status::Ok)
        return false;
    QList<QByteArray> pieces = text.split('\n');
    if (pieces.last().isEmpty())
        pieces.removeLast();
    lines->clear();
    lines->reserve(pieces.size());
    for (const QByteArray& piece : pieces)
        lines->append(QString::fromUtf8(piece));
    return true;
}

} // namespace Kivo

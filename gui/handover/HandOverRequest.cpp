#include "gui/handover/HandOverRequest.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVector>

namespace {

// The document kinds the engine's open takes (any letter case).
const char* const KnownSuffixes[] = {"kci"};

bool hasKnownSuffix(const QFileInfo& file)
{
    for (const char* suffix : KnownSuffixes)
        if (file.suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

HandOverRequest HandOverRequest::fromBytes(const QByteArray& data)
{
    HandOverRequest request;
    // With its length: the QByteArray overload would stop at a NUL and
    // hide what follows it.
    request.m_receivedName = QString::fromUtf8(data.constData(), data.size());
    const QString& name = request.m_receivedName;
    if (name.isEmpty()) {
        request.m_reason = QStringLiteral("empty name");
        return request;
    }
    if (printable(name) != name) {
        request.m_reason = QStringLiteral("name with control characters");
        return request;
    }
    // A second instance runs in another folder: a relative name would name
    // some other file here.
    const QString path = name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ? QUrl(name).toLocalFile()
                                                                                      : name;
    if (path.isEmpty() || QDir::isRelativePath(path)) {
        request.m_reason = QStringLiteral("not an absolute file name");
        return request;
    }
    const QFileInfo file(path);
    if (!file.exists()) {
        request.m_reason = QStringLiteral("no such file");
        return request;
    }
    const QFileInfo target(file.canonicalFilePath());
    if (!target.isFile() || !hasKnownSuffix(file) || !hasKnownSuffix(target)) {
        request.m_reason = QStringLiteral("not a document file");
        return request;
    }
    request.m_fileName = target.filePath();
    return request;
}

QString HandOverRequest::printable(const QString& text)
{
    const QVector<uint> codePoints = text.toUcs4();
    QString out;
    out.reserve(text.size());
    for (uint c : codePoints) {
        if (c == ' ' || QChar::isPrint(c))
            out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

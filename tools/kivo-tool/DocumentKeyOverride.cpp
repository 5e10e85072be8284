#include "DocumentKeyOverride.h"

#include "ToolCommand.h"

#include "KivoCommon/files/DocumentKey.h"

#include <QSettings>

void DocumentKeyOverride::checkShape(const QString& key)
{
    const QByteArray bytes = key.toUtf8();
    if (!DocumentKey::isWellFormed(
            CryptoPP::SecByteBlock(reinterpret_cast<const CryptoPP::byte*>(bytes.constData()), size_t(bytes.size()))))
        throw ToolUsageError(QStringLiteral("--key needs \"aes256:\" and 32 printable characters"));
}

DocumentKeyOverride::DocumentKeyOverride(const QString& key)
{
    if (key.isEmpty())
        return;
    m_folder = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder->path());
    QSettings().setValue(DocumentKey::settingName(), key);
}

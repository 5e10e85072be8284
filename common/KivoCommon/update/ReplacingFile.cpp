#include "KivoCommon/update/ReplacingFile.h"

#include "KivoCommon/files/FileChecks.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

ReplacingFile::ReplacingFile(const QString& target)
    : m_target(target)
    , m_temporary(QFileInfo(target).absolutePath() + QStringLiteral("/.download-XXXXXX.part"))
{
}

bool ReplacingFile::create()
{
    m_error = FileChecks::notSaveTarget(m_target);
    if (!m_error.isEmpty())
        return false;
    if (!m_temporary.open()) {
        m_error = QStringLiteral("%1: no temporary file can be made beside it").arg(m_target);
        return false;
    }
    m_temporary.close();
    return true;
}

bool ReplacingFile::commit()
{
    // rename() replaces the target in one step, which QFile::rename does not.
    if (std::rename(QFile::encodeName(m_temporary.fileName()).constData(), QFile::encodeName(m_target).constData()) != 0)
        return false;
    m_temporary.setAutoRemove(false);
    return true;
}

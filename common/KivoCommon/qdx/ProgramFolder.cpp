#include "KivoCommon/qdx/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString programFolder()
{
    const QString configured = qEnvironmentVariable("KIVO_PROGRAM_DIR");
    if (!configured.isEmpty())
        return QFileInfo(configured).absoluteFilePath();
    return QCoreApplication::applicationDirPath();
}

QString qdxProgramCopyPath()
{
    QDir folder(programFolder());
    folder.cd(QStringLiteral("databases"));
    return folder.absoluteFilePath(QStringLiteral("qdx.db"));
}

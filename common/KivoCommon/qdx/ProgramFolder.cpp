#include "KivoCommon/qdx/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef KIVO_BUILD_TREE
namespace {

// Whether folder holds the files shipped beside the program.
bool holdsProgramFiles(const QDir& folder)
{
    return folder.exists(QStringLiteral("databases")) || folder.exists(QStringLiteral("i18n"))
           || folder.exists(QStringLiteral("qdx.db"));
}

// The folder's path with links resolved when it exists, else clean.
QString resolved(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Whether path is folder or lies below it.
bool isWithin(const QString& path, const QString& folder)
{
    const QString inner = resolved(path);
    const QString outer = resolved(folder);
    return inner == outer || inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

} // namespace
#endif

QString programFolderBeside(const QString& executableFolder)
{
    const QString own = QDir::cleanPath(QFileInfo(executableFolder).absoluteFilePath());
#ifdef KIVO_BUILD_TREE
    // The build writes databases/ and i18n/ into its top folder, not beside
    // each executable: a program of that build tree reads them from there.
    const QString buildTree = QDir::cleanPath(QStringLiteral(KIVO_BUILD_TREE));
    if (isWithin(own, buildTree) && !holdsProgramFiles(QDir(own)))
        return buildTree;
#endif
    return own;
}

QString programFolder()
{
    const QString configured = qEnvironmentVariable("KIVO_PROGRAM_DIR");
    if (!configured.isEmpty())
        return QFileInfo(configured).absoluteFilePath();
    return programFolderBeside(QCoreApplication::applicationDirPath());
}

QString qdxProgramCopyPath()
{
    QDir folder(programFolder());
    folder.cd(QStringLiteral("databases"));
    return folder.absoluteFilePath(QStringLiteral("qdx.db"));
}

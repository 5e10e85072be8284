#include "KivoCommon/update/UpdateDownloader.h"

#include "KivoCommon/update/FileDigest.h"
#include "KivoCommon/update/HttpsGetter.h"
#include "KivoCommon/update/UpdateFileTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

UpdateDownloader::UpdateDownloader(const KivoCoreAPI& core, const std::atomic<bool>* cancel)
    : m_core(core)
    , m_cancel(cancel)
{
}

UpdateDownloader::Result UpdateDownloader::fetch(const UpdateEntry& entry, const Progress& progress) const
{
    Result result;
    result.fileName = UpdateFileTarget::fileNameFromUrl(entry.url);
    result.path = UpdateFileTarget(m_core).localPathFor(result.fileName);
    if (result.path.isEmpty()) {
        result.outcome = Outcome::NoTargetFolder;
        return result;
    }

    // Same folder as the target, so the rename stays on one file system.
    QTemporaryFile temporary(QFileInfo(result.path).absolutePath() + QStringLiteral("/.download-XXXXXX.part"));
    if (!temporary.open()) {
        result.transferResult = HttpsGetter::FileOpenFailed;
        return result;
    }
    temporary.close();

    HttpsGetter getter(entry.url);
    getter.setCancelFlag(m_cancel);
    if (progress)
        getter.setProgressCallback(progress);
    result.transferResult = getter.downloadToFile(temporary.fileName());
    if (result.transferResult != 200)
        return result;
    if (!QFileInfo::exists(temporary.fileName())) {
        result.outcome = Outcome::Missing;
        return result;
    }

    const bool useSha256 = !entry.sha256.isEmpty();
    result.computedHash = useSha256 ? FileDigest::sha256(temporary.fileName()) : FileDigest::sha1(temporary.fileName());
    result.expectedHash = (useSha256 ? entry.sha256 : entry.sha).toUpper();
    if (result.computedHash.isEmpty() || result.computedHash != result.expectedHash) {
        result.outcome = Outcome::HashMismatch;
        return result;
    }

    // rename() replaces the target in one step: readers see old or new, never half.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                    QFile::encodeName(result.path).constData()) != 0) {
        result.outcome = Outcome::RenameFailed;
        return result;
    }
    temporary.setAutoRemove(false);
    result.outcome = Outcome::Verified;
    return result;
}

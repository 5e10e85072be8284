#include "KivoCommon/update/UpdateDownloader.h"

#include "KivoCommon/update/FileDigest.h"
#include "KivoCommon/update/HttpsGetter.h"
#include "KivoCommon/update/ReplacingFile.h"
#include "KivoCommon/update/UpdateFileTarget.h"

#include <QFileInfo>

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

    ReplacingFile replacement(result.path);
    if (!replacement.create()) {
        result.transferResult = HttpsGetter::FileOpenFailed;
        return result;
    }
    const QString temporary = replacement.temporaryPath();

    HttpsGetter getter(entry.url);
    getter.setCancelFlag(m_cancel);
    if (progress)
        getter.setProgressCallback(progress);
    result.transferResult = getter.downloadToFile(temporary);
    if (result.transferResult != 200)
        return result;
    if (!QFileInfo::exists(temporary)) {
        result.outcome = Outcome::Missing;
        return result;
    }

    const bool useSha256 = !entry.sha256.isEmpty();
    result.computedHash = useSha256 ? FileDigest::sha256(temporary) : FileDigest::sha1(temporary);
    result.expectedHash = (useSha256 ? entry.sha256 : entry.sha).toUpper();
    if (result.computedHash.isEmpty() || result.computedHash != result.expectedHash) {
        result.outcome = Outcome::HashMismatch;
        return result;
    }

    if (!replacement.commit()) {
        result.outcome = Outcome::RenameFailed;
        return result;
    }
    result.outcome = Outcome::Verified;
    return result;
}

#pragma once

#include "KivoCommon/VersionList.h"

#include <QMetaType>
#include <QString>
#include <QUrl>

#include <functional>
#include <future>
#include <memory>

// Value types of the update check and download; reentrant.

// One file to fetch. sha is the manifest's SHA-1 text as given; sha256 its
// SHA-256 when the manifest has one, which is then preferred.
struct UpdateEntry
{
    QUrl url;
    QString sha;
    QString sha256;
};

// success: the manifest came with status 200 and parsed as JSON.
// updatesOffered: something needs the user's consent (installer, metadata).
struct UpdateCheckResult
{
    bool success = false;
    bool updatesOffered = false;
};

// True when the offered files were fetched and verified, and at least one was.
struct UpdateDownloadResult
{
    bool success = false;
};

// (file name, percent, file number counted from 1, file count)
using installProgressCallback = std::function<void(const QString& fileName, int percent, int fileNumber, int fileCount)>;

using UpdateCheckPromise = std::shared_ptr<std::promise<UpdateCheckResult>>;
using UpdateDownloadPromise = std::shared_ptr<std::promise<UpdateDownloadResult>>;

Q_DECLARE_METATYPE(installProgressCallback)
Q_DECLARE_METATYPE(UpdateCheckPromise)
Q_DECLARE_METATYPE(UpdateDownloadPromise)

// The program version the update check compares installers with.
inline VersionList updateProgramVersion()
{
    return makeVersionList(2025, 2, 0, 0);
}

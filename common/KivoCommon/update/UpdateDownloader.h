#pragma once

#include "KivoCommon/update/UpdateTypes.h"

#include <QString>

#include <atomic>
#include <functional>

class KivoCoreAPI;

// Fetches one manifest entry into place: into a temporary file beside the
// target, proven against the entry's SHA-256 (when given) or SHA-1, then
// renamed over the target. Whatever fails, the file in place is untouched and
// the temporary file is gone.
//
// Lives on the update worker thread (it blocks on the transfer).
class UpdateDownloader
{
public:
    enum class Outcome { Verified, NoTargetFolder, TransferFailed, Missing, HashMismatch, RenameFailed };

    struct Result
    {
        Outcome outcome = Outcome::TransferFailed;
        QString fileName;   // decoded from the URL
        QString path;       // the target, when there is one
        int transferResult = 0;
        QString computedHash;
        QString expectedHash;
    };

    // (total bytes, received bytes)
    using Progress = std::function<void(qint64 total, qint64 received)>;

    // While *cancel is true (when given) a transfer stops as a failure.
    explicit UpdateDownloader(const KivoCoreAPI& core, const std::atomic<bool>* cancel = nullptr);

    Result fetch(const UpdateEntry& entry, const Progress& progress = Progress()) const;

private:
    const KivoCoreAPI& m_core;
    const std::atomic<bool>* m_cancel;
};

#pragma once

#include "KivoCommon/logging/LogFileSet.h"

#include <QDateTime>
#include <QString>

namespace Kivo {

// Packs the log files on disk into one exported bundle (see LogBundle) in the
// user's documents folder, named "kspc_logs_<yyyyMMdd-hhmmss>.kvo", with " (n)"
// before ".kvo" when that name is taken. Existing files are never replaced.
//
// Reentrant; reads the files as they are on disk, so the caller flushes first.
class LogExport
{
public:
    // Writes the bundle of `files`, oldest first with `currentIndex` last, and
    // returns its absolute path; an empty path and *error on failure (no log
    // file at all, a file that cannot be read, the bundle cannot be written).
    static QString write(const LogFileSet& files, int currentIndex, QString* error = nullptr);

    // The bundle file name for `stamp`: "kspc_logs_20250615-123456.kvo", or
    // "kspc_logs_20250615-123456 (2).kvo" for duplicate 2.
    static QString bundleName(const QDateTime& stamp, int duplicate = 0);
};

} // namespace Kivo

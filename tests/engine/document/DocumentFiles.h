#pragma once

// Helpers of the saving, closing and export tests: documents of the sample
// program added to the engine, the files in a folder, and a file-size limit
// that makes every write beyond it fail.
#include "tests/engine/EngineRig.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

#include <functional>
#include <memory>

namespace Kivo {
class ParameterSet;
class System;
} // namespace Kivo

// A file document of the sample program, edited before it is added (engine thread).
std::shared_ptr<Kivo::System> addSampleDocument(EngineRig& rig,
                                                const std::function<void(Kivo::ParameterSet&)>& edit = {});
// The sample program written by our own image writer to path.
void writeSampleImage(const QString& path, const std::function<void(Kivo::ParameterSet&)>& edit = {});

QByteArray fileBytes(const QString& path);
// The names in the folder, sorted, hidden ones included.
QStringList folderEntries(const QString& folder);

// While it exists, a write that would make a file larger than the limit
// fails (EFBIG) instead of raising SIGXFSZ. Process-wide.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

private:
    rlimit m_old{};
};

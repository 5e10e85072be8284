#pragma once

#include <QString>
#include <QTemporaryFile>

// A temporary file beside a target that takes the target's place in one step
// (a rename on the same file system) when committed; removed otherwise. Until
// then the target, or its absence, stays as it was: readers see the old file
// or the new one, never half of one.
//
// Thread affinity: one thread; made, used and destroyed there.
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString& target);

    // Makes the (closed, empty) temporary file; false when the target's
    // folder takes none, or the target is something a rename must not
    // replace (a device, a FIFO, a folder, a symbolic link).
    [[nodiscard]] bool create();
    // Why create() failed, naming the target.
    QString errorString() const { return m_error; }
    QString temporaryPath() const { return m_temporary.fileName(); }
    // Renames the temporary file over the target; false leaves both as they were.
    [[nodiscard]] bool commit();

private:
    QString m_target;
    QString m_error;
    QTemporaryFile m_temporary;
};

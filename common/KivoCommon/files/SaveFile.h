#pragma once

#include <QSaveFile>

// A QSaveFile whose open() refuses a target that FileChecks::notSaveTarget
// refuses (a device, a FIFO, a folder, a symbolic link): the rename at commit
// would put a regular file in its place, or follow the link elsewhere. The
// refusal is the error string. Every save of a file the user names goes
// through it.
//
// Thread affinity: that of QSaveFile.
class SaveFile : public QSaveFile
{
public:
    explicit SaveFile(const QString& name);

    bool open(OpenMode mode) override;
};

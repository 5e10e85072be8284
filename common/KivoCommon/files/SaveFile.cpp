/*
 * Checks the target before QSaveFile::open() runs, so a refused name gives false with the reason
 * as error string.
 */
#include "KivoCommon/files/SaveFile.h"

#include "KivoCommon/files/FileChecks.h"

SaveFile::SaveFile(const QString& name)
    : QSaveFile(name)
{
}

bool SaveFile::open(OpenMode mode)
{
    const QString refusal = FileChecks::notSaveTarget(fileName());
    if (!refusal.isEmpty()) {
        setErrorString(refusal);
        return false;
    }
    return QSaveFile::open(mode);
}

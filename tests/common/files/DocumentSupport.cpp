/*
 * Counts the regular files lying directly in the private folder, leaving subfolders out.
 */
#include "tests/common/files/DocumentSupport.h"

#include "KivoCommon/files/PrivateTempFolder.h"

#include <QDir>

int DocumentTest::privateFileCount()
{
    return QDir(PrivateTempFolder::instance().path()).entryList({QStringLiteral("{*}")}, QDir::Files).size();
}

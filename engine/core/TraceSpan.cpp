/*
 * Reduces a path to its file name and an id to its hash before calling setTag.
 */
#include "engine/core/TraceSpan.h"

#include "engine/core/InstallationIdHash.h"

#include <QFileInfo>

void TraceSpan::setFileTag(const QString& key, const QString& path)
{
    setTag(key, QFileInfo(path).fileName());
}

void TraceSpan::setIdTag(const QString& key, const QString& id)
{
    setTag(key, InstallationIdHash::hash(id));
}

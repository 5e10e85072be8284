#pragma once

#include "KivoCommon/VersionList.h"
#include "KivoCommon/update/UpdateTypes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The decisions drawn from one update manifest:
//   "pc-app2"     installers; the first, in order, newer than the program is offered
//   "firmware3/4" firmware files; those not present locally (name, any case) go to the background
//   "qdx3"        metadata database; offered when "qdx.db" differs (SHA-1, any case)
//   "restrictions" OEM database; background when "restrictions.oem" differs
//   "update-interval" seconds as a string of digits; a JSON number is ignored
// An entry is {"url": text, "sha": SHA-1 hex, optional "sha256": SHA-256 hex}.
//
// Value type; reentrant. Reads local files only to hash them.
class UpdateManifest
{
public:
    UpdateManifest(VersionList programVersion, QString dataDirectory, QStringList firmwareDirectories);

    // Everything of a parsed manifest, in the order above.
    void read(const QJsonObject& manifest);

    void parseInstallerEntries(const QJsonArray& entries);
    void parseFirmwareEntries(const QJsonArray& entries);
    void checkFileEntry(const QJsonValue& value, const QString& localFileName);

    // The version in an installer's file name, "\d+(\.\d+){1,3}" (the first
    // match), two numbers padded with 0; empty when none.
    static VersionList versionFromText(const QString& text);
    static UpdateEntry entryFrom(const QJsonObject& object);

    const QList<UpdateEntry>& offeredUpdates() const { return m_offered; }
    const QList<UpdateEntry>& backgroundUpdates() const { return m_background; }
    bool updatesOffered() const { return !m_offered.isEmpty(); }
    // The manifest's non-zero "update-interval", or 0.
    uint updateInterval() const { return m_interval; }

private:
    const VersionList m_programVersion;
    const QString m_dataDirectory;
    const QStringList m_firmwareDirectories;
    QList<UpdateEntry> m_offered;
    QList<UpdateEntry> m_background;
    uint m_interval = 0;
};

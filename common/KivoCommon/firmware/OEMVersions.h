#pragma once

#include "KivoCommon/VersionList.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class OemRestrictionsFile;

// The OEM restrictions database: per system name the highest configuration
// and firmware versions that users below the OEM access level may move a
// system to, and the market-release versions offered for new bundles.
//
// Two copies may exist: the one shipped in "databases" beside the program
// and one in the data folder that the update service downloads. The data
// folder is writable by the user, so its copy counts only when its SHA-256
// equals the hex digest in the setting "Oem/RestrictionsSha256", which the
// verified download records; otherwise the shipped copy is used and one
// warning says so. Of the two, the copy with the greater database version
// is used, the shipped one on a tie. Every path is absolute; the process's
// working directory is never changed.
//
// Each question constructs an object and drops it, so the newest copy is
// always used. Every query answers its default (empty text, {0, 0, 0, 0},
// empty list) when no usable copy (one that opens with the document key and
// has a version) exists or a query fails; nothing is reported.
//
// Thread affinity: the thread that creates it; each thread makes its own.
class OEMVersions : public QObject
{
    Q_OBJECT
public:
    explicit OEMVersions(QObject* parent = nullptr);
    OEMVersions(const QString& shippedPath, const QString& dataPath, QObject* parent = nullptr);
    ~OEMVersions() override;

    // Empty when no such system.
    QString maxConfigVersion(const QString& systemName);
    VersionList maxFirmwareVersion(const QString& systemName);
    QString version();
    // Newest first; empty texts left out.
    QStringList bundleFirmwareVersions();

    // The copy chosen (even when it turned out unusable).
    QString path() const { return m_path; }

    static QString fileName();
    static QString shippedCopyPath();
    // Empty when no core services are published.
    static QString dataCopyPath();
    static QString recordedDigestSetting();
    // The database version of a copy; {0, 0, 0, 0} when it has none or does not open.
    static VersionList fileVersion(const QString& path);

private:
    static bool isTrustedDataCopy(const QString& path);
    QStringList texts(const char* sql, const QStringList& parameters = {});

    std::unique_ptr<OemRestrictionsFile> m_database;
    QString m_path;
};

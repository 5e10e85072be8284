#pragma once

#include <QString>
#include <QUrl>

class KivoCoreAPI;

// Where a downloaded file goes, by its name: ".msi" installers to the
// per-user application data, ".kfiz" firmware to the firmware folder, ".db"
// and ".oem" databases to the data folder. A name from the manifest is one
// path segment matching ^[A-Za-z0-9._ ()+-]+\.(msi|kfiz|db|oem)$, never "."
// or "..", and its path must stay inside the folder once made canonical.
//
// Value type over the core's folders; reentrant.
class UpdateFileTarget
{
public:
    explicit UpdateFileTarget(const KivoCoreAPI& core);

    // The URL's last path segment, fully decoded ("%2F" becomes "/").
    static QString fileNameFromUrl(const QUrl& url);
    static bool isAcceptedName(const QString& name);

    // The folder for name; false for names that are not accepted.
    bool folderFor(const QString& name, QString& folder) const;
    // The absolute local path for name inside its folder (created when
    // missing); empty when the name is refused or the path leaves the folder.
    QString localPathFor(const QString& name) const;

private:
    const KivoCoreAPI& m_core;
};

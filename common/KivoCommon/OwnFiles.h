#pragma once

#include <QString>

class QFileDevice;

// The program's own files and folders: the settings file, the data folder
// and what the program keeps there (logs, reports, firmware), the log files
// and bundles. They hold keys, serial numbers and what the user did, so they
// are the user's alone whatever the umask: files 0600, folders 0700. Files
// the user saves where he chooses are not these: they follow his umask.
//
// Free functions, reentrant.
namespace OwnFiles {

// Makes the folder and any missing parents 0700, and sets the folder itself
// to 0700 when it was there already; false when it is not a folder afterwards.
bool makeFolder(const QString& path);

// Sets an open (or named) file to 0600; false when that fails.
bool makePrivate(QFileDevice& file);

// The user's settings file (QSettings() of this application) made private
// before anything secret goes into it: its folder 0700, the file created
// empty when missing and set to 0600. Later writes keep the mode (QSettings
// writes through a file that takes the old one's permissions).
void makeSettingsPrivate();

} // namespace OwnFiles

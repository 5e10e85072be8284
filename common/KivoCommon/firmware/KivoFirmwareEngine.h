#pragma once

#include "KivoCommon/VersionList.h"
#include "KivoCommon/firmware/Firmware.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <mutex>

// The catalogue of the firmware sets the program can install: every
// firmware image file ("*.kfiz") of the firmware folders, read once, without
// duplicates (the scanned list). For one operation another list can take its
// place (the override list: one file, one folder, a bundle) until
// useScannedFirmware().
//
// Both lists are immutable snapshots: a scan or a switch replaces a whole
// list, so a list handed out by activeFirmwareSets() never changes while its
// holder reads it, and a copy of the catalogue keeps the lists it was made
// from (a later rescan of the source does not reach it).
//
// Thread affinity: any thread; the members are guarded by one mutex, which a
// scan does not hold while it reads files. The process-wide instance is made
// (and scanned) on the first instance() call and lives until exit.
class KivoFirmwareEngine
{
public:
    using Snapshot = std::shared_ptr<const Kivo::FirmwareSetList>;

    // Empty, scanned list active; nothing is scanned.
    KivoFirmwareEngine();
    KivoFirmwareEngine(const KivoFirmwareEngine& other);
    KivoFirmwareEngine& operator=(const KivoFirmwareEngine& other);

    static KivoFirmwareEngine& instance();

    // Rescans the core's firmware folders (none without a published core)
    // into the scanned list; the override list and the choice stay.
    void scanForFirmware();
    void scanFolders(const QStringList& folders);
    // The override list becomes a copy of sets and the active list.
    void useFirmwareSets(const Kivo::FirmwareSetList& sets);
    // Drops the override list; the scanned list is active again.
    void useScannedFirmware();
    bool isUsingOverride() const;

    // The list in use; never null.
    Snapshot activeFirmwareSets() const;
    Snapshot scannedFirmwareSets() const;

    // Sets of the active list, in order, with at least one image that passes
    // Firmware::isCompatible (resp. Firmware::hasVersion).
    Kivo::FirmwareSetList compatibleFirmwareSets(int hardwareVariant, int hardwareMajorVersion,
                                                 const VersionList& installed) const;
    Kivo::FirmwareSetList firmwareSetsWithVersion(const VersionList& version) const;
    // The version of the first image of every non-empty set, ascending
    // (element by element, a shorter list before its extensions), each once;
    // leaveOutApps6To8 skips sets whose first image is of application 6, 7 or 8.
    QList<VersionList> availableVersions(bool leaveOutApps6To8) const;

    // Same size and, position by position, equal id, app and version.
    static bool isDuplicate(const Kivo::FirmwareSet& a, const Kivo::FirmwareSet& b);

private:
    mutable std::mutex m_mutex;
    Snapshot m_scanned;
    Snapshot m_override;
    bool m_overrideActive = false;
};

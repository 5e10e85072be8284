#pragma once

#include "KivoCommon/VersionList.h"
#include "KivoCommon/firmware/Firmware.h"

#include <QString>
#include <QStringList>

// How the bundle views describe a firmware set: the names of the hardware
// variants its images require and the short version text of a row.
//
// Free functions, reentrant apart from the metadata database they read
// (KivoQDX, itself guarded).
namespace FirmwareSetText {

// The name of every requirement's hardware variant over all images of the
// set, each once, sorted as plain text.
QStringList supportedHardwareVariants(const Kivo::FirmwareSet& set);
// Major, minor and revision joined by "." (3.4.2 for 3.4.2.7).
QString shortVersion(const VersionList& version);
// Application ids whose sets a new bundle never lists (the access key's and
// programmer-side images).
bool isLeftOutOfNewBundles(int app);

} // namespace FirmwareSetText

#pragma once

#include "KivoCommon/NapiTableData.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Kivo {
class System;
}

// The checks every migration makes alike, given its target release and its
// own refusal texts (debug lines of "log.kivo_common"). Free functions; they
// only read, so any thread may call them.
namespace Kivo::MigrationChecks {

// Every vector belongs to the release (true for a table without vectors).
bool isAllRelease(const KivoComms::Blobs::NapiTableData& table, const QString& release);
bool hasGyroNapi(const KivoComms::Blobs::NapiTableData& table);
// The table is all of one of the releases.
bool isAllOneRelease(const KivoComms::Blobs::NapiTableData& table, const QStringList& releases);
// The vector's catalogue id is one of the ids (the WUZ vector lists).
bool isVectorOf(const KivoComms::Blobs::NapiVector& vector, const std::vector<int32_t>& ids);
// Some vector of the table is one of them.
bool hasVectorOf(const KivoComms::Blobs::NapiTableData& table, const std::vector<int32_t>& ids);

// The table check of the migrations to 5.0 and later: an all-4.2 table needs
// a gyro NAPI; otherwise the table must be all of one accepted release.
struct TableRefusals
{
    const char* gyro;
    const char* notSupported;
};
bool tableIsMigratable(const KivoComms::Blobs::NapiTableData& table, const QStringList& acceptedReleases,
                       const TableRefusals& refusals);

// For at least one vector of the release, every node of the system can take
// it; false without nodes or without vectors of the release. A refusal
// writes its text, when there is one.
bool systemIsMigratable(const Kivo::System& system, const QString& release, const char* refusal);

// The release order of the maximum is not below that of the target (a
// release the metadata does not know has the order -1).
bool isWithinVersion(const QString& target, const QString& maximum);

// The translated question with the target in its first placeholder only.
QString confirmationMessage(const QString& target);

} // namespace Kivo::MigrationChecks

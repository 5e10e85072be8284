#pragma once

// Systems that hold everything a configuration image stores, for the writer
// and reader tests, made on the sample metadata database and the
// chair-value generator.
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/system/System.h"

#include <QDateTime>

#include <memory>

namespace Kivo {
class ParameterSet;
}

namespace KivoTest {

// A set of the table holding the generated chair values (every parameter at
// its default), populated and saved; null when the metadata lacks the table.
std::shared_ptr<Kivo::ParameterSet> chairValueSet(const KivoComms::Blobs::NapiTableData& table);

// The diagnostics read time of the full system.
QDateTime imageReadTime();

// A file system with: a main node 1 (variant 108, three firmware slots, the
// third all zeros, two assets, one angle sensor, hardware parameters 116 and
// 1) and node 2 (variant 7, without a short name); event log (2 records),
// error log (1) and configuration log (1); active errors of node 1 and of a
// node that is gone; statistics 1, 2 and 999 (no definition, so empty);
// diagnostics read at imageReadTime() with error state 3; and the VOSK2
// chair-value set installed.
std::shared_ptr<Kivo::System> fullImageSystem();

// Gives the main node of the system the log feature at that version.
void setLogFeatureVersion(Kivo::System& system, uint8_t version);

} // namespace KivoTest

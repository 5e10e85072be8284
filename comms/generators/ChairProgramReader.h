#pragma once

#include "comms/generators/ParameterReadResults.h"

#include "KivoCommon/CentralDirectory.h"
#include "KivoCommon/NapiTableData.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace Kivo {
class ParameterSet;
class System;
} // namespace Kivo

namespace KivoComms {

class KivoTransaction;
class KivoWheelchairConnection;

// Reads a connected chair as the read road does without the engine: first its
// system (the handshake, which must report a programming interface of at
// least 3, the node list and each node's version, as the nodes of a new
// Kivo::System), then its program into a new parameter set: the store
// information (NAPI table, store layout and central directory in one
// ReadParamsV2), a set for the NAPI table, every parameter with the bulk
// read over the directory (or over the metadata's key list when the store
// has none), then populate.
//
// Each stage reports one line to the progress callback; a failure leaves
// one line in failure() and read() answers null. A chair that stops
// answering or drops the link ends the read within the time limit.
//
// Thread affinity: the thread that owns the connection's synchronous
// requests (it runs nested event loops there); not reentrant.
class ChairProgramReader
{
public:
    using Progress = std::function<void(const QString& line)>;

    // The store layout from which the central directory may be searched.
    static constexpr uint32_t DirectoryLayout = 0x00030000; // 3.0 as Q15.16

    explicit ChairProgramReader(KivoWheelchairConnection& connection, Progress progress = {});

    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

    std::shared_ptr<Kivo::System> readSystem();
    std::shared_ptr<Kivo::ParameterSet> read();

    const QString& failure() const { return m_failure; }
    // What the bulk read brought, as the set was populated from it.
    const ParameterReadResults& values() const { return m_values; }
    const Blobs::CentralDirectory& directory() const { return m_directory; }

private:
    bool readStoreInformation();
    bool readValues();
    // Runs the transaction to its end; false when it did not end in time or
    // the link went away first.
    bool runToEnd(const std::shared_ptr<KivoTransaction>& transaction);
    bool fail(const QString& reason);
    void report(const QString& line) const;

    KivoWheelchairConnection& m_connection;
    Progress m_progress;
    std::chrono::milliseconds m_timeLimit{std::chrono::seconds(120)};
    QString m_failure;
    Blobs::NapiTableData m_napiTable;
    QByteArray m_napiTableBytes;
    bool m_useDirectory = false;
    QByteArray m_directoryBytes;
    Blobs::CentralDirectory m_directory;
    ParameterReadResults m_values;
};

} // namespace KivoComms

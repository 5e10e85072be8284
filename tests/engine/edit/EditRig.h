#pragma once

#include "tests/engine/EngineRig.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Kivo {
class ParameterSet;
class System;
} // namespace Kivo

// The engine with the edit tasks' signals recorded and the sample chair's
// program open as a file document (not read from a file: the edits work on
// the set in memory).
class EditRig
{
public:
    EditRig();

    // A file document of the set make builds (the sample program by
    // default); its handle. The set is built on the engine's thread, where a
    // read makes it: what a change of one parameter does to the others then
    // happens at once there, not queued to this thread while the engine
    // edits the set.
    using SetMaker = std::function<std::shared_ptr<Kivo::ParameterSet>()>;
    uint addDocument(SetMaker make = {});
    std::shared_ptr<Kivo::ParameterSet> set(uint handle);

    // The steps as one task; what they wrote on standard output comes back
    // in console.
    EngineRig::TaskOutcome run(const std::function<void(KivoEngine*)>& steps, QString* console = nullptr);

    // channelAdded/channelDeleted values and cliTaskMessage texts, in order.
    std::vector<uint> added() const;
    std::vector<uint> deleted() const;
    QStringList messages() const;

    EngineRig rig;

private:
    mutable std::mutex m_mutex;
    std::vector<uint> m_added;
    std::vector<uint> m_deleted;
    QStringList m_messages;
};

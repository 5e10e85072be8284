#pragma once

#include "engine/core/QueueItem.h"

#include "KivoCommon/LiveDiagnosticsStreams.h"
#include "comms/messages/LiveDiagnosticsMessages.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QObject;

namespace Kivo {
class System;
} // namespace Kivo

// What the GUI bridge needs of the engine: the queue and the few direct
// queries the GUI thread may make. KivoEngine implements it; tests put a
// recording stand-in in its place. The signals are the engine object's own
// (engineObject()), connected by the bridge's wiring.
class EngineClient
{
public:
    virtual ~EngineClient() = default;

    // Any thread; the engine takes the item over under its queue mutex.
    virtual void enqueue(QueueItem item, bool unique = false) = 0;
    // From now on questions go to the user instead of their default answer.
    virtual void unsetCliMode() = 0;
    // Any thread: snapshots of the document list (entry 0: the chair's).
    virtual std::vector<std::shared_ptr<Kivo::System>> documents() const = 0;
    virtual std::shared_ptr<Kivo::System> getSystem(uint handle) const = 0;
    // The QObject that emits the engine's signals and owns its slots.
    virtual QObject* engineObject() = 0;

    // Direct queries of the views (GUI thread), answered at once from
    // atomic flags or guarded snapshots; a client without a chair or
    // catalogue keeps these answers.
    virtual bool firmwareMissing() const { return false; }
    virtual bool firmwareUpgradesAvailable() const { return false; }
    virtual void updateFirmwareUpgradesAvailable() {}
    virtual bool migrateConfigurationAvailable(size_t /*handle*/) { return false; }
    virtual QStringList getAvailableMigrations(size_t /*handle*/) { return {}; }
    virtual bool doesAnyNodeSupportLiveDiagnostics() { return false; }
    virtual bool kskSupportsJoystickShaping() const { return false; }
    // Writes the document's translatable texts as CSV; false when not done.
    virtual bool extractStrings(size_t /*handle*/, const QString& /*fileName*/) { return false; }
    // Live diagnostics, called directly from the GUI thread: the offered
    // streams of a screen, and the session's start and stop, which wait for
    // the chair in a local event loop.
    virtual std::vector<KivoComms::LDStartSessionEntry> availableStreamsForLDScreen(
        std::map<LD_Dictionary, StreamInfo> /*streams*/)
    {
        return {};
    }
    virtual bool setupLDSession(std::vector<KivoComms::LDStartSessionEntry> /*toStream*/) { return false; }
    virtual bool stopLDSession() { return false; }
};

/*
 * Copies a system's values once at construction, then refreshes them from the system's signals.
 * Each refresh goes through a setter that stores the value and emits only when it differs, so
 * repeated signals cause no repeated notifications. Two flags, for parameters and for diagnostics,
 * are not copied but worked out from what the system holds. Handlers lock the weak pointer first
 * and do nothing once the system is gone.
 */
#include "KivoCommon/system/SystemProxy.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <mutex>

namespace Kivo {

namespace {

// A setter's body: store, and emit only on a change.
template <typename T, typename Signal>
void assign(SystemProxy* proxy, T& member, const T& value, Signal signal)
{
    if (member == value)
        return;
    // Stored before the signal goes out, so a slot that reads the property back sees the new
    // value.
    member = value;
    emit(proxy->*signal)(value);
}

} // namespace

// The system must not be null: it is dereferenced from the initialiser list onwards.
SystemProxy::SystemProxy(std::shared_ptr<System> system)
    : m_handle(system->handle())
    , m_system(system)
{
    setName(system->name());
    setPath(system->path());
    setDirty(system->isDirty());
    setReadAttempted(system->readAttempted());
    setSystemKind(system->systemKind());

    // The handlers ignore the signals' arguments: they copy what the system
    // holds when they run.
    const auto withSystem = [this](auto handler) {
        // The locked pointer keeps the system alive until the handler returns, even if its last
        // other owner lets go meanwhile.
        return [this, handler] {
            if (const std::shared_ptr<System> alive = m_system.lock())
                handler(*alive);
        };
    };
    // This connection and the next are made before the first update calls below, so a change in
    // between leads to another update and is not missed.
    connect(system.get(), &System::diagnosticsChanged, this, &SystemProxy::updateHasDiagnostics);
    connect(system.get(), &System::parameterSetChanged, this, &SystemProxy::updateHasParameters);
    connect(system.get(), &System::readAttemptedChanged, this,
            withSystem([this](System& s) { setReadAttempted(s.readAttempted()); }));
    connect(system.get(), &System::systemKindChanged, this,
            withSystem([this](System& s) { setSystemKind(s.systemKind()); }));
    updateHasParameters();
    updateHasDiagnostics();
    // The path is refreshed together with the name; no other connection here updates it.
    connect(system.get(), &System::nameChanged, this, withSystem([this](System& s) {
                setName(s.name());
                setPath(s.path());
            }));
    connect(system.get(), &System::dirtyChanged, this, withSystem([this](System& s) { setDirty(s.isDirty()); }));
}

SystemProxy::~SystemProxy() = default;

// True when the system has a parameter set with at least one parameter; no set counts as false.
void SystemProxy::updateHasParameters()
{
    const std::shared_ptr<System> system = m_system.lock();
    if (!system)
        return;
    const std::shared_ptr<ParameterSet> set = system->parameterSet();
    bool value = false;
    if (set) {
        // The set's list changes on the engine thread, step by step under its mutex.
        std::lock_guard<std::recursive_mutex> lock(set->mutex());
        value = !set->parameters().empty();
    }
    // Called after the set's mutex is released, so slots of hasParametersChanged do not run under
    // it.
    setHasParameters(value);
    // This function runs many times for the same set; the unique connection keeps one finalised
    // signal from calling it more than once. A new set gets connected on the first run that sees
    // it.
    if (set)
        connect(set.get(), &ParameterSet::finalised, this, &SystemProxy::updateHasParameters, Qt::UniqueConnection);
}

void SystemProxy::updateHasDiagnostics()
{
    const std::shared_ptr<System> system = m_system.lock();
    if (!system)
        return;
    // A valid read time is enough by itself, so a read that found empty logs still counts as
    // diagnostics.
    setHasDiagnostics(system->diagnosticsReadTime().isValid() || !system->errorLog()->isEmpty()
                      || !system->eventLog()->isEmpty() || !system->activeErrors()->isEmpty());
}

void SystemProxy::setName(const QString& name)
{
    assign(this, m_name, name, &SystemProxy::nameChanged);
}

void SystemProxy::setPath(const QString& path)
{
    assign(this, m_path, path, &SystemProxy::pathChanged);
}

void SystemProxy::setDirty(bool dirty)
{
    assign(this, m_dirty, dirty, &SystemProxy::dirtyChanged);
}

void SystemProxy::setHasParameters(bool hasParameters)
{
    assign(this, m_hasParameters, hasParameters, &SystemProxy::hasParametersChanged);
}

void SystemProxy::setHasDiagnostics(bool hasDiagnostics)
{
    assign(this, m_hasDiagnostics, hasDiagnostics, &SystemProxy::hasDiagnosticsChanged);
}

void SystemProxy::setReadAttempted(bool readAttempted)
{
    assign(this, m_readAttempted, readAttempted, &SystemProxy::readAttemptedChanged);
}

void SystemProxy::setSystemKind(CommonDefs::SystemKind systemKind)
{
    assign(this, m_systemKind, systemKind, &SystemProxy::systemKindChanged);
}

} // namespace Kivo

/*
 * Keeps the state of one chair document and announces its changes. Scalar values and set pointers
 * sit behind m_valuesMutex, while the containers are made in the constructor and handed out by
 * pointer. setParameterSet and setInvalidParameterSet both swap the program through
 * clearParameterSet and installTree; an installed set then reports back through its signals, which
 * drive the dirty flag. Signals are emitted only after the mutex is released, because a directly
 * connected receiver may call a getter and the mutex is not recursive.
 */
#include "KivoCommon/system/System.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/NewHandle.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"

#include <QFileInfo>

namespace Kivo {

namespace {

// The program-name parameter whose text is kept with the diagnostics.
constexpr PId kProgramNameId(0x800004, 1, false);

} // namespace

System::System()
    : m_handle(newHandle())
    , m_statistics(std::make_shared<Container<Statistic>>())
    , m_errorLog(std::make_shared<Container<SystemLog>>())
    , m_eventLog(std::make_shared<Container<SystemLog>>())
    , m_configurationLog(std::make_shared<Container<SystemLog>>())
    , m_activeErrors(std::make_shared<Container<ActiveError>>())
    , m_events(std::make_shared<Container<EventBase>>())
    , m_chairConfigs(std::make_shared<Container<ChairConfigSlot>>())
    , m_nodes(std::make_shared<Container<Node>>())
{
    // The kind travels queued to the proxy on the GUI thread.
    static const int kindType = qRegisterMetaType<CommonDefs::SystemKind>();
    (void)kindType;
}

// The sets' references to the system expire with it.
System::~System() = default;

std::shared_ptr<System> System::create()
{
    return std::make_shared<System>();
}

QString System::name() const
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    return m_isFile ? QFileInfo(m_path).fileName() : m_remoteName;
}

QString System::path() const
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    return m_isFile ? m_path : QString();
}

void System::setPath(const QString& path)
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    m_path = path;
}

bool System::isFile() const
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    return m_isFile;
}

void System::setIsFile(bool isFile)
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    m_isFile = isFile;
}

void System::setRemoteChair(const QString& address, const QString& name)
{
    (void)address; // the chair is named by its name; the address only finds it
    {
        // m_path keeps its value, but path() returns an empty string while m_isFile is false.
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        m_isFile = false;
        m_remoteName = name;
    }
    emit nameChanged();
}

bool System::readAttempted() const
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    return m_readAttempted;
}

void System::setReadAttempted()
{
    {
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        // A repeated call ends here, so receivers hear only of a real change.
        if (m_readAttempted)
            return;
        m_readAttempted = true;
    }
    emit readAttemptedChanged(true);
}

CommonDefs::SystemKind System::systemKind() const
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    return m_systemKind;
}

void System::setSystemKind(CommonDefs::SystemKind kind)
{
    {
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        if (m_systemKind == kind)
            return;
        m_systemKind = kind;
    }
    emit systemKindChanged(kind);
}

bool System::isSameSystem(const System& other) const
{
    // A system without a main node matches nothing, not even itself.
    const std::shared_ptr<Node> own = mainNode();
    const std::shared_ptr<Node> theirs = other.mainNode();
    return own && theirs && Node::isSameModule(*own, *theirs);
}

QString System::systemName() const
{
    // Fetched before the lock, since parameterSet() takes the same mutex and a second lock on one
    // thread would hang. For the same reason set->systemName(), called under the lock, must not
    // come back to a guarded getter of this system.
    const std::shared_ptr<ParameterSet> set = parameterSet();
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    if (set)
        m_cachedSystemName = set->systemName();
    return m_cachedSystemName;
}

int System::parameter54State() const
{
    const std::shared_ptr<ParameterSet> set = parameterSet();
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    // With a set installed its answer also refreshes the cache; before any set was known the
    // result is the member's initial 2.
    if (set)
        m_cachedParameter54State = set->parameter54State();
    return m_cachedParameter54State;
}

void System::cacheParameter54State(int32_t state)
{
    // The value lasts only while no set is installed: the next parameter54State() call with one
    // overwrites it.
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    m_cachedParameter54State = state;
}

// The aliasing constructor yields a pointer to the member m_setOwner that counts as a reference to
// the whole System. A strong copy therefore keeps the system alive, and shared_from_this() throws
// if no shared pointer owns it.
std::shared_ptr<ParameterSetOwner> System::setOwner()
{
    // Shares the system's ownership, so the set's weak reference expires with it.
    return std::shared_ptr<ParameterSetOwner>(shared_from_this(), &m_setOwner);
}

std::shared_ptr<ParameterSet> System::parameterSet() const
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    return m_parameterSet;
}

std::shared_ptr<ParameterSet> System::invalidParameterSet() const
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    return m_invalidParameterSet;
}

std::shared_ptr<TreeSource> System::treeSource() const
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    return m_treeSource;
}

void System::installTree(std::shared_ptr<TreeSource> tree)
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    m_treeSource = std::move(tree);
}

// Swaps the program in a fixed order: remember the old state, detach the old set, store the new
// one, give it tree and owner, then listen to it. Null removes the program but leaves the current
// tree in place. The set already installed, or null when there is none, changes nothing and emits
// nothing.
void System::setParameterSet(std::shared_ptr<ParameterSet> set)
{
    const std::shared_ptr<ParameterSet> installed = parameterSet();
    if (set == installed)
        return;
    // The outgoing set is released below, and with no successor parameter54State() will answer
    // from this cached value.
    if (!set && installed)
        cacheParameter54State(installed->parameter54State());
    // Taken first: a set refused for want of an owner changes nothing.
    const std::shared_ptr<ParameterSetOwner> owner = set ? setOwner() : nullptr;
    clearParameterSet();
    {
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        m_parameterSet = set;
        m_invalidParameterSet.reset();
    }
    if (set) {
        installTree(set->treeSource());
        set->setSystem(owner);
        // Parameters judge themselves again now that they know their modules.
        (void)set->allParametersValid();
        // Connected after the validity pass, so state changes during that pass do not arrive one
        // by one; the direct call below picks up the result.
        connect(set.get(), &ParameterSet::stateChanged, this, &System::parameterSetStateChanged);
        connect(set.get(), &ParameterSet::configSummaryChanged, this, &System::configSummaryChanged);
        parameterSetStateChanged();
    }
    // Emitted last, so receivers find set, tree and dirty flag already in step.
    emit parameterSetChanged();
}

void System::setInvalidParameterSet(std::shared_ptr<ParameterSet> set)
{
    // A tree of its own, built from no parameters: the set kept aside keeps its tree.
    const auto tree = std::make_shared<TreeSource>(std::weak_ptr<ParameterSet_ParameterInterface>(set));
    tree->build({});
    {
        // The block ends the lock before installTree and clearParameterSet, which take the same
        // mutex. The tree got its weak reference above, because set is empty after the move.
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        m_invalidParameterSet = std::move(set);
    }
    installTree(std::move(tree));
    clearParameterSet();
    emit parameterSetChanged();
}

void System::clearParameterSet()
{
    std::shared_ptr<ParameterSet> installed;
    {
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        // Moved to a local, so that if this was the last reference the set is destroyed on return,
        // when the mutex is no longer held.
        installed = std::move(m_parameterSet);
        m_parameterSet.reset();
    }
    if (!installed)
        return;
    // A set still held elsewhere would otherwise go on driving this system's dirty flag.
    disconnect(installed.get(), nullptr, this, nullptr);
    installed->setSystem({});
}

void System::parameterSetStateChanged()
{
    // Bit 0 of the state means dirty: state 3 sets the flag, state 2 clears it. Without a set the
    // flag keeps its last value.
    if (const std::shared_ptr<ParameterSet> set = parameterSet())
        setDirty((set->state() & 1u) != 0);
}

bool System::isDirty() const
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    return m_dirty;
}

void System::setDirty(bool dirty)
{
    {
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        if (m_dirty == dirty)
            return;
        m_dirty = dirty;
    }
    emit dirtyChanged(dirty);
    // name() does not depend on the flag, so receivers must expect this signal with an unchanged
    // name.
    emit nameChanged();
}

void System::setDiagnosticsReadTime(const QDateTime& time, uint8_t errorState)
{
    QString text;
    if (time.isValid()) {
        // The text is looked up before the lock below, since parameterSet() locks the same mutex.
        // An invalid time, no set or no such parameter leaves the text empty, which replaces the
        // earlier one.
        if (const std::shared_ptr<ParameterSet> set = parameterSet()) {
            if (const std::shared_ptr<Parameter> parameter = set->findParameter(kProgramNameId))
                text = parameter->property(ParameterPropertyRole::DisplayValue).toString();
        }
    }
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    m_diagnosticsReadTime = time;
    m_diagnosticsParameterText = text;
    m_diagnosticsErrorState = errorState;
}

QDateTime System::diagnosticsReadTime() const
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    return m_diagnosticsReadTime;
}

QString System::diagnosticsParameterText() const
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    return m_diagnosticsParameterText;
}

uint8_t System::diagnosticsErrorState() const
{
    std::lock_guard<std::mutex> lock(m_valuesMutex);
    return m_diagnosticsErrorState;
}

// The path, names, dirty flag, tree, the set kept aside and the diagnostics values all stay;
// clearLogs(true) empties the active errors and the merged events along with the logs.
void System::clear()
{
    clearParameterSet();
    clearLogs(true);
    m_statistics->clear();
    m_chairConfigs->clear();
    m_nodes->clear();
}

} // namespace Kivo

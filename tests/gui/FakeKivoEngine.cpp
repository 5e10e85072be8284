/*
 * Records what the bridge asks of the engine and answers from data the test has put in. The queue
 * and the documents are guarded by one mutex and handed out as copies or moved out, so callers
 * work on them without the lock. The live diagnostics members are public and used without that
 * mutex.
 */
#include "tests/gui/FakeKivoEngine.h"

#include "KivoCommon/system/System.h"

#include <algorithm>

void FakeKivoEngine::enqueue(QueueItem item, bool unique)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_items.push_back(std::move(item));
    m_unique.push_back(unique);
}

// Empties the item list but leaves the unique flags, so uniqueFlags() still covers all items
// enqueued since construction, including those already taken.
std::vector<QueueItem> FakeKivoEngine::takeItems()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<QueueItem> items = std::move(m_items);
    m_items.clear();
    return items;
}

std::vector<bool> FakeKivoEngine::uniqueFlags() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unique;
}

// The map key is the given handle, which can differ from the system's own handle(); a document
// already under that key is replaced.
void FakeKivoEngine::addDocument(uint handle, const QString& path)
{
    auto system = Kivo::System::create();
    if (!path.isEmpty())
        system->setPath(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_documents[handle] = system;
}

uint FakeKivoEngine::addSystem(const QString& path)
{
    auto system = Kivo::System::create();
    if (!path.isEmpty())
        system->setPath(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_documents[system->handle()] = system;
    return system->handle();
}

// The order follows the map, by ascending handle, not the order of adding.
std::vector<std::shared_ptr<Kivo::System>> FakeKivoEngine::documents() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::shared_ptr<Kivo::System>> all;
    for (const auto& entry : m_documents)
        all.push_back(entry.second);
    return all;
}

std::shared_ptr<Kivo::System> FakeKivoEngine::getSystem(uint handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_documents.find(handle);
    return found == m_documents.end() ? nullptr : found->second;
}

std::vector<KivoComms::LDStartSessionEntry> FakeKivoEngine::availableStreamsForLDScreen(
    std::map<LD_Dictionary, StreamInfo> streams)
{
    std::vector<KivoComms::LDStartSessionEntry> offered;
    // Keeps the order of ldOffered; only the keys of the request matter, not their stream infos.
    for (const KivoComms::LDStartSessionEntry& entry : ldOffered)
        if (streams.count(LD_Dictionary(entry.streamId)) != 0)
            offered.push_back(entry);
    return offered;
}

namespace {

// Counts the nesting of the fake's waits around the test's wait.
void runWait(FakeKivoEngine& engine)
{
    // If ldWait runs an event loop that starts or stops a session again, the depth goes from 1 to
    // 2, and ldDeepestWait keeps the 2 after both have returned.
    ++engine.ldWaitDepth;
    engine.ldDeepestWait = std::max(engine.ldDeepestWait, engine.ldWaitDepth);
    if (engine.ldWait)
        engine.ldWait();
    --engine.ldWaitDepth;
}

} // namespace

bool FakeKivoEngine::setupLDSession(std::vector<KivoComms::LDStartSessionEntry> toStream)
{
    QStringList call{QStringLiteral("start")};
    for (const KivoComms::LDStartSessionEntry& entry : toStream)
        call << QStringLiteral("%1:%2").arg(entry.address).arg(entry.streamId);
    // Recorded before waiting, so a call made from inside the wait is listed after this one. An
    // empty request is recorded as plain "start".
    ldCalls << call.join(' ');
    runWait(*this);
    return true;
}

bool FakeKivoEngine::stopLDSession()
{
    ldCalls << QStringLiteral("stop");
    runWait(*this);
    return true;
}

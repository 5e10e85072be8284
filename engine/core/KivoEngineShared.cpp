/*
 * Holds the state and small operations that the engine's tasks share: open documents, bundles, the
 * current link, tracing, updates and access checks. Slot 0 of m_documents.systems is reserved for
 * the remote system and may be null; other documents follow it. Getters hand out shared pointers,
 * so an object stays alive for its user even if it is replaced or removed meanwhile. The link's
 * connection and record are swapped atomically instead of under a mutex.
 */
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"
#include "engine/core/Tracing.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/KivoCore.h"
#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "KivoCommon/update/UpdateManager.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/AccessCertificateMessages.h"

#include <algorithm>

// ---- documents

std::vector<std::shared_ptr<Kivo::System>> KivoEngine::documents() const
{
    // The copy can be walked without the lock, but its first entry may be null.
    std::lock_guard<std::mutex> lock(m_documents.mutex);
    return m_documents.systems;
}

std::shared_ptr<Kivo::System> KivoEngine::remoteSystem() const
{
    std::lock_guard<std::mutex> lock(m_documents.mutex);
    return m_documents.systems.empty() ? nullptr : m_documents.systems.front();
}

void KivoEngine::setRemoteSystem(std::shared_ptr<Kivo::System> system)
{
    std::lock_guard<std::mutex> lock(m_documents.mutex);
    if (m_documents.systems.empty())
        m_documents.systems.push_back(std::move(system));
    else
        m_documents.systems.front() = std::move(system);
}

void KivoEngine::addDocument(std::shared_ptr<Kivo::System> system)
{
    std::lock_guard<std::mutex> lock(m_documents.mutex);
    // Reserves slot 0 first, so the first local document is not taken for the remote system:
    // adding A to an empty list gives [null, A].
    if (m_documents.systems.empty())
        m_documents.systems.push_back(nullptr);
    m_documents.systems.push_back(std::move(system));
}

void KivoEngine::removeDocument(const std::shared_ptr<Kivo::System>& system)
{
    std::lock_guard<std::mutex> lock(m_documents.mutex);
    // The remote slot is cleared, not erased; erasing it would move the next document into slot 0.
    // From [R, A, B], removing R gives [null, A, B] and removing A gives [R, B].
    if (!m_documents.systems.empty() && m_documents.systems.front() == system) {
        m_documents.systems.front() = nullptr;
        return;
    }
    // The search starts after slot 0. The empty check matters because begin() + 1 on an empty
    // vector is undefined.
    m_documents.systems.erase(std::remove(m_documents.systems.begin() + (m_documents.systems.empty() ? 0 : 1), m_documents.systems.end(), system),
                      m_documents.systems.end());
}

std::shared_ptr<Kivo::System> KivoEngine::getSystem(uint handle) const
{
    std::lock_guard<std::mutex> lock(m_documents.mutex);
    for (const auto& system : m_documents.systems)
        if (system && system->handle() == handle)
            return system;
    return nullptr;
}

std::shared_ptr<Kivo::ParameterSet> KivoEngine::parameterSet(uint handle) const
{
    const auto system = getSystem(handle);
    return system ? system->parameterSet() : nullptr;
}

std::shared_ptr<Kivo::ParameterSet> KivoEngine::remoteParameterSet() const
{
    const auto system = remoteSystem();
    return system ? system->parameterSet() : nullptr;
}

std::shared_ptr<Kivo::Bundle> KivoEngine::getBundle(size_t handle) const
{
    // Handles are compared as 32-bit values; the upper bits of a wider size_t are dropped. Returns
    // null when none matches.
    for (const auto& bundle : m_documents.bundles)
        if (bundle && bundle->handle() == static_cast<uint32_t>(handle))
            return bundle;
    return nullptr;
}

void KivoEngine::addBundle(std::shared_ptr<Kivo::Bundle> bundle)
{
    m_documents.bundles.push_back(std::move(bundle));
}

// ---- link snapshots

std::shared_ptr<KivoComms::KivoWheelchairConnection> KivoEngine::connection() const
{
    // Pairs with the atomic_store in setConnection(). Plain access to the member from another
    // thread would be a data race, so go through these two functions.
    return std::atomic_load(&m_link.connection);
}

void KivoEngine::setConnection(std::shared_ptr<KivoComms::KivoWheelchairConnection> connection)
{
    std::atomic_store(&m_link.connection, std::move(connection));
}

std::shared_ptr<Kivo::Connection> KivoEngine::connectionRecord() const
{
    return std::atomic_load(&m_link.record);
}

void KivoEngine::setConnectionRecord(std::shared_ptr<Kivo::Connection> record)
{
    std::atomic_store(&m_link.record, std::move(record));
}

int32_t KivoEngine::writeVersion() const
{
    // Loaded once into a local, so a concurrent setConnectionRecord() cannot swap the record
    // between the check and the read. Without a record the version is 0.
    const auto record = connectionRecord();
    return record ? record->writeVersion.load() : 0;
}

KivoComms::ByteVector KivoEngine::sessionCertificateId() const
{
    const auto record = connectionRecord();
    if (!record)
        return {};
    // The named local keeps the returned handle alive while the certificate behind it is tested
    // and read. No certificate gives an empty id.
    const auto certificate = record->lockedCertificate();
    return *certificate ? KivoComms::certificateId(**certificate) : KivoComms::ByteVector();
}

// ---- shared operations

void KivoEngine::attachParameterSet(const std::shared_ptr<Kivo::ParameterSet>& set)
{
    if (!set)
        return;
    // UniqueConnection lets the same set be attached repeatedly without its signals being
    // delivered twice.
    connect(set.get(), &Kivo::ParameterSet::parameterChanged, this, &KivoEngine::parameterUpdated,
            Qt::UniqueConnection);
    connect(set.get(), &Kivo::ParameterSet::transactionsExecuted, this, &KivoEngine::transactionsExecuted,
            Qt::UniqueConnection);
    // Direct: the set waits for the answer on the thread that asks.
    connect(set.get(), &Kivo::ParameterSet::askQuestion, this, &KivoEngine::onAskQuestionRequested,
            static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection));
    // Runs last, so signals it may emit already have their receivers connected.
    set->reportAppliedFixes();
}

TraceHeaders KivoEngine::traceHeaders(const std::shared_ptr<TraceSpan>& transaction)
{
    return transaction ? transaction->headers() : TraceHeaders();
}

std::shared_ptr<TraceSpan> KivoEngine::startTransactionFromHeaders(const QString& name, const QString& operation,
                                                                   const TraceHeaders& headers)
{
    return m_tracing->startTransactionFromHeaders(name, operation, headers);
}

void KivoEngine::reportFailure(const QString& key, const QString& text, const std::shared_ptr<TraceSpan>& transaction)
{
    // With a transaction the failure is recorded on it as status and tag; without one it goes out
    // as a standalone exception, so a null transaction does not lose it.
    if (transaction) {
        transaction->setStatus(TraceSpan::Status::InternalError);
        transaction->setTag(key, text);
    } else {
        m_tracing->captureException(key, text);
    }
}

void KivoEngine::reportSpanFailure(const QString& key, const QString& text, const std::shared_ptr<TraceSpan>& span)
{
    reportFailure(key, text, span);
}

UpdateManager* KivoEngine::ensureUpdateManager()
{
    // Created on first use and owned by the engine; callers get a plain pointer and must not
    // delete it. Its signals are connected only here, once.
    if (!m_updateManager) {
        const KivoCoreAPI* core = kivoCoreApi();
        m_updateManager = std::make_unique<UpdateManager>(core ? *core : *KivoCore::create());
        connect(m_updateManager.get(), &UpdateManager::updatesAvailable, this, &KivoEngine::updatesAvailable);
        connect(m_updateManager.get(), &UpdateManager::loadNewFilesInBackground, this,
                &KivoEngine::reloadFilesAfterBackgroundUpdate);
    }
    return m_updateManager.get();
}

void KivoEngine::requireAccessLevel(int minimum) const
{
    // The minimum itself is enough: with minimum 3, level 3 passes and level 2 throws.
    if (AccessLevels::instance()->currentAccessLevel() < minimum)
        throw EngineException(EngineError::GenericOperationError, QStringLiteral("insufficient access level"));
}


// Closing documents and bundles: the unsaved-changes question first, the
// chair's link dropped with its document, the remote entry kept empty for
// the next connection.
#include "engine/core/KivoEngine.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/system/System.h"

#include <algorithm>

bool KivoEngine::close(size_t handle, const TraceHeaders& headers)
{
    const auto transaction = startTransactionFromHeaders(QStringLiteral("Close"), QStringLiteral("close"), headers);
    const auto finish = [&transaction] {
        if (transaction)
            transaction->finish();
    };
    const uint32_t id = static_cast<uint32_t>(handle);
    if (const auto system = getSystem(id)) {
        const auto span = transaction ? transaction->startChild(QStringLiteral("close"), QStringLiteral("Close system"))
                                      : nullptr;
        const bool mayDrop = handleConnectionModified(system);
        if (!mayDrop) {
            if (span)
                span->finish();
            setTaskFailed();
            finish();
            return false;
        }
        if (system == remoteSystem())
            disconnectRemoteConnection(false);
        removeDocument(system);
        emit documentClosed(id);
        if (span)
            span->finish();
        finish();
        return taskSucceeded();
    }
    const auto span = transaction ? transaction->startChild(QStringLiteral("close"), QStringLiteral("Close bundle"))
                                  : nullptr;
    if (const auto bundle = getBundle(handle)) {
        auto& bundles = m_documents.bundles;
        bundles.erase(std::remove(bundles.begin(), bundles.end(), bundle), bundles.end());
    } else {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::close", 4831) << "no such document handle:" << id;
        emit documentClosed(id);
    }
    if (span)
        span->finish();
    finish();
    return taskSucceeded();
}

bool KivoEngine::closeAll(bool closeRemote)
{
    // From the last opened to the first, the chair's document last.
    for (;;) {
        const auto list = documents();
        std::shared_ptr<Kivo::System> last;
        if (list.size() >= 2)
            last = list.back();
        else if (closeRemote && !list.empty() && list.front())
            last = list.front();
        if (!last)
            break;
        if (!close(last->handle())) {
            setTaskFailed();
            return false;
        }
    }
    return taskSucceeded();
}

std::vector<uint> KivoEngine::openHandles() const
{
    std::vector<uint> handles;
    for (const auto& system : documents())
        if (system)
            handles.push_back(system->handle());
    for (const auto& bundle : m_documents.bundles)
        if (bundle)
            handles.push_back(bundle->handle());
    return handles;
}

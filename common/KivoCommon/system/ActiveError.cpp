#include "KivoCommon/system/ActiveError.h"

#include "KivoCommon/system/Node.h"

#include <QtGlobal>

namespace Kivo {

ActiveError::ActiveError(const ActiveErrorRecord& entry, std::shared_ptr<Node> node)
    : EventBase(entry.code, entry.subcode)
    , m_address(entry.nodeAddress)
    , m_rawCode(uint16_t(entry.code | (uint16_t(entry.subcode) << 8)))
    , m_node(node)
{
    setGrouping(qtTrId("gui.screens.chair_log.title.active_errors"));
    setModule(node ? node->variantName() : QString());
}

ActiveError::~ActiveError() = default;

QString ActiveError::toString() const
{
    const std::shared_ptr<ActiveError> self = sharedSelf();
    std::lock_guard<std::recursive_mutex> lock(proxyMutex());
    return EventBase::toString();
}

} // namespace Kivo

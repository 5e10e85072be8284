#pragma once

#include "KivoCommon/system/EventBase.h"
#include "KivoCommon/system/LogRecords.h"
#include "KivoCommon/system/QObjectProxy.h"

#include <cstdint>
#include <memory>

namespace Kivo {

class Node;

// An error active on the chair now, with the module that reported it (held
// weakly: an error does not keep its node alive). Grouped under the
// "active errors" title; no time, flags or data.
//
// Thread affinity: built on the engine thread; properties readable from any
// thread (they do not change after construction).
class ActiveError : public EventBase, public QObjectProxy<ActiveError, 0>, public std::enable_shared_from_this<ActiveError>
{
    Q_OBJECT
    Q_PROPERTY(int address READ address CONSTANT)

public:
    ActiveError(const ActiveErrorRecord& entry, std::shared_ptr<Node> node);
    ~ActiveError() override;

    int address() const { return m_address; }
    // The record's code (low byte) and subcode (high byte) as they came.
    uint16_t rawCode() const { return m_rawCode; }
    // Null when gone or never set.
    std::shared_ptr<Node> node() const { return m_node.lock(); }
    QString toString() const;

private:
    int m_address;
    uint16_t m_rawCode;
    std::weak_ptr<Node> m_node;
};

} // namespace Kivo

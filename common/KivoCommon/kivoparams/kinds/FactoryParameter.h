#pragma once

#include "KivoCommon/kivoparams/values/ScalarValue.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>

namespace Kivo {

class Node;

// One hardware (factory) parameter of a node: a fixed id and value that the
// node reports about itself and that configuration images store. It belongs
// to no parameter set and has none of a Parameter's behaviour. Made from the
// node's version information, a document's "hw_parameters" rows or a node's
// defaults; owned by a shared pointer in the node's list.
//
// Thread affinity: id and value never change, so they may be read from any
// thread; the node link is set once, by the node that adds it, before the
// parameter is shared.
class FactoryParameter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint id READ id CONSTANT)
    Q_PROPERTY(Kivo::ScalarValue value READ value CONSTANT)
    Q_PROPERTY(uint rawValue READ rawValue CONSTANT)
    Q_PROPERTY(double doubleValue READ doubleValue CONSTANT)

public:
    // (id, raw value); no parent; the object name is the decimal text of
    // the id's low 16 bits.
    explicit FactoryParameter(std::pair<uint32_t, uint32_t> idAndRawValue);

    uint id() const { return m_id; }
    uint rawValue() const { return m_rawValue; }
    // The raw value as a Q15.16 word, never null.
    ScalarValue value() const { return m_value; }
    // raw x 2^-16 (the word read as signed).
    double doubleValue() const { return m_value.toDouble(); }
    // "<id>: <doubleValue>", the number in Qt's "g" format.
    QString text() const;

    // The node that holds it; empty until the node adds it.
    std::shared_ptr<Node> node() const { return m_node.lock(); }
    void setNode(std::weak_ptr<Node> node) { m_node = std::move(node); }

private:
    uint32_t m_id;
    uint32_t m_rawValue;
    ScalarValue m_value;
    std::weak_ptr<Node> m_node;
};

} // namespace Kivo

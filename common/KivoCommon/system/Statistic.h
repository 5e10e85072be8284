#pragma once

#include "KivoCommon/qdx/StatisticDefinition.h"
#include "KivoCommon/system/QObjectProxy.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Kivo {

// One value of the chair's statistics recorder with its definition from the
// metadata database, formatted for the diagnostics and home pages.
//
// Kind, from the definition's data type (trimmed): "Q15.16" 0, "Dealer Data
// Timestamp" 2, anything else (also no definition) 1, integer. Units "s"
// give a duration (days and hh:mm:ss); kind 2 holds a time in its low 31
// bits when bit 31 is set. Raw values are unsigned 32-bit words and are
// scaled once, in 64-bit arithmetic.
//
// Thread affinity: built on the engine thread; immutable afterwards, so its
// properties may be read from any thread. The definition list is read once
// per process, on first use.
class Statistic : public QObject, public QObjectProxy<Statistic, 0>, public std::enable_shared_from_this<Statistic>
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString value READ value CONSTANT)
    Q_PROPERTY(QString group READ group CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty CONSTANT)
    Q_PROPERTY(bool isHidden READ isHidden CONSTANT)

public:
    enum Kind { Q1516 = 0, Integer = 1, DealerDataTimestamp = 2 };

    // The definition of that id (as a 16-bit number) from the process's list.
    Statistic(uint32_t id, uint32_t rawValue);
    // The same from another list of definitions.
    Statistic(uint32_t id, uint32_t rawValue, const StatisticDefinitions& definitions);
    ~Statistic() override;

    QString name() const { return m_definition.name; }
    QString value() const { return (this->*m_formatter)(); }
    QString group() const { return m_definition.grouping; }
    QString message() const { return m_definition.description; }
    bool isEmpty() const { return m_isEmpty; }
    bool isHidden() const { return m_definition.hidden; }

    uint32_t id() const { return m_id; }
    uint32_t rawValue() const { return m_rawValue; }
    int kind() const { return m_kind; }
    // Kind 0: the raw word as Q15.16 (unscaled); kind 1: the unsigned word
    // times the scale, truncated; kind 2: 0.
    double numericValue() const;
    StatisticDefinition definition() const { return m_definition; }

    // The process's definitions, in database order.
    static const StatisticDefinitions& definitions();
    static std::vector<uint16_t> allStatisticIds();
    static std::vector<uint16_t> allStatisticIds(const StatisticDefinitions& definitions);
    static std::vector<uint16_t> statisticIdsInGroup(const QString& group);
    static std::vector<uint16_t> statisticIdsInGroup(const QString& group, const StatisticDefinitions& definitions);

    static int kindOf(const QString& dataType);

signals:
    void updated();

private:
    using Formatter = QString (Statistic::*)() const;

    QString plainText() const;
    QString timeDeltaText() const;
    QString dealerDataTimestampText() const;
    qint64 scaledWhole() const;

    Formatter m_formatter;
    StatisticDefinition m_definition;
    uint32_t m_id;
    uint32_t m_rawValue;
    bool m_isEmpty = true;
    int m_kind = Integer;
};

} // namespace Kivo

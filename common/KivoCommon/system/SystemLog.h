#pragma once

#include "KivoCommon/system/EventBase.h"
#include "KivoCommon/system/LogRecords.h"
#include "KivoCommon/system/QObjectProxy.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <memory>
#include <vector>

namespace Kivo {

// One record of one of the chair's event logs, with its time stamp, the
// module identity it names, its state flags, its event bytes and its place
// in the log (sort order).
//
// Texts: module = the variant's short name; event data = "0x" and the bytes
// in upper-case hex; grouping = the relative date, or "@" + the lost-time
// text when the chair's clock was not set; timestamp = the local short
// date-time (" (ms: n)" appended at the engineering level), or, without a
// set clock, the time since the clock reset as days and hh:mm:ss.
//
// Thread affinity: built on the engine thread, read on the GUI thread
// through its properties; toString() and eventData() take the recursive
// mutex and need the entry to be owned by a shared pointer.
class SystemLog : public EventBase, public QObjectProxy<SystemLog, 0>, public std::enable_shared_from_this<SystemLog>
{
public:
    // The event bytes are moved out of entry. Relative dates are taken
    // against now (the current time when null).
    SystemLog(EventLogRecord&& entry, int sortOrder, const QDateTime& now = QDateTime());
    ~SystemLog() override;

    // "yyyy/MM/dd hh:mm:ss, " (UTC) then the event text; "---" without a valid time.
    QString toString() const;
    QByteArray eventData() const;
    int sortOrder() const { return m_sortOrder; }

    // The record's time in UTC; invalid when it has none.
    QDateTime dateTime() const;
    const EventLogRecord& record() const { return m_record; }

private:
    void fillTexts(const QDateTime& now);
    QByteArray dataBytes() const;

    EventLogRecord m_record;
    int m_sortOrder;
};

// The engine's order of a log it has read: greatest sort order first.
bool systemLogBySortOrderDescending(const std::shared_ptr<SystemLog>& a, const std::shared_ptr<SystemLog>& b);

} // namespace Kivo

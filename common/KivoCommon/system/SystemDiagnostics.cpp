// System: logs, events, statistics, chair configurations and the copy of a
// chair's non-parameter information.
#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/system/System.h"

#include <algorithm>

namespace Kivo {

namespace {

// Null stays null; otherwise the copy gets a record of its own and shares nothing with the
// source's pointer.
template <typename T>
std::shared_ptr<const T> copyOf(const std::shared_ptr<const T>& record)
{
    return record ? std::make_shared<const T>(*record) : nullptr;
}

std::shared_ptr<Node> copyOfNode(const Node& source)
{
    auto copy = std::make_shared<Node>(source.identity(), copyOf(source.versionInfo()), copyOf(source.assetRecord()),
                                       copyOf(source.angleSensorRecord()));
    // A copy saved to a document must not lose the module's factory values.
    for (const std::shared_ptr<FactoryParameter>& parameter : source.hardwareParameters()) {
        // Null entries are skipped; the others are rebuilt from id and raw value alone.
        if (parameter)
            copy->addHardwareParameter(
                std::make_shared<FactoryParameter>(std::make_pair(uint32_t(parameter->id()), uint32_t(parameter->rawValue()))));
    }
    return copy;
}

// The two containers must differ: the target is emptied before the source is read, so copying a
// log onto itself would lose it.
void copyLog(const Container<SystemLog>& from, Container<SystemLog>& to)
{
    to.clear();
    for (const std::shared_ptr<SystemLog>& entry : from.snapshot()) {
        // A local copy, so the move below cannot empty the source entry's record.
        EventLogRecord record = entry->record();
        to.add(std::make_shared<SystemLog>(std::move(record), entry->sortOrder()));
    }
}

} // namespace

void System::setErrorLog(std::vector<std::shared_ptr<SystemLog>>&& entries)
{
    // No rebuild is needed, because updateEvents takes nothing from the error log.
    m_errorLog->replaceAll(std::move(entries));
}

void System::setEventLog(std::vector<std::shared_ptr<SystemLog>>&& entries, bool rebuildEvents)
{
    m_eventLog->replaceAll(std::move(entries));
    // A caller that replaces both the event log and the active errors can pass false the first
    // time and rebuild once with the second. Until then the merged list still holds the old
    // entries.
    if (rebuildEvents)
        updateEvents();
}

void System::setConfigurationLog(std::vector<std::shared_ptr<SystemLog>>&& entries)
{
    m_configurationLog->replaceAll(std::move(entries));
}

void System::setActiveErrors(std::vector<std::shared_ptr<ActiveError>>&& errors, bool rebuildEvents)
{
    m_activeErrors->replaceAll(std::move(errors));
    if (rebuildEvents)
        updateEvents();
}

void System::updateEvents()
{
    m_events->clear();
    // The merged list shares the entry objects with its source containers; they are not copied.
    for (const std::shared_ptr<ActiveError>& error : m_activeErrors->snapshot())
        m_events->add(error);
    for (const std::shared_ptr<SystemLog>& entry : m_eventLog->snapshot())
        m_events->add(entry);
}

void System::clearLogs(bool alsoActiveErrors)
{
    m_eventLog->clear();
    m_errorLog->clear();
    m_configurationLog->clear();
    m_events->clear();
    if (alsoActiveErrors) {
        m_activeErrors->clear();
        return;
    }
    // The errors stay but the merged list was emptied above, so they are put back; it then holds
    // errors only.
    for (const std::shared_ptr<ActiveError>& error : m_activeErrors->snapshot())
        m_events->add(error);
}

void System::setStatistics(std::vector<std::shared_ptr<Statistic>>&& statistics)
{
    // Groups in text order, each by sort order; one stable pass keeps equal
    // entries in the order they came.
    std::stable_sort(statistics.begin(), statistics.end(),
                     [](const std::shared_ptr<Statistic>& a, const std::shared_ptr<Statistic>& b) {
                         const StatisticDefinition da = a->definition();
                         const StatisticDefinition db = b->definition();
                         // Entries must not be null. The text comparison goes by character code,
                         // so "Z" sorts before "a"; B/1, A/2, A/1 become A/1, A/2, B/1.
                         if (da.grouping != db.grouping)
                             return da.grouping < db.grouping;
                         return da.sortOrder < db.sortOrder;
                     });
    m_statistics->replaceAll(std::move(statistics));
    emit statsChanged();
}

void System::updateChairConfigs(std::vector<std::shared_ptr<ChairConfigSlot>>&& incomingSlots)
{
    bool changed = false;
    for (size_t i = 0; i < incomingSlots.size(); ++i) {
        const std::shared_ptr<ChairConfigSlot>& incoming = incomingSlots[i];
        // Slots are matched by position: with two held and three incoming, the first two are
        // updated and the third, for which this is null, is appended.
        const std::shared_ptr<ChairConfigSlot> existing = m_chairConfigs->at(i);
        if (!existing) {
            m_chairConfigs->add(incoming);
            changed = true;
            continue;
        }
        const QString name = incoming->chairConfigSlotName().trimmed();
        // Compared before the setters below make both sides equal. An incoming " Seat " does not
        // differ from a stored "Seat", and a change found in an earlier slot is kept.
        changed = changed || existing->isChairConfigSlotEmpty() != incoming->isChairConfigSlotEmpty()
                  || existing->chairConfigSlotName() != name;
        existing->setChairConfigSlotEmpty(incoming->isChairConfigSlotEmpty());
        existing->setChairConfigSlotName(name);
    }
    // One signal covers the whole batch, and none goes out when every slot matched.
    if (changed)
        emit chairConfigsChanged();
}

// The other system must not be this one, since each container is emptied before its source is
// read. The configuration log and the parameter set are left alone.
void System::copyNonParameterInfoFrom(const System& other)
{
    {
        const QDateTime time = other.diagnosticsReadTime();
        const QString text = other.diagnosticsParameterText();
        const uint8_t errorState = other.diagnosticsErrorState();
        QString remoteName;
        {
            // This lock ends before the system's own is taken, so the two mutexes are never held
            // together and two systems copying from each other cannot deadlock here.
            std::lock_guard<std::mutex> lock(other.m_valuesMutex);
            remoteName = other.m_remoteName;
        }
        std::lock_guard<std::mutex> lock(m_valuesMutex);
        m_diagnosticsParameterText = text;
        m_diagnosticsReadTime = time;
        m_diagnosticsErrorState = errorState;
        m_remoteName = remoteName;
    }
    m_statistics->clear();
    // Rebuilt from id and raw value, so the definitions come from the process's list even if the
    // source used another. The source's order is kept.
    for (const std::shared_ptr<Statistic>& statistic : other.m_statistics->snapshot())
        m_statistics->add(std::make_shared<Statistic>(statistic->id(), statistic->rawValue()));
    copyLog(*other.m_eventLog, *m_eventLog);
    copyLog(*other.m_errorLog, *m_errorLog);
    // The nodes come before the active errors, because findNodeById below must find this system's
    // copies and not an earlier chair's nodes.
    m_nodes->clear();
    for (const std::shared_ptr<Node>& node : other.nodeSnapshot())
        m_nodes->add(copyOfNode(*node));
    m_activeErrors->clear();
    for (const std::shared_ptr<ActiveError>& error : other.m_activeErrors->snapshot()) {
        ActiveErrorRecord record;
        // The raw code holds the code in its low byte and the subcode above it: 0x0312 splits into
        // code 0x12 and subcode 0x03.
        record.code = uint8_t(error->rawCode() & 0xFF);
        record.subcode = uint8_t(error->rawCode() >> 8);
        record.nodeAddress = uint8_t(error->address());
        m_activeErrors->add(std::make_shared<ActiveError>(record, findNodeById(record.nodeAddress)));
    }
    // Comes last, since it merges the event log and active errors just copied.
    updateEvents();
}

} // namespace Kivo

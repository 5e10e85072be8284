/*
 * Answers calls on a local radio from the shared SimWorld, whose data is read and changed here
 * only with its mutex held. Queries fill their output and return a result code at once, while
 * pairing and inquiry return BtOk first and report their outcome later through events posted to
 * the manager. Pairing goes from pair() through a posted task to authenticate(), whose queued
 * callback asks the handler and then reports the result. An inquiry keeps the radio's index in
 * discoveringRadios until its end task removes it. Event handlers run with the lock released, as a
 * std::mutex can't be taken twice by one thread.
 */
#include "bluetooth/sim/SimRadio.h"

#include "bluetooth/kit/BtKit.h"
#include "bluetooth/kit/BtManager.h"
#include "bluetooth/sim/SimManager.h"
#include "bluetooth/sim/SimWorld.h"

#include <utility>

namespace KivoBluetooth {

namespace {
// The number both sides show during a numeric comparison.
constexpr quint32 ComparisonNumber = 482913;
// An inquiry length unit of the radio stack, in ms.
constexpr int InquiryUnitMs = 1280;
} // namespace

SimRadio::SimRadio(std::shared_ptr<SimWorld> world, SimManager& manager, int index)
    : m_world(std::move(world))
    , m_manager(manager)
    , m_index(index)
{
}

bool SimRadio::isAvailable() const
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    return m_world->radioAvailable(m_index);
}

BtStackKind SimRadio::stackKind() const
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    return m_world->radios.at(m_index).stack;
}

int SimRadio::getAddress(QBluetoothAddress& address) const
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    address = m_world->radios.at(m_index).address;
    return BtOk;
}

int SimRadio::getName(QString& name) const
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    name = m_world->radios.at(m_index).name;
    return BtOk;
}

// The counter goes up before the checks, so a call refused for an absent radio or an unknown
// address is counted too. device is null on every result but BtOk, and callers use the pointer
// only while they hold the lock.
int SimRadio::reach(const QBluetoothAddress& address, SimWorld::Device*& device, int* counter)
{
    device = nullptr;
    if (counter)
        ++*counter;
    if (!m_world->radioAvailable(m_index))
        return BtRadioUnavailable;
    device = m_world->device(address);
    return device ? BtOk : BtDeviceUnknown;
}

int SimRadio::getRemoteClassOfDevice(const QBluetoothAddress& address, quint32& classOfDevice)
{
    classOfDevice = 0;
    std::lock_guard<std::mutex> lock(m_world->mutex);
    SimWorld::Device* device = nullptr;
    const int result = reach(address, device);
    if (result == BtOk)
        classOfDevice = device->spec.classOfDevice;
    return result;
}

int SimRadio::getRemoteName(const QBluetoothAddress& address, QString& name)
{
    name.clear();
    std::lock_guard<std::mutex> lock(m_world->mutex);
    SimWorld::Device* device = nullptr;
    const int result = reach(address, device);
    if (result != BtOk)
        return result;
    // A hidden name gives the same code as an address the world doesn't know, so the result alone
    // can't tell the two apart; name stays empty in both cases.
    if (device->nameHidden)
        return BtDeviceUnknown;
    name = device->spec.name;
    return BtOk;
}

int SimRadio::getRemotePaired(const QBluetoothAddress& address, bool& paired)
{
    paired = false;
    std::lock_guard<std::mutex> lock(m_world->mutex);
    SimWorld::Device* device = nullptr;
    const int result = reach(address, device, &m_world->stats.pairedQueries);
    if (result == BtOk)
        paired = device->spec.paired;
    return result;
}

int SimRadio::pair(const QBluetoothAddress& device)
{
    {
        // The inner scope frees the lock before the task is posted. d isn't used past it: the task
        // carries the address and looks the device up again.
        std::lock_guard<std::mutex> lock(m_world->mutex);
        SimWorld::Device* d = nullptr;
        if (const int result = reach(device, d, &m_world->stats.pairs); result != BtOk)
            return result;
        // A non-zero pairFailure fails the call itself, with no task and no event. It is not reset
        // here, so the next call fails the same way while it stays set.
        if (d->pairFailure != 0)
            return d->pairFailure;
    }
    m_manager.postTask(0, [this, device] { authenticate(device); });
    return BtOk;
}

void SimRadio::authenticate(const QBluetoothAddress& device)
{
    SimPairingMethod method;
    QString expectedPin;
    {
        std::lock_guard<std::mutex> lock(m_world->mutex);
        const SimWorld::Device* d = m_world->device(device);
        // The device can have left the world since pair() returned BtOk, so this failure has to be
        // reported by an event.
        if (!d) {
            m_manager.post([this, device](BtManagerEvents& e) {
                e.onAuthenticationCompleted(this, device, BtHostUnreachable);
            });
            return;
        }
        // Copied under the lock, so the queued callback needs no device pointer that could go
        // stale while it waits.
        method = d->spec.pairing;
        expectedPin = d->spec.pin;
    }
    // The pairing request is answered inside the event, as a stack's callback is.
    m_manager.post([this, device, method, expectedPin](BtManagerEvents& e) {
        int result = BtAuthenticationFailed;
        if (method == SimPairingMethod::Ssp) {
            bool confirm = false;
            {
                std::lock_guard<std::mutex> lock(m_world->mutex);
                ++m_world->stats.numericComparisons;
            }
            // Called without the lock, so the handler may call radio methods that take it. confirm
            // starts as false: a handler that leaves it alone rejects the pairing.
            e.onNumericComparison(this, device, ComparisonNumber, confirm);
            result = confirm ? BtOk : BtAuthenticationRejected;
        } else {
            QString pin;
            {
                std::lock_guard<std::mutex> lock(m_world->mutex);
                ++m_world->stats.pinRequests;
            }
            e.onPinRequest(this, device, pin);
            // An empty answer fails even if the device expects an empty PIN, so a handler that
            // supplies nothing never pairs.
            result = (!pin.isEmpty() && pin == expectedPin) ? BtOk : BtAuthenticationFailed;
        }
        if (result == BtOk) {
            std::lock_guard<std::mutex> lock(m_world->mutex);
            // Looked up again because the lock was free while the handler ran. The device is
            // marked before the completion event, so that event's handler already finds it paired.
            if (SimWorld::Device* d = m_world->device(device))
                d->spec.paired = true;
        }
        e.onAuthenticationCompleted(this, device, result);
    });
}

int SimRadio::unpair(const QBluetoothAddress& device)
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    SimWorld::Device* d = nullptr;
    if (const int result = reach(device, d, &m_world->stats.unpairs); result != BtOk)
        return result;
    if (!d->spec.paired)
        return BtNotPaired;
    d->spec.paired = false;
    return BtOk;
}

int SimRadio::discover(quint8 length)
{
    SimInquiryPlan plan;
    {
        std::lock_guard<std::mutex> lock(m_world->mutex);
        ++m_world->stats.discovers;
        if (!m_world->radioAvailable(m_index))
            return BtRadioUnavailable;
        if (m_world->discoveringRadios.count(m_index))
            return BtDiscoveryRunning;
        // The exchange resets the failure to 0, so it hits one call only. Returning here leaves
        // the radio unmarked and the next inquiry plan unused.
        if (m_world->discoverFailure != 0)
            return std::exchange(m_world->discoverFailure, 0);
        if (!m_world->inquiries.empty()) {
            plan = m_world->inquiries.front();
            m_world->inquiries.pop_front();
        } else {
            // Without a scripted plan, every discoverable device is found in the world's order,
            // and the plan keeps its defaults: result 0 and duration 0.
            for (const SimWorld::Device& d : m_world->devices)
                if (d.spec.discoverable)
                    plan.finds.append(d.spec.address);
        }
        // Marked under the same lock as the check above, so two calls can't both start an inquiry
        // on this radio. Other indexes are unaffected.
        m_world->discoveringRadios.insert(m_index);
    }
    // With LengthBasedDuration a length of 8 gives 8 * 1280 = 10240 ms; a plan with durationMs 500
    // takes 500 ms whatever the length.
    const int duration = plan.durationMs == SimInquiryPlan::LengthBasedDuration ? length * InquiryUnitMs
                                                                                : plan.durationMs;
    m_manager.post([this](BtManagerEvents& e) { e.onDiscoveringStarted(this); });
    for (const QBluetoothAddress& address : plan.finds)
        m_manager.post([this, address](BtManagerEvents& e) { e.onDeviceFound(this, address); });
    const int result = plan.result;
    m_manager.postTask(duration, [this, result] {
        {
            // The mark goes before the completion event is posted, so a handler of that event can
            // start the next inquiry.
            std::lock_guard<std::mutex> lock(m_world->mutex);
            m_world->discoveringRadios.erase(m_index);
        }
        m_manager.post([this, result](BtManagerEvents& e) { e.onDiscoveringCompleted(this, result); });
    });
    return BtOk;
}

int SimRadio::enumerateServices(const QBluetoothAddress& device, const std::optional<QBluetoothUuid>& uuid,
                                QVector<BtServiceRecord>& records)
{
    records.clear();
    std::lock_guard<std::mutex> lock(m_world->mutex);
    ++m_world->stats.serviceEnumerations;
    if (!m_world->radioAvailable(m_index))
        return BtRadioUnavailable;
    const SimWorld::Device* d = m_world->device(device);
    // Differs from reach(), which gives BtDeviceUnknown for an address that isn't in the world.
    if (!d)
        return BtHostUnreachable;
    const QString key = uuid ? uuid->toString() : QString();
    // A failure stored for the requested UUID is tried first, then the one under the default key,
    // which applies with or without a UUID. Neither is removed, so it also fails later calls.
    for (const QString& failing : {key, QString()}) {
        const auto failure = d->enumerationFailures.find(failing);
        if (failure != d->enumerationFailures.end())
            return failure->second;
    }
    // Without a UUID all records are copied. A UUID that matches none still gives BtOk, with
    // records empty.
    for (const BtServiceRecord& record : d->spec.services)
        if (!uuid || record.uuid == *uuid)
            records.append(record);
    return BtOk;
}

} // namespace KivoBluetooth

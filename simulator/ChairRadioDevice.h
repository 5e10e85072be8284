#pragma once

#include "simulator/ChairOutput.h"
#include "simulator/ChairRadioSpec.h"

#include "bluetooth/kit/BtKit.h"
#include "bluetooth/sim/SimPeer.h"
#include "bluetooth/sim/SimSpecs.h"

#include <QBluetoothAddress>
#include <QString>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>

class QObject;
class QThread;

namespace KivoBluetooth {
class ClockTimer;
class Clock;
class SimBtKit;
} // namespace KivoBluetooth

namespace KivoChairSim {

class SimulatedChair;

// The simulated chair as a device of the simulated Bluetooth kit: an access
// key of the chair class that an inquiry finds, that pairs, that publishes the
// chair's serial service {abb03ddb-b693-4844-bc79-0e5a54058248} on channel 4
// and behind whose links the chair answers (ChairRadioPeer). The chair's
// outputs are played at their delays on the kit's clock; the link closes no
// earlier than CloseGapMs after the last bytes sent on it, as a key does not
// drop what it has just sent. After a mode switch the chair is out of reach
// for the offline time, then back, and it calls in to the program's listening
// service as a rebooted key does: while nobody listens it calls again every
// CallInRetryMs, CallInAttempts times in all, and stops once it is called.
//
// Thread-safe. The delays run on a thread of its own ("thread_simChairRadio"),
// whose timers the kit's clock drives; the links' calls come on the
// Bluetooth-stack thread. Taking it away (destruction) removes the device from
// the kit.
class ChairRadioDevice : public std::enable_shared_from_this<ChairRadioDevice>
{
public:
    static constexpr quint8 Channel = 4;
    static constexpr int CloseGapMs = 50;
    static constexpr int CallInRetryMs = 1000;
    static constexpr int CallInAttempts = 20;

    using Spec = ChairRadioSpec;

    static KivoBluetooth::BtServiceRecord serviceRecord();

    // Adds the device to the kit and serves it.
    static std::shared_ptr<ChairRadioDevice> plugIn(std::shared_ptr<KivoBluetooth::SimBtKit> kit,
                                                    std::shared_ptr<SimulatedChair> chair, Spec spec = Spec());
    ~ChairRadioDevice();

    ChairRadioDevice(const ChairRadioDevice&) = delete;
    ChairRadioDevice& operator=(const ChairRadioDevice&) = delete;

    QBluetoothAddress address() const { return m_spec.address; }
    QString name() const { return m_spec.name; }
    SimulatedChair& chair() const { return *m_chair; }
    // Rebooting: out of reach.
    bool isAway() const { return m_away.load(); }
    // Links the chair answered on, and calls in that a listening service took.
    int linksOpened() const { return m_linksOpened.load(); }
    int callsIn() const { return m_callsIn.load(); }

    // For the chair's links (Bluetooth-stack thread).
    void linkOpened();
    void play(const std::shared_ptr<KivoBluetooth::SimPeerLink>& link, const ChairOutputs& outputs);
    void forget(const KivoBluetooth::SimPeerLink* link);
    // The chair went down on the link, which the radio has not seen end yet:
    // nothing on it reaches the chair.
    bool hasLeft(const KivoBluetooth::SimPeerLink* link) const;

    // The key calls the program by itself, as after a reboot (the same
    // attempts); nothing while it is away.
    void callInNow();

private:
    struct Due
    {
        qint64 atMs = 0;
        quint64 order = 0;
        std::weak_ptr<KivoBluetooth::SimPeerLink> link;
        const KivoBluetooth::SimPeerLink* key = nullptr;
        ChairOutput output;
    };

    ChairRadioDevice(std::shared_ptr<KivoBluetooth::SimBtKit> kit, std::shared_ptr<SimulatedChair> chair, Spec spec);

    void addToKit(bool paired);
    std::shared_ptr<KivoBluetooth::SimPeer> makePeer();
    // Plays what is due now, in order; true when the chair went away.
    bool runDue(std::chrono::milliseconds& offline);
    void goAway(std::chrono::milliseconds offline);
    void comeBack();
    // One call to the listening service; the next is armed while attempts are left.
    void callIn();
    // Restarts the timers on the device's thread for the next output and
    // the return; with no lock held.
    void arm();
    void onDeviceThread(const std::function<void()>& work);

    const std::shared_ptr<KivoBluetooth::SimBtKit> m_kit;
    const std::shared_ptr<SimulatedChair> m_chair;
    const std::shared_ptr<KivoBluetooth::Clock> m_clock;
    Spec m_spec;

    QThread* m_thread = nullptr;
    QObject* m_context = nullptr; // on m_thread
    std::unique_ptr<KivoBluetooth::ClockTimer> m_outputTimer;
    std::unique_ptr<KivoBluetooth::ClockTimer> m_returnTimer;
    std::unique_ptr<KivoBluetooth::ClockTimer> m_callInTimer;

    std::mutex m_runMutex; // one player at a time keeps the outputs in order
    mutable std::mutex m_mutex;
    std::deque<Due> m_due;
    std::map<const KivoBluetooth::SimPeerLink*, qint64> m_lastSendMs;
    std::set<const KivoBluetooth::SimPeerLink*> m_left;
    quint64 m_order = 0;
    qint64 m_returnAtMs = -1;
    bool m_paired = false;
    int m_callInsLeft = 0;
    std::atomic<bool> m_away{false};
    std::atomic<int> m_linksOpened{0};
    std::atomic<int> m_callsIn{0};
};

} // namespace KivoChairSim

#pragma once

#include <mutex>

namespace KivoBluetooth {

class BtManager;
class BtRadio;

// The task's selected radio: the first available radio of the manager, chosen
// at the first lookup that finds one and kept until forget(), even when it goes
// away later. Thread-safe: the task thread and the direct radio queries of
// other threads look up at the same time.
class RadioSelector
{
public:
    // The selected radio, selecting one first when none is; null when the
    // manager has no available radio.
    BtRadio* lookup(BtManager* manager);
    // The selected radio without a lookup.
    BtRadio* selected() const;
    void forget();

private:
    mutable std::mutex m_mutex;
    BtRadio* m_selected = nullptr;
};

} // namespace KivoBluetooth

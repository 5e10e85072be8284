#include "bluetooth/stack/RadioSelector.h"

#include "bluetooth/kit/BtManager.h"
#include "bluetooth/kit/BtRadio.h"


namespace KivoBluetooth {

BtRadio* RadioSelector::lookup(BtManager* manager)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_selected || !manager)
        return m_selected;
    const int count = manager->radioCount();
    for (int index = 0; index < count; ++index) {
        BtRadio* radio = manager->radio(index);
        if (radio && radio->isAvailable()) {
            m_selected = radio;
            break;
        }
    }
    return m_selected;
}

BtRadio* RadioSelector::selected() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selected;
}

void RadioSelector::forget()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_selected = nullptr;
}

} // namespace KivoBluetooth

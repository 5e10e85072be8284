#include "KivoCommon/system/ChairConfigSlot.h"

namespace Kivo {

ChairConfigSlot::ChairConfigSlot(int slot, bool isEmpty, const QString& name)
    : QObject(nullptr)
    , m_slot(slot)
    , m_isEmpty(isEmpty)
    , m_name(name)
{
}

ChairConfigSlot::~ChairConfigSlot() = default;

void ChairConfigSlot::setChairConfigSlotEmpty(bool isEmpty)
{
    if (isEmpty == m_isEmpty)
        return;
    m_isEmpty = isEmpty;
    emit isChairConfigSlotEmptyChanged(m_isEmpty);
}

void ChairConfigSlot::setChairConfigSlotName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit chairConfigSlotNameChanged(m_name);
}

} // namespace Kivo

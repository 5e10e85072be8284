#pragma once

#include "KivoCommon/system/QObjectProxy.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Kivo {

// One of the chair's eight stored configuration slots as the home page and
// the chair-configuration views list it: its number, whether it is empty,
// and its name. Setters emit only when the value changes.
//
// Thread affinity: changed on the engine thread; GUI readers receive the
// notify signals queued.
class ChairConfigSlot : public QObject,
                        public QObjectProxy<ChairConfigSlot, 0>,
                        public std::enable_shared_from_this<ChairConfigSlot>
{
    Q_OBJECT
    Q_PROPERTY(int chairConfigSlotID READ chairConfigSlotID CONSTANT)
    Q_PROPERTY(bool isChairConfigSlotEmpty READ isChairConfigSlotEmpty WRITE setChairConfigSlotEmpty NOTIFY
                   isChairConfigSlotEmptyChanged)
    Q_PROPERTY(QString chairConfigSlotName READ chairConfigSlotName WRITE setChairConfigSlotName NOTIFY
                   chairConfigSlotNameChanged)

public:
    static constexpr int FirstSlot = 1;
    static constexpr int LastSlot = 8;

    // slot is 1 to 8.
    ChairConfigSlot(int slot, bool isEmpty, const QString& name);
    ~ChairConfigSlot() override;

    int chairConfigSlotID() const { return m_slot; }
    bool isChairConfigSlotEmpty() const { return m_isEmpty; }
    QString chairConfigSlotName() const { return m_name; }

    void setChairConfigSlotEmpty(bool isEmpty);
    void setChairConfigSlotName(const QString& name);

    static bool isValidSlot(int slot) { return slot >= FirstSlot && slot <= LastSlot; }

signals:
    void isChairConfigSlotEmptyChanged(bool isChairConfigSlotEmpty);
    void chairConfigSlotNameChanged(QString chairConfigSlotName);

private:
    const int m_slot;
    bool m_isEmpty;
    QString m_name;
};

} // namespace Kivo

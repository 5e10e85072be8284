#pragma once

#include "gui/models/QObjectModel.h"
#include "gui/models/QmlTypeBase.h"

#include "KivoCommon/system/ChairConfigSlot.h"

#include <QAbstractItemModel>
#include <QIdentityProxyModel>

#include <memory>

namespace Kivo {
class Parameter;
}

// The chair-configuration dialog's data: the System's eight configuration
// slots as a list (slot number, empty flag, name) and the slot in use, read
// from the chair's selected-slot parameter.
//
// slotsModel is one identity proxy for the object's whole life: a new
// System swaps its source (views reset), and it reads null while no System
// is held.
//
// Thread affinity: GUI thread. The slot records and the parameter live on
// the engine thread; their changes arrive queued.
class ChairConfigData : public QmlTypeBase
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* slotsModel READ slotsModel NOTIFY slotsModelChanged)
    Q_PROPERTY(int defaultSlot READ defaultSlot NOTIFY defaultSlotChanged)

public:
    // The chair's selected configuration slot (base id, channel prefix 1).
    static constexpr uint32_t DefaultSlotParameterId = 118;

    explicit ChairConfigData(QObject* parent = nullptr);
    ~ChairConfigData() override;

    QAbstractItemModel* slotsModel() const { return m_slotsModel; }
    int defaultSlot() const { return m_defaultSlot; }

    // The nearest whole slot of a parameter value, halves away from zero.
    static int slotOfValue(double value);

public slots:
    void updateSlotIndex();

signals:
    void slotsModelChanged(QAbstractItemModel* slotsModel);
    void defaultSlotChanged(int defaultSlot);

protected:
    void onSystemChanged() override;
    void onParameterSetChanged() override;

private:
    void setDefaultSlot(int slot);

    QAbstractItemModel* m_slotsModel = nullptr;
    int m_defaultSlot = 0;
    std::shared_ptr<Container<Kivo::ChairConfigSlot>> m_slots;
    std::unique_ptr<QObjectModel<Kivo::ChairConfigSlot>> m_slotModel;
    QIdentityProxyModel* m_proxy;
    std::weak_ptr<Kivo::Parameter> m_defaultSlotParameter;
};

/*
 * Feeds a view with a System's chair-configuration slots and the slot now selected. The two halves
 * are independent: onSystemChanged rebuilds the slot list behind the lasting proxy, while
 * onParameterSetChanged looks up the selected-slot parameter and follows it through
 * updateSlotIndex. Each half signals only when its value really changes.
 */
#include "gui/chairconfig/ChairConfigData.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <cmath>

ChairConfigData::ChairConfigData(QObject* parent)
    : QmlTypeBase(parent)
    , m_proxy(new QIdentityProxyModel(this))
{
}

ChairConfigData::~ChairConfigData()
{
    // The proxy must not outlive its source's notifications.
    m_proxy->setSourceModel(nullptr);
}

int ChairConfigData::slotOfValue(double value)
{
    // 2.4 gives 2 and 2.5 gives 3.
    return int(std::lround(value));
}

void ChairConfigData::onSystemChanged()
{
    QAbstractItemModel* shown = nullptr;
    if (system()) {
        // The new model first, then the proxy's source, then the old model goes.
        std::shared_ptr<Container<Kivo::ChairConfigSlot>> records = system()->chairConfigs();
        auto model = std::make_unique<QObjectModel<Kivo::ChairConfigSlot>>(records.get());
        m_proxy->setSourceModel(model.get());
        // The old model goes here, before m_slots lets go of the old records, because it was built
        // on a raw pointer to them.
        m_slotModel = std::move(model);
        m_slots = std::move(records);
        shown = m_proxy;
    }
    // Changing from one System to another leaves the pointer at m_proxy, so the signal fires only
    // when a System appears or goes.
    if (shown != m_slotsModel) {
        m_slotsModel = shown;
        emit slotsModelChanged(m_slotsModel);
    }
}

void ChairConfigData::onParameterSetChanged()
{
    const std::shared_ptr<Kivo::ParameterSet>& set = parameterSet();
    if (!set) {
        m_defaultSlotParameter.reset();
        setDefaultSlot(0);
        return;
    }
    const std::shared_ptr<Kivo::Parameter> parameter = set->findParameter(Kivo::PId(DefaultSlotParameterId, 1, false));
    m_defaultSlotParameter = parameter;
    if (parameter)
        connect(parameter.get(), &Kivo::Parameter::dataChanged, this, &ChairConfigData::updateSlotIndex,
                Qt::UniqueConnection);
    updateSlotIndex();
}

void ChairConfigData::updateSlotIndex()
{
    // The weak pointer may have expired; the last slot then stays as it was.
    const std::shared_ptr<Kivo::Parameter> parameter = m_defaultSlotParameter.lock();
    if (!parameter)
        return;
    setDefaultSlot(slotOfValue(parameter->wordValue().toDouble()));
}

void ChairConfigData::setDefaultSlot(int slot)
{
    if (slot == m_defaultSlot)
        return;
    m_defaultSlot = slot;
    emit defaultSlotChanged(m_defaultSlot);
}

#include "gui/devices/DeviceData.h"

#include "gui/devices/DeviceSortFilterProxyModel.h"
#include "gui/models/QObjectModel.h"

#include "engine/core/KivoEngine.h"
#include "engine/devices/RecentDevicesModel.h"

DeviceData::DeviceData(QObject* parent)
    : QmlTypeBase(parent)
    , m_devices(new DeviceSortFilterProxyModel(this))
{
}

DeviceData::~DeviceData()
{
    // The proxy goes before the model it reads.
    delete m_devices;
}

QAbstractItemModel* DeviceData::devices() const
{
    return m_devices;
}

void DeviceData::onEngineChanged()
{
    if (!m_kivoEngine)
        return;
    RecentDevicesModel* recent = m_kivoEngine->recentDevices();
    if (recent)
        showDevices(recent->devices());
}

void DeviceData::showDevices(std::shared_ptr<Container<RecentDevice>> container)
{
    if (!container)
        return;
    auto model = std::make_shared<QObjectModel<RecentDevice>>(container.get());
    m_devices->setSourceModelAndRoleNames(model.get(), {QByteArrayLiteral("name")});
    // The proxy reads the new model now: the old one may go.
    m_model = std::move(model);
    m_container = std::move(container);
}

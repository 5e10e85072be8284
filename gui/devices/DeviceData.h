#pragma once

#include "gui/models/QmlTypeBase.h"

#include <QAbstractItemModel>

#include <memory>

template <typename T>
class Container;
template <typename T>
class QObjectModel;
class DeviceSortFilterProxyModel;
class RecentDevice;

// The device list of the connection pane: the engine's recent and
// discovered access keys through a sorting filter proxy (devices, made once
// and never replaced). It needs no document handle.
//
// Thread affinity: GUI thread. The container and its records live on the
// engine thread; the model hears their changes queued.
class DeviceData : public QmlTypeBase
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* devices READ devices NOTIFY devicesChanged)

public:
    explicit DeviceData(QObject* parent = nullptr);
    ~DeviceData() override;

    QAbstractItemModel* devices() const;
    DeviceSortFilterProxyModel* proxy() const { return m_devices; }

    // Shows the keys of that container, replacing the earlier model; a null
    // container changes nothing.
    void showDevices(std::shared_ptr<Container<RecentDevice>> container);

signals:
    void devicesChanged(QAbstractItemModel* devices);

protected:
    void onEngineChanged() override;

private:
    DeviceSortFilterProxyModel* m_devices;
    // The model is held with the container it reads, which must outlive it.
    std::shared_ptr<Container<RecentDevice>> m_container;
    std::shared_ptr<QObjectModel<RecentDevice>> m_model;
};

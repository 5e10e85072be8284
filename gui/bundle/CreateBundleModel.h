#pragma once

#include "gui/bundle/BundleConfigListModel.h"
#include "gui/bundle/BundleFirmwareListModel.h"

#include <QObject>
#include <QString>

// What the bundle-creation dialog collects: the bundle's file name as the
// save dialog gave it, the configuration image files and the firmware.
// It only collects; the engine task builds and checks the bundle.
//
// Thread affinity: GUI thread.
class CreateBundleModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString bundleName READ bundleNameText WRITE set_bundleName NOTIFY bundleNameChanged)
    Q_PROPERTY(BundleFirmwareListModel* bundleFirmwareListModel READ bundleFirmwareListModel NOTIFY
                   bundleFirmwareListModelChanged)
    Q_PROPERTY(BundleConfigListModel* bundleConfigListModel READ bundleConfigListModel NOTIFY
                   bundleConfigListModelChanged)

public:
    explicit CreateBundleModel(QObject* parent = nullptr);

    QString bundleNameText() const { return m_bundleName; }
    BundleFirmwareListModel* bundleFirmwareListModel() const { return m_firmware; }
    BundleConfigListModel* bundleConfigListModel() const { return m_configs; }

    // The stored name (normally a file URL) as a local path.
    Q_INVOKABLE QString get_bundleName() const;
    Q_INVOKABLE QString filename(const QString& path) const;
    // The save dialog's choice with the bundle extension, unless it has it.
    Q_INVOKABLE static QString withBundleExtension(const QString& name);

public slots:
    bool set_bundleName(const QString& name);

signals:
    void bundleNameChanged(QString bundleName);
    // The list models never change; declared for QML's bindings.
    void bundleFirmwareListModelChanged();
    void bundleConfigListModelChanged();

private:
    QString m_bundleName;
    BundleFirmwareListModel* m_firmware;
    BundleConfigListModel* m_configs;
};

#pragma once

#include "gui/bundle/ConfigListModel.h"
#include "gui/bundle/FirmwareListModel.h"

#include "KivoCommon/bundle/Bundle.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantHash>

// What the bundle viewer shows of one bundle file: its configurations and
// firmware sets, read once when the name is set; and the save of one of
// its configurations as a configuration image file.
//
// Setting the name reads the file and replaces both list models (the old
// ones stay children until this object goes). A file that does not load
// says so through loadFailed instead of showing as an empty bundle.
//
// Thread affinity: GUI thread; the bundle is read and images are written
// there, synchronously.
class ViewBundleModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString bundleName READ bundleName WRITE setBundleName NOTIFY bundleNameChanged)
    Q_PROPERTY(ConfigListModel* configListModel READ configListModel NOTIFY configListModelChanged)
    Q_PROPERTY(FirmwareListModel* firmwareListModel READ firmwareListModel NOTIFY firmwareListModelChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY bundleNameChanged)
    // Why the file did not load, as an EngineError code (None when it loaded).
    Q_PROPERTY(int loadError READ loadError NOTIFY bundleNameChanged)

public:
    explicit ViewBundleModel(QObject* parent = nullptr);

    ConfigListModel* configListModel() const { return m_configListModel; }
    FirmwareListModel* firmwareListModel() const { return m_firmwareListModel; }
    bool loadFailed() const { return m_loadError != 0; }
    int loadError() const { return m_loadError; }

    // Opens the bundle.
    Q_INVOKABLE void setBundleName(const QUrl& url);
    // The file name of the opened bundle.
    Q_INVOKABLE QString bundleName() const { return m_bundleName; }
    // The local path that was opened.
    Q_INVOKABLE QString bundleUrl() const { return m_bundle.path(); }
    // The name of configuration index (bundle order); empty out of range.
    Q_INVOKABLE QString getConfigName(int index) const;
    // Writes configuration index as a new configuration image at the file
    // (a URL or a path); the saved path in native form, or empty on any
    // failure, which leaves an existing file as it was.
    Q_INVOKABLE QString saveKci(int index, const QString& fileUrl) const;

    // The EngineError code for a load of the file at path: a missing file,
    // one that cannot be read, and any other failure (damaged, another kind
    // of file, another key).
    static int loadErrorFor(const Kivo::Bundle::LoadResult& loaded, const QString& path);

    // The table dictionary of a new image of the set (meta, scalar, blob).
    static QVariantHash imageTables(const Kivo::ParameterSet& set);

signals:
    void bundleNameChanged();
    void configListModelChanged(ConfigListModel* model);
    void firmwareListModelChanged(FirmwareListModel* model);

private:
    ConfigListModel* m_configListModel;
    FirmwareListModel* m_firmwareListModel;
    Kivo::Bundle m_bundle;
    QString m_bundleName;
    int m_loadError = 0;
};

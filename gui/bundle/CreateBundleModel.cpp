#include "gui/bundle/CreateBundleModel.h"

#include <QFileInfo>
#include <QUrl>

CreateBundleModel::CreateBundleModel(QObject* parent)
    : QObject(parent)
    , m_firmware(new BundleFirmwareListModel(this))
    , m_configs(new BundleConfigListModel(this))
{
}

bool CreateBundleModel::set_bundleName(const QString& name)
{
    if (name == m_bundleName)
        return false;
    m_bundleName = name;
    emit bundleNameChanged(m_bundleName);
    return true;
}

QString CreateBundleModel::get_bundleName() const
{
    return QUrl(m_bundleName, QUrl::TolerantMode).toLocalFile();
}

QString CreateBundleModel::filename(const QString& path) const
{
    return QFileInfo(path).fileName();
}

QString CreateBundleModel::withBundleExtension(const QString& name)
{
    static const QString extension = QStringLiteral(".kcb");
    return name.endsWith(extension) ? name : name + extension;
}

#include "gui/bundle/ViewBundleModel.h"

#include "engine/core/EngineError.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/files/KivoKCI.h"
#include "KivoCommon/system/ImageParameterRows.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// A new image's format.
constexpr int kImageFormat = 2;

QVariantHash metaRow(int key, const QVariant& value)
{
    return {{QStringLiteral("key"), uint(key)}, {QStringLiteral("value"), value}};
}

} // namespace

ViewBundleModel::ViewBundleModel(QObject* parent)
    : QObject(parent)
    , m_configListModel(new ConfigListModel({}, this))
    , m_firmwareListModel(new FirmwareListModel({}, this))
{
}

int ViewBundleModel::loadErrorFor(const Kivo::Bundle::LoadResult& loaded, const QString& path)
{
    if (loaded.ok())
        return EngineError::None;
    const QFileInfo file(path);
    if (!file.exists())
        return EngineError::FileDoesNotExist;
    if (!file.isReadable())
        return EngineError::FileOpenFailed;
    return EngineError::FileIsIncompatible;
}

void ViewBundleModel::setBundleName(const QUrl& url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    Kivo::Bundle bundle;
    // The loader logs why a file did not load.
    m_loadError = loadErrorFor(bundle.loadFromFile(path), path);
    m_bundle = std::move(bundle);
    m_configListModel = new ConfigListModel(m_bundle.configs(), this);
    emit configListModelChanged(m_configListModel);
    m_firmwareListModel = new FirmwareListModel(m_bundle.firmwareSets(), this);
    emit firmwareListModelChanged(m_firmwareListModel);
    m_bundleName = url.fileName();
    emit bundleNameChanged();
}

QString ViewBundleModel::getConfigName(int index) const
{
    const std::vector<Kivo::Bundle::Configuration> configs = m_bundle.configs();
    if (index < 0 || index >= int(configs.size()))
        return QString();
    return configs[size_t(index)].name;
}

QVariantHash ViewBundleModel::imageTables(const Kivo::ParameterSet& set)
{
    const KivoCoreAPI* core = kivoCoreApi();
    const QString writer = core ? core->applicationIdentifier() : QString();
    // No diagnostics were read for an image made from a bundle: keys 4 to 6 stay out.
    const QVariantList meta{metaRow(1, kImageFormat),
                            metaRow(2, toPackedTimestamp(QDateTime::currentDateTimeUtc())),
                            metaRow(3, writer.toUtf8()), metaRow(7, 0u)};
    QVariantList scalars;
    QVariantList blobs;
    Kivo::addImageParameterRows(set, scalars, blobs);
    return {{QStringLiteral("meta"), meta}, {QStringLiteral("scalar"), scalars}, {QStringLiteral("blob"), blobs}};
}

QString ViewBundleModel::saveKci(int index, const QString& fileUrl) const
{
    const char* const function = "ViewBundleModel::saveKci";
    const QUrl url(fileUrl, QUrl::TolerantMode);
    const QString target = QDir::toNativeSeparators(url.isLocalFile() ? url.toLocalFile() : fileUrl);
    const std::vector<Kivo::Bundle::Configuration> configs = m_bundle.configs();
    if (index < 0 || index >= int(configs.size()) || !configs[size_t(index)].parameterSet)
        return QString();
    // A temporary image; the target is replaced only by its complete copy.
    KivoKCI image;
    if (!image.isValid()) {
        qCWarning(logKivoCommon()).noquote() << kivoTag(function, 352) << "could not open kci file";
        return QString();
    }
    // The image writer adds the content digest.
    if (!image.writeTables(imageTables(*configs[size_t(index)].parameterSet))) {
        qCWarning(logKivoCommon()).noquote() << kivoTag(function, 356) << "could not write kci file";
        return QString();
    }
    if (!image.saveAs(target)) {
        qCWarning(logKivoCommon()).noquote() << kivoTag(function, 361) << "could not save the kci file";
        return QString();
    }
    return target;
}

#include "gui/bundle/BundleConfigListModel.h"

BundleConfigListModel::BundleConfigListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int BundleConfigListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BundleConfigListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    const Row& row = m_rows[size_t(index.row())];
    switch (role) {
    case fileNameRole:
        return row.fileName;
    case fileUrlRole:
        return row.fileUrl;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> BundleConfigListModel::roleNames() const
{
    return {{fileNameRole, "fileName"}, {fileUrlRole, "fileUrl"}};
}

BundleConfigListModel::Row BundleConfigListModel::rowOf(const QString& fileUrl)
{
    const QUrl url(fileUrl, QUrl::TolerantMode);
    return {url.fileName(), url.toLocalFile()};
}

void BundleConfigListModel::emitRowChanged(int row)
{
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {fileNameRole, fileUrlRole});
}

void BundleConfigListModel::append(const QString& fileUrl)
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.push_back(rowOf(fileUrl));
    endInsertRows();
    // The dialog recounts on dataChanged.
    emitRowChanged(row);
}

void BundleConfigListModel::set(int row, const QString& fileUrl)
{
    if (row < 0 || row >= rowCount())
        return;
    m_rows[size_t(row)] = rowOf(fileUrl);
    emitRowChanged(row);
}

void BundleConfigListModel::remove(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

QVariantMap BundleConfigListModel::get(int row) const
{
    const bool inRange = row >= 0 && row < rowCount();
    return {{QStringLiteral("fileName"), inRange ? m_rows[size_t(row)].fileName : QString()},
            {QStringLiteral("fileUrl"), inRange ? m_rows[size_t(row)].fileUrl : QString()}};
}

QList<QUrl> BundleConfigListModel::getUrls() const
{
    QList<QUrl> urls;
    for (const Row& row : m_rows)
        urls << QUrl(row.fileUrl, QUrl::TolerantMode);
    return urls;
}

QString BundleConfigListModel::getFirstConfigName() const
{
    if (m_rows.empty())
        return QString();
    const QString& name = m_rows.front().fileName;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

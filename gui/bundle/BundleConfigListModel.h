#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QUrl>
#include <QVariantMap>

#include <vector>

// The configuration image files chosen for a new bundle, in slot order:
// each row the file's name and its local path (under the role "fileUrl",
// as the dialog has always called it). Only paths are collected; nothing
// checks the files, which the engine judges when it builds the bundle.
//
// Thread affinity: GUI thread.
class BundleConfigListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum ConfigRole
    {
        fileNameRole = 0,
        fileUrlRole = 256,
    };
    Q_ENUM(ConfigRole)

    explicit BundleConfigListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Appends a row at the end (with insert notifications, then dataChanged).
    Q_INVOKABLE void append(const QString& fileUrl);
    // Rows out of range are left alone.
    Q_INVOKABLE void set(int row, const QString& fileUrl);
    Q_INVOKABLE void remove(int row);
    // {"fileName", "fileUrl"}; empty texts for a row out of range.
    Q_INVOKABLE QVariantMap get(int row) const;
    Q_INVOKABLE QList<QUrl> getUrls() const;
    // The first row's file name without its last extension; the default
    // name of the bundle.
    Q_INVOKABLE QString getFirstConfigName() const;

private:
    struct Row
    {
        QString fileName;
        QString fileUrl;
    };
    static Row rowOf(const QString& fileUrl);
    void emitRowChanged(int row);

    std::vector<Row> m_rows;
};

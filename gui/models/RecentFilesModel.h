#pragma once

#include "gui/bridge/RecentFilesSink.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QString>
#include <QVector>

// One recent file; value type.
struct RecentFileEntry
{
    QString filename; // a local path ("file:" URLs are stored as their local path)
    QDateTime lastOpened;
    bool favourite = false;
};

// The files the user opened, in insertion order (the proxies sort), kept in
// the settings under "RecentFiles" as a JSON array of {filename, lastOpened
// (ISO 8601 with milliseconds), favourite}. Every change is saved at once;
// add() reloads the list afterwards. A list stored in Qt's old binary JSON
// form is read as well and written back as a JSON array by the next change.
//
// Thread affinity: GUI thread only (the bridge, the proxies and the QML).
class RecentFilesModel : public QAbstractListModel, public RecentFilesSink
{
    Q_OBJECT

public:
    enum Role {
        FilenameRole = 257,
        DisplayFilenameRole = 258,
        ExistsRole = 259,
        LastModifiedRole = 260,
        LastOpenedRole = 261,
        FavouriteRole = 262,
    };

    static constexpr const char* SettingsKey = "RecentFiles";

    explicit RecentFilesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool removeRows(int row, int count, const QModelIndex& parent) override;

    // Appends {name, now, not favourite}, saves and reloads.
    Q_INVOKABLE void add(const QString& fname) override;
    // The edit role is refused.
    Q_INVOKABLE bool setData(const QModelIndex& index, const QVariant& value) { return setData(index, value, Qt::EditRole); }
    Q_INVOKABLE bool removeRows(int row, int count) { return removeRows(row, count, QModelIndex()); }

    // RecentFilesSink (the bridge).
    void touch(const QString& fileName) override;
    void removeFile(const QString& fileName) override;

    // Reads the list again from the settings (a model reset).
    void reload();

    const QVector<RecentFileEntry>& entries() const { return m_entries; }

    // A "file:" URL becomes its local path; any other text stays as given.
    static QString normalisedFileName(const QString& name);

private:
    void load();
    void save() const;

    QVector<RecentFileEntry> m_entries;
    QVector<bool> m_exists;
};

/*
 * Keeps the recent files in memory and mirrors them to QSettings, rewriting the whole array on
 * each change. load() fills m_entries and m_exists without telling the views, so its callers wrap
 * it in a model reset. add() and touch() normalise the name they get, while removeFile() compares
 * it as given.
 */
#include "gui/models/RecentFilesModel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QUrl>

namespace {

// load() and save() share these stored field names. They differ in case from some QML role names,
// such as "lastopened", and renaming one would make lists already stored lose that field.
const QString FilenameKey = QStringLiteral("filename");
const QString LastOpenedKey = QStringLiteral("lastOpened");
const QString FavouriteKey = QStringLiteral("favourite");

// The list's earlier storage form: Qt's binary JSON document.
QJsonArray legacyBinaryArray(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QJsonArray();
    // The deprecation warning is silenced for this one call only. Bytes that do not parse give a
    // document that is no array, and so an empty list.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QJsonDocument document = QJsonDocument::fromBinaryData(bytes);
    QT_WARNING_POP
    return document.isArray() ? document.array() : QJsonArray();
}

} // namespace

RecentFilesModel::RecentFilesModel(QObject* parent)
    : QAbstractListModel(parent)
{
    beginResetModel();
    load();
    endResetModel();
}

QString RecentFilesModel::normalisedFileName(const QString& name)
{
    const QUrl url(name, QUrl::TolerantMode);
    return url.isLocalFile() ? url.toLocalFile() : name;
}

int RecentFilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant RecentFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();
    const RecentFileEntry& entry = m_entries[index.row()];
    switch (role) {
    case FilenameRole:
        return entry.filename;
    case DisplayFilenameRole:
        // For display only: on Windows "C:/a/b" reads "C:\a\b" here, a text that removeFile()
        // would not find. Pass it the FilenameRole text instead.
        return QDir::toNativeSeparators(entry.filename);
    case ExistsRole:
        return index.row() < m_exists.size() && m_exists[index.row()];
    case LastModifiedRole:
        // Asks the file system on each call, so a slow drive slows the view. A missing file gives
        // an invalid date.
        return entry.filename.isEmpty() ? QVariant() : QVariant(QFileInfo(entry.filename).lastModified());
    case LastOpenedRole:
        return entry.lastOpened;
    case FavouriteRole:
        return entry.favourite;
    default:
        return QVariant();
    }
}

Qt::ItemFlags RecentFilesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

QVariant RecentFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Recent File");
    return QVariant();
}

QHash<int, QByteArray> RecentFilesModel::roleNames() const
{
    return {{FilenameRole, "filename"},   {DisplayFilenameRole, "displayfilename"}, {ExistsRole, "exists"},
            {LastModifiedRole, "lastmodified"}, {LastOpenedRole, "lastopened"}, {FavouriteRole, "favourite"}};
}

bool RecentFilesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return false;
    RecentFileEntry& entry = m_entries[index.row()];
    switch (role) {
    case LastOpenedRole:
        entry.lastOpened = value.toDateTime();
        break;
    case FavouriteRole:
        // False here also means that the mark already had this value; nothing is saved or
        // signalled then.
        if (value.toBool() == entry.favourite)
            return false;
        entry.favourite = value.toBool();
        break;
    default:
        return false;
    }
    save();
    emit dataChanged(index, index, {role});
    return true;
}

bool RecentFilesModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // With 5 entries, row 3 and count 2 end at index 4 and pass; count 3 would end at 5 and is
    // refused, with nothing removed.
    if (parent.isValid() || row < 0 || count <= 0 || row + count - 1 >= m_entries.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_entries.remove(row, count);
    // m_exists can be shorter than m_entries, as it is in add() between the append and the reload,
    // so the removal is cut to what it holds.
    if (row < m_exists.size())
        m_exists.remove(row, std::min(count, m_exists.size() - row));
    endRemoveRows();
    save();
    return true;
}

void RecentFilesModel::add(const QString& fname)
{
    // No duplicate check: a listed file gets a second row.
    m_entries.append({normalisedFileName(fname), QDateTime::currentDateTime(), false});
    // Saving has to come first, because reload() reads the list back from the settings and would
    // otherwise drop the new entry. The append is not announced by itself; the reset in reload()
    // covers it.
    save();
    reload();
}

void RecentFilesModel::touch(const QString& fileName)
{
    const QString name = normalisedFileName(fileName);
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].filename == name) {
            m_entries[row].lastOpened = QDateTime::currentDateTime();
            const QModelIndex at = index(row);
            emit dataChanged(at, at, {LastOpenedRole});
            save();
            return;
        }
    }
    // The raw text is passed on because add() normalises it itself.
    add(fileName);
}

void RecentFilesModel::removeFile(const QString& fileName)
{
    // Exactly as stored: a URL form finds nothing.
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].filename == fileName) {
            // Only the first match goes, and removeRows() does the saving. The return matters, as
            // the vector has just changed under the loop.
            removeRows(row, 1);
            return;
        }
    }
}

void RecentFilesModel::reload()
{
    beginResetModel();
    load();
    endResetModel();
}

void RecentFilesModel::load()
{
    m_entries.clear();
    m_exists.clear();
    const QVariant stored = QSettings().value(QLatin1String(SettingsKey));
    QVariantList list = stored.toJsonArray().toVariantList();
    // The old form is tried only for a byte array, so a stored JSON array that is merely empty is
    // not parsed again.
    if (list.isEmpty() && stored.type() == QVariant::ByteArray)
        list = legacyBinaryArray(stored.toByteArray()).toVariantList();
    m_entries.reserve(list.size());
    for (const QVariant& element : list) {
        const QVariantMap map = element.toMap();
        // A missing field does not drop the entry: it reads as an empty name, an invalid date or
        // not favourite.
        m_entries.append({map.value(FilenameKey).toString(),
                          QDateTime::fromString(map.value(LastOpenedKey).toString(), Qt::ISODateWithMs),
                          map.value(FavouriteKey).toBool()});
    }
    // No view reads the flag; every row reads as not known to exist.
    m_exists.fill(false, m_entries.size());
}

void RecentFilesModel::save() const
{
    QJsonArray array;
    for (const RecentFileEntry& entry : m_entries) {
        // QVariant writes the date as ISO 8601 with milliseconds, the format load() parses; the
        // two must change together.
        array.append(QJsonObject{{FilenameKey, entry.filename},
                                 {LastOpenedKey, QVariant(entry.lastOpened).toString()},
                                 {FavouriteKey, entry.favourite}});
    }
    QSettings().setValue(QLatin1String(SettingsKey), array);
}

/*
 * Presents shared QObject records as list rows and serves their Qt properties as roles. The
 * constructor fills the role tables before it connects to the container, whose signals then end in
 * insertAt or in the removal of one row. insertAt ties a record's notify signals to a single slot,
 * and that slot works out the row and the roles from the sender and its signal index. m_items and
 * m_count change together between the begin and end calls of a row change, so a view that reacts
 * to the end call finds both up to date.
 */
#include "gui/models/QObjectModelBase.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/system/ContainerBase.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace {

constexpr int FirstRole = Qt::UserRole; // 256

} // namespace

const QVector<QByteArray>& QObjectModelBase::reservedRoleNames()
{
    static const QVector<QByteArray> names{"id", "index", "class", "model", "modelData"};
    return names;
}

QObjectModelBase::QObjectModelBase(const QMetaObject& recordType, ContainerBase* container)
    : QAbstractListModel(nullptr)
    , m_recordType(recordType)
    , m_container(container)
{
    ContainerBase::registerMetaTypes();
    // Queued delivery can only carry registered argument types; dataChanged passes its roles as a
    // QVector<int>.
    qRegisterMetaType<QVector<int>>("QVector<int>");
    const int slot = metaObject()->indexOfSlot("onItemPropertyChanged()");
    m_changedSlot = metaObject()->method(slot);
    // Must run before the container is connected: insertAt reads m_notifyRoles and m_changedSlot
    // to wire up each record.
    buildRoles();
    if (!m_container)
        return;
    connect(m_container, &ContainerBase::added, this, &QObjectModelBase::cont_added);
    connect(m_container, &ContainerBase::removed, this, &QObjectModelBase::cont_removed);
    connect(m_container, &ContainerBase::inserted, this, &QObjectModelBase::cont_inserted);
    connect(m_container, &QObject::destroyed, this, [this] {
        m_container = nullptr;
        clear();
    });
}

QObjectModelBase::~QObjectModelBase()
{
    // The records are shared and may outlive the model, so their connections are cut while m_items
    // still holds them.
    for (const std::shared_ptr<QObject>& record : m_items)
        detach(record.get());
}

void QObjectModelBase::buildRoles()
{
    for (int i = 0; i < m_recordType.propertyCount(); ++i) {
        const QMetaProperty property = m_recordType.property(i);
        const QByteArray name(property.name());
        if (reservedRoleNames().contains(name)) {
            qCWarning(logMain()).noquote() << kivoTag("QObjectModel::QObjectModel", 41) << "Can't have"
                                           << QStringLiteral("\"%1\"").arg(QString::fromLatin1(name))
                                           << "as a role name";
            continue;
        }
        // The number comes from the property index, not from a running count, so a skipped name
        // leaves a gap: with index 3 reserved, role 259 is unused and index 4 still gets 260.
        const int role = FirstRole + i;
        m_roleNames.insert(role, name);
        m_roleProperties.insert(role, property);
        // Several properties may share one notify signal, so each signal index keeps a list of
        // roles.
        if (property.hasNotifySignal())
            m_notifyRoles[property.notifySignalIndex()].append(role);
    }
}

void QObjectModelBase::insertInitial(const std::vector<std::shared_ptr<QObject>>& records)
{
    for (const std::shared_ptr<QObject>& record : records)
        insertAt(record, m_count.load());
}

int QObjectModelBase::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count.load();
}

QVariant QObjectModelBase::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_items.size()))
        return QVariant();
    const auto property = m_roleProperties.constFind(role);
    if (property == m_roleProperties.constEnd())
        return QVariant();
    return property->read(m_items[std::size_t(index.row())].get());
}

bool QObjectModelBase::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_items.size()))
        return false;
    const auto name = m_roleNames.constFind(role);
    if (name == m_roleNames.constEnd())
        return false;
    QObject* record = m_items[std::size_t(index.row())].get();
    if (record->thread() == QThread::currentThread())
        return record->setProperty(name->constData(), value);
    // Posted, not waited for: the record's thread may itself be waiting for
    // this one (the engine asking the user), and a wait would deadlock. The
    // record's own notify signal reports the new value.
    const std::weak_ptr<QObject> weak = m_items[std::size_t(index.row())];
    const QByteArray propertyName = *name;
    QMetaObject::invokeMethod(
        record,
        [weak, propertyName, value] {
            // The posted call holds no ownership; a record released in the meantime is simply not
            // written, and lock() keeps a living one alive during the write.
            if (const std::shared_ptr<QObject> target = weak.lock())
                target->setProperty(propertyName.constData(), value);
        },
        Qt::QueuedConnection);
    // Here true means posted, not written. Only the direct path above returns the result of
    // setProperty.
    return true;
}

Qt::ItemFlags QObjectModelBase::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractListModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
    return result;
}

int QObjectModelBase::roleForName(const QByteArray& name) const
{
    for (auto it = m_roleNames.constBegin(); it != m_roleNames.constEnd(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return -1;
}

void QObjectModelBase::clear()
{
    // An empty list would announce the range 0 to -1, which is not a valid row range.
    if (m_items.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, int(m_items.size()) - 1);
    for (const std::shared_ptr<QObject>& record : m_items)
        detach(record.get());
    m_items.clear();
    m_count = 0;
    endRemoveRows();
    emit countChanged();
}

void QObjectModelBase::onItemPropertyChanged()
{
    QObject* source = sender();
    // A direct call of this slot has no sender, and a queued notification can arrive after its
    // record has left the list; both end here or at the row lookup.
    if (!source || !source->metaObject()->inherits(&m_recordType))
        return;
    const int row = rowOf(source);
    if (row < 0)
        return;
    // The key is the signal's method index, as stored by buildRoles. If properties 1 and 2 share a
    // signal, one dataChanged carries roles 257 and 258.
    const auto roles = m_notifyRoles.constFind(senderSignalIndex());
    if (roles == m_notifyRoles.constEnd())
        return;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, roles.value());
}

void QObjectModelBase::cont_added(std::shared_ptr<QObject> item)
{
    insertAt(std::move(item), m_count.load());
}

void QObjectModelBase::cont_inserted(std::shared_ptr<QObject> item, size_t position)
{
    // The container reports the index the record took; a stale position
    // (rows removed meanwhile) appends.
    insertAt(std::move(item), int(std::min(position, m_items.size())));
}

void QObjectModelBase::cont_removed(std::shared_ptr<QObject> item)
{
    if (!item)
        return;
    // Looked up by identity, since rows may have shifted since the signal was sent. The item
    // parameter keeps the record alive until the row is gone.
    const int row = rowOf(item.get());
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    detach(item.get());
    m_items.erase(m_items.begin() + row);
    --m_count;
    endRemoveRows();
    emit countChanged();
}

void QObjectModelBase::insertAt(std::shared_ptr<QObject> item, int position)
{
    // The cached properties and signal indexes hold only for m_recordType and types derived from
    // it, so other objects get no row.
    if (!item || !item->metaObject()->inherits(&m_recordType))
        return;
    beginInsertRows(QModelIndex(), position, position);
    const QMetaObject* type = item->metaObject();
    // Method indexes include inherited ones, so an index taken from m_recordType names the same
    // signal in a derived type. UniqueConnection stops a record that is inserted again from
    // notifying twice.
    for (auto it = m_notifyRoles.constBegin(); it != m_notifyRoles.constEnd(); ++it)
        connect(item.get(), type->method(it.key()), this, m_changedSlot, Qt::UniqueConnection);
    m_items.insert(m_items.begin() + position, std::move(item));
    ++m_count;
    endInsertRows();
    emit countChanged();
}

void QObjectModelBase::detach(QObject* record)
{
    // Cuts all connections between the two objects, in both directions, not just the notify
    // signals.
    disconnect(record, nullptr, this, nullptr);
    disconnect(this, nullptr, record, nullptr);
}

int QObjectModelBase::rowOf(const QObject* record) const
{
    for (std::size_t row = 0; row < m_items.size(); ++row) {
        if (m_items[row].get() == record)
            return int(row);
    }
    return -1;
}

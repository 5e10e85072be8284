#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QVector>

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

class ContainerBase;

// A flat list model over a container of QObject records (Container<T>): one
// row per record, one role per Qt property of the record type (role 256 +
// the property's index, inherited properties counted from 0), rows that
// follow the container's signals and cells that follow the records' notify
// signals. The type-independent work lives here; QObjectModel<T> binds it to
// one record type.
//
// The property of each role is looked up once, when the roles are built, so
// data() reads through the cached QMetaProperty instead of a name lookup.
//
// Thread affinity: lives on the GUI thread. The container and its records
// usually live on the engine thread: their signals arrive queued. data()
// calls the records' getters directly; setData writes on the record's own
// thread (at once when that is the calling thread, otherwise posted without
// waiting, so neither thread can block the other).
class QObjectModelBase : public QAbstractListModel
{
    Q_OBJECT

public:
    ~QObjectModelBase() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override { return m_roleNames; }

    // The names that QML's delegates already use; a property of that name gets no role.
    static const QVector<QByteArray>& reservedRoleNames();

signals:
    void countChanged();

public slots:
    int size() const { return m_count.load(); }
    int count() const { return m_count.load(); }
    bool isEmpty() const { return m_count.load() == 0; }
    // -1 when no role has that name.
    int roleForName(const QByteArray& name) const;
    void clear();
    void onItemPropertyChanged();
    void cont_added(std::shared_ptr<QObject> item);
    void cont_removed(std::shared_ptr<QObject> item);
    void cont_inserted(std::shared_ptr<QObject> item, size_t position);

protected:
    // Builds the roles of the record type and, with a container, follows it.
    QObjectModelBase(const QMetaObject& recordType, ContainerBase* container);
    // The records already in the container, appended in its order (the
    // caller holds the container's mutex).
    void insertInitial(const std::vector<std::shared_ptr<QObject>>& records);
    const std::shared_ptr<QObject>& recordAt(int row) const { return m_items[std::size_t(row)]; }
    ContainerBase* container() const { return m_container; }

private:
    void buildRoles();
    void insertAt(std::shared_ptr<QObject> item, int position);
    void detach(QObject* record);
    int rowOf(const QObject* record) const;

    std::atomic<int> m_count{0};
    const QMetaObject& m_recordType;
    QMetaMethod m_changedSlot;
    QHash<int, QByteArray> m_roleNames;
    QHash<int, QMetaProperty> m_roleProperties;
    QHash<int, QVector<int>> m_notifyRoles; // signal index -> roles it notifies
    std::vector<std::shared_ptr<QObject>> m_items;
    ContainerBase* m_container;
};

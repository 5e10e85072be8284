#pragma once

#include "gui/models/QObjectModelBase.h"

#include "KivoCommon/system/Container.h"

#include <memory>
#include <mutex>
#include <vector>

// The list model of one record type T (a QObject with a static meta-object)
// over a Container<T>; see QObjectModelBase. A null container gives an empty
// model that follows nothing. The model has no QObject parent: its owner
// holds it together with a shared pointer to the container, so the
// container outlives the model.
//
// Thread affinity: as QObjectModelBase (GUI thread).
template <typename T>
class QObjectModel : public QObjectModelBase
{
public:
    explicit QObjectModel(Container<T>* container = nullptr)
        : QObjectModelBase(T::staticMetaObject, container)
    {
        if (!container)
            return;
        // Under the mutex, so no change slips between the copy and the
        // connections made above.
        std::lock_guard<std::mutex> lock(container->mutex);
        std::vector<std::shared_ptr<QObject>> records;
        records.reserve(container->items.size());
        for (const std::shared_ptr<T>& item : container->items)
            records.push_back(item);
        insertInitial(records);
    }

    // The record of a row; null outside the rows.
    std::shared_ptr<T> item(int row) const
    {
        if (row < 0 || row >= count())
            return nullptr;
        return std::static_pointer_cast<T>(recordAt(row));
    }
};

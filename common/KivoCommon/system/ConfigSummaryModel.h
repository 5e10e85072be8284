#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Kivo {

class System;

// The home page's summary of a configuration: the user functions per
// purpose, the motion, position, angle-source and trigger-angle channels,
// and whether gyro and lighting are supported. Counted rows come first.
//
// Rebuilt on the model's (GUI) thread whenever the system's parameter set
// changes; it reads the set under the set's lock. The system is held
// weakly, so a rebuild queued before the system went away finds nothing and
// keeps the rows empty.
//
// Thread affinity: the thread it is created on; rowCount may be read from any.
class ConfigSummaryModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1, // 257
        NamesRole,
        CountRole,
    };

    struct SummaryRow
    {
        QString name;
        QString names;
        uint64_t count = 0;
    };

    explicit ConfigSummaryModel(const std::shared_ptr<System>& system, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void build();

private:
    std::vector<SummaryRow> summaryOf(const System& system) const;

    std::weak_ptr<System> m_system;
    QHash<int, QByteArray> m_roleNames;
    mutable std::mutex m_mutex;
    std::vector<SummaryRow> m_rows;
    std::atomic<int32_t> m_rowCount{0};
};

} // namespace Kivo

#pragma once

#include "KivoCommon/bundle/Bundle.h"

#include <QAbstractListModel>

#include <vector>

// The configurations of an opened bundle, by slot: slot number, the
// configuration's system name and its program name. Fixed after
// construction; a new bundle gets a new model.
//
// Thread affinity: GUI thread.
class ConfigListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        slotIndexRole = 257,
        systemNameRole = 258,
        programNameRole = 259,
    };

    explicit ConfigListModel(const std::vector<Kivo::Bundle::Configuration>& configurations = {},
                             QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row
    {
        int slotIndex = 0;
        QString systemName;
        QString programName;
    };
    std::vector<Row> m_rows;
};

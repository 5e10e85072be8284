#pragma once

#include <QAbstractListModel>
#include <QHash>

class JoystickShaping;

// The four directions of a joystick shaping as list rows (forward,
// backward, left, right), read from the shaping's quadrants; the shaping
// announces its changes through dataChanged.
//
// Thread affinity: GUI thread, with its JoystickShaping, which owns it.
class JoystickShapingParameterListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit JoystickShapingParameterListModel(const JoystickShaping* shaping);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The whole table changed in these roles (empty: all).
    void announceRowsChanged(const QVector<int>& roles);

private:
    const JoystickShaping* m_shaping;
};

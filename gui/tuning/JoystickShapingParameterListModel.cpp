/*
 * Presents the quadrants of a joystick shaping to a view as a fixed number of rows, one role per
 * field. Nothing is cached: data() looks the quadrant up on each call, so a view learns of a new
 * value only when announceRowsChanged() emits dataChanged.
 */
#include "gui/tuning/JoystickShapingParameterListModel.h"

#include "gui/tuning/JoystickShaping.h"

#include <cmath>

JoystickShapingParameterListModel::JoystickShapingParameterListModel(const JoystickShaping* shaping)
    : m_shaping(shaping)
{
}

int JoystickShapingParameterListModel::rowCount(const QModelIndex&) const
{
    return JoystickShaping::Count;
}

QVariant JoystickShapingParameterListModel::data(const QModelIndex& index, int role) const
{
    // This range check is what lets the switch below take default to mean MinValueRole. A role
    // added after MinValueRole needs the upper bound moved too, or it reads as an invalid
    // QVariant.
    if (!index.isValid() || role < JoystickShaping::NameRole || role > JoystickShaping::MinValueRole)
        return {};
    const JoystickShaping::ShapingQuadrant* quadrant = m_shaping->quadrantOfRow(index.row());
    if (!quadrant)
        return {};
    // What the buttons compare is the value as shown: a whole percent.
    const double shown = std::round(quadrant->value);
    switch (role) {
    case JoystickShaping::NameRole:
        return quadrant->name;
    case JoystickShaping::ValueRole:
        return quadrant->value;
    case JoystickShaping::PidRole:
        return int(quadrant->pid);
    case JoystickShaping::InitialValueRole:
        return quadrant->initialValue;
    case JoystickShaping::ActiveDeflectionRole:
        return quadrant->activeDeflection;
    case JoystickShaping::IncreaseEnabledRole:
        // Were the maximum 100, a value of 99.6 would show as 100 and end the increase, though the
        // raw value is still below the limit.
        return shown < JoystickShaping::MaximumValue;
    case JoystickShaping::DecreaseEnabledRole:
        return shown > quadrant->minValue;
    default: // MinValueRole
        return quadrant->minValue;
    }
}

QHash<int, QByteArray> JoystickShapingParameterListModel::roleNames() const
{
    static const QHash<int, QByteArray> names{
        {JoystickShaping::NameRole, "name"},
        {JoystickShaping::ValueRole, "value"},
        {JoystickShaping::PidRole, "pid"},
        {JoystickShaping::InitialValueRole, "initialValue"},
        {JoystickShaping::ActiveDeflectionRole, "activeDeflection"},
        {JoystickShaping::IncreaseEnabledRole, "increaseEnabled"},
        {JoystickShaping::DecreaseEnabledRole, "decreaseEnabled"},
        {JoystickShaping::MinValueRole, "minValue"},
    };
    return names;
}

void JoystickShapingParameterListModel::announceRowsChanged(const QVector<int>& roles)
{
    emit dataChanged(index(0), index(JoystickShaping::Count - 1), roles);
}

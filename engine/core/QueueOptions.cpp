/*
 * Turns queue options into short text for the log, built from one naming helper per field.
 */
#include "engine/core/QueueOptions.h"

#include <QStringList>

namespace {

// A priority without a name shows as its number: 5 gives "QueuePriority(5)".
QString priorityName(int priority)
{
    return priority == QueuePriority::REFRESH ? QStringLiteral("QueuePriority::REFRESH")
           : priority == QueuePriority::DEFAULT ? QStringLiteral("QueuePriority::DEFAULT")
                                                : QStringLiteral("QueuePriority(%1)").arg(priority);
}

QString notifyName(int notify)
{
    switch (notify) {
    case QueueNotify::MUTE:
        return QStringLiteral("QueueNotify::MUTE");
    case QueueNotify::DEFAULT:
        return QStringLiteral("QueueNotify::DEFAULT");
    case QueueNotify::NOTIFY:
        return QStringLiteral("QueueNotify::NOTIFY");
    case QueueNotify::NOBUSY:
        return QStringLiteral("QueueNotify::NOBUSY");
    default:
        return QStringLiteral("QueueNotify(%1)").arg(notify);
    }
}

// Compares the whole value, not single bits, so 3 gives "QueueFlags(3)".
QString flagsName(int flags)
{
    return flags == QueueFlags::UNIQUE ? QStringLiteral("QueueFlags::UNIQUE")
           : flags == QueueFlags::NONE ? QStringLiteral("QueueFlags::NONE")
                                       : QStringLiteral("QueueFlags(%1)").arg(flags);
}

} // namespace

// Must test the same fields as text, which is empty exactly when this is true.
bool QueueOptions::isDefault() const
{
    return priority == QueuePriority::DEFAULT && notify == QueueNotify::DEFAULT && flags == QueueFlags::NONE;
}

QString QueueOptions::text() const
{
    QStringList changed;
    if (priority != QueuePriority::DEFAULT)
        changed << priorityName(priority);
    if (notify != QueueNotify::DEFAULT)
        changed << notifyName(notify);
    if (flags != QueueFlags::NONE)
        changed << flagsName(flags);
    // No change gives an empty string and one change its bare name. From two on, all three fields
    // are written, defaults included, so each value keeps its position.
    if (changed.size() <= 1)
        return changed.join(QString());
    return QStringLiteral("QueueOptions(%1, %2, %3)").arg(priorityName(priority), notifyName(notify), flagsName(flags));
}

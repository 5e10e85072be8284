/*
 * Lets an error row pass on its code alone and leaves other rows to the text filter, reading both
 * facts through roles that resolveRoles looks up by name.
 */
#include "gui/diagnostics/EventLogFilterProxyModel.h"

EventLogFilterProxyModel::EventLogFilterProxyModel(QObject* parent)
    : RoleFilterProxyModel(parent)
{
}

bool EventLogFilterProxyModel::codeMatches(int code, const QString& filterText)
{
    if (filterText == QLatin1String(":"))
        return true;
    QString text = filterText;
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char(';'));
    text.remove(QLatin1Char(':'));
    const QString digits = QString::number(code);
    for (const QLatin1String prefix : {QLatin1String("FC"), QLatin1String("C")}) {
        // With code 1234, "fc 12;" is cut to "fc12" and matches, since 1234 starts with 12; "C34"
        // does not match, but plain "34" does.
        if (text.startsWith(prefix, Qt::CaseInsensitive))
            return digits.startsWith(text.mid(prefix.size()));
    }
    // Text that is empty by now is contained in any number, so an empty box accepts every error.
    return digits.contains(text);
}

int EventLogFilterProxyModel::filterIndex(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.data(m_isErrorRole).toBool())
        return ByFilterText;
    return codeMatches(sourceIndex.data(m_codeRole).toInt(), filterString()) ? Accept : ByFilterText;
}

void EventLogFilterProxyModel::resolveRoles(QAbstractItemModel* source)
{
    const QHash<int, QByteArray> names = source->roleNames();
    m_codeRole = names.key(QByteArrayLiteral("code"), -1);
    m_isErrorRole = names.key(QByteArrayLiteral("isError"), -1);
}

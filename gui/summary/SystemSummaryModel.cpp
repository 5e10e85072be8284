#include "gui/summary/SystemSummaryModel.h"

#include "gui/summary/SystemSummaryListModel.h"

SystemSummaryModel::SystemSummaryModel(QObject* parent)
    : QmlTypeBase(parent)
    , m_list(new SystemSummaryListModel(this))
{
}

QAbstractListModel* SystemSummaryModel::systemSummaryListModel() const
{
    return m_list;
}

void SystemSummaryModel::onSystemChanged()
{
    m_list->follow(system());
}

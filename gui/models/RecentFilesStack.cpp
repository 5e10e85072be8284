/*
 * Stacks the recent files model, a sort proxy and the filter box's proxy, each reading from the
 * one before.
 */
#include "gui/models/RecentFilesStack.h"

#include "gui/models/RecentFilesModel.h"
#include "gui/models/StandardFileSortFilterProxyModel.h"

RecentFilesStack::RecentFilesStack()
    : m_model(std::make_shared<RecentFilesModel>())
    , m_filesModel(std::make_unique<StandardFileSortFilterProxyModel>())
{
    m_sortProxy.setDynamicSortFilter(false);
    // The proxy does not own its source; m_model is declared before it and is therefore released
    // after it.
    m_sortProxy.setSourceModel(m_model.get());
    m_sortProxy.setSortRole(RecentFilesModel::LastOpenedRole);
    m_sortProxy.setFilterRole(RecentFilesModel::FavouriteRole);
    m_sortProxy.sort(0, Qt::DescendingOrder);
    m_filesModel->setSourceModelAndRoles(&m_sortProxy, {RecentFilesModel::DisplayFilenameRole});
}

// The pane's proxy goes first: it watches the sort proxy.
RecentFilesStack::~RecentFilesStack()
{
    m_filesModel.reset();
}

#pragma once

#include <QSortFilterProxyModel>

#include <memory>

class RecentFilesModel;
class StandardFileSortFilterProxyModel;

// The recent files as the program stacks them: the model (shared with the
// bridge, which records opened files in it), the sort proxy that the
// bridge's favourites filter drives (sorted on the open time, newest first,
// filtered on the favourite mark, neither re-run by itself), and on top the
// files pane's proxy with the filter box ("filesModel" in QML).
//
// Thread affinity: GUI thread only.
class RecentFilesStack
{
public:
    RecentFilesStack();
    ~RecentFilesStack();
    RecentFilesStack(const RecentFilesStack&) = delete;
    RecentFilesStack& operator=(const RecentFilesStack&) = delete;

    const std::shared_ptr<RecentFilesModel>& model() const { return m_model; }
    QSortFilterProxyModel* sortProxy() { return &m_sortProxy; }
    StandardFileSortFilterProxyModel* filesModel() const { return m_filesModel.get(); }

private:
    std::shared_ptr<RecentFilesModel> m_model;
    QSortFilterProxyModel m_sortProxy;
    std::unique_ptr<StandardFileSortFilterProxyModel> m_filesModel;
};

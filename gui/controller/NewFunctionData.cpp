/*
 * Holds two ready-made item models and a profile name for QML to read. The constructor reparents
 * each non-null model to this object, so they are deleted with it and the caller must not delete
 * them afterwards.
 */
#include "gui/controller/NewFunctionData.h"

#include <QStandardItemModel>

NewFunctionData::NewFunctionData(QStandardItemModel* userInputModel, QStandardItemModel* templateModel,
                                 QString profileName)
    : m_userInputModel(userInputModel)
    , m_templateModel(templateModel)
    , m_profileName(std::move(profileName))
{
    if (m_userInputModel)
        m_userInputModel->setParent(this);
    if (m_templateModel)
        m_templateModel->setParent(this);
}

NewFunctionData::~NewFunctionData() = default;

QObject* NewFunctionData::userInputModel() const
{
    return m_userInputModel;
}

QObject* NewFunctionData::templateModel() const
{
    return m_templateModel;
}

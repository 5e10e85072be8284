#pragma once

#include <QObject>
#include <QString>

class QStandardItemModel;

// What the add-function dialog offers: the choices of the new function's
// user input (display text the label, Qt::UserRole the value), the template
// functions it can be copied from (display text the name, Qt::UserRole the
// tree uid; null when there are none) and the name of the profile that will
// receive it (empty without flexible navigation). Fixed at construction:
// the change signals exist for QML's bindings and are never emitted.
//
// Takes the two models over as its children. Made without a parent; the
// QML engine owns the instance it is given.
// Thread affinity: GUI thread.
class NewFunctionData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* userInputModel READ userInputModel NOTIFY userInputModelChanged)
    Q_PROPERTY(QObject* templateModel READ templateModel NOTIFY templateModelChanged)
    Q_PROPERTY(QString profileName READ profileName NOTIFY profileNameChanged)

public:
    NewFunctionData(QStandardItemModel* userInputModel, QStandardItemModel* templateModel, QString profileName);
    ~NewFunctionData() override;

    QObject* userInputModel() const;
    QObject* templateModel() const;
    QString profileName() const { return m_profileName; }

signals:
    void userInputModelChanged();
    void templateModelChanged();
    void profileNameChanged();

private:
    QStandardItemModel* m_userInputModel;
    QStandardItemModel* m_templateModel;
    QString m_profileName;
};

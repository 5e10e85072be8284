#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>

class FakeKivoEngine;

// What the QML tests reach of C++ ("probe"): item models to hand to the
// controls, and the names of the tasks the bridge enqueued.
//
// Thread affinity: GUI thread.
class QmlTestProbe : public QObject
{
    Q_OBJECT

public:
    explicit QmlTestProbe(FakeKivoEngine* engine, QObject* parent = nullptr);

    // A one-column model; each row a map of "text", "value" (Qt::UserRole),
    // "icon" (decoration), "section" (EnumSectionRole, role name "section")
    // and "visible" (EnumVisibilityRole, role name "visible").
    Q_INVOKABLE QObject* itemModel(const QVariantList& rows);
    // The enqueued tasks' names, taken out.
    Q_INVOKABLE QStringList takeTaskNames();
    // The first argument of each enqueued task, taken out with the names.
    Q_INVOKABLE QVariantList lastTaskArguments() const { return m_lastArguments; }
    // The current holder of the process-wide UI lock.
    Q_INVOKABLE QString uiLockOwner() const;

private:
    FakeKivoEngine* m_engine;
    QVariantList m_lastArguments;
};

// The access levels the views read ("globalState" in the QML tests).
class FakeGlobalState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int accessLevel MEMBER accessLevel NOTIFY accessLevelChanged)
    Q_PROPERTY(int highestAccessLevel MEMBER highestAccessLevel NOTIFY accessLevelChanged)
    Q_PROPERTY(QUrl rememberedDialogDirectory MEMBER rememberedDialogDirectory NOTIFY accessLevelChanged)

public:
    using QObject::QObject;
    int accessLevel = 16;
    int highestAccessLevel = 16;
    QUrl rememberedDialogDirectory;

signals:
    void accessLevelChanged();
};

#pragma once

#include "gui/models/QmlTypeBase.h"

#include <QMetaObject>
#include <QString>

// The document window's title: the document's display name (the file name
// of a file, the chair's name for a connection) with its full path (empty
// for a connection) as tool tip, kept current when the document is renamed.
// Without a System the last name and path stay.
//
// Thread affinity: GUI thread. The System lives on the engine thread; its
// nameChanged arrives queued.
class MenuTabsData : public QmlTypeBase
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString fullPath READ fullPath NOTIFY fullPathChanged)

public:
    explicit MenuTabsData(QObject* parent = nullptr);

    QString name() const { return m_name; }
    QString fullPath() const { return m_fullPath; }

signals:
    void nameChanged(QString name);
    void fullPathChanged(QString fullPath);

protected:
    void onSystemChanged() override;

private:
    void takeNames(const Kivo::System& system);

    QString m_name;
    QString m_fullPath;
    QMetaObject::Connection m_nameConnection;
};

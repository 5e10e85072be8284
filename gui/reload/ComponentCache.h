#pragma once

#include <QObject>

// What the QML's reload action asks before it drops and reloads its
// components ("componentcache" in QML). This program loads its QML from the
// compiled-in resources, never from the source folder, so there is nothing
// to reload: the flag is false for the object's whole life and clear()
// has nothing to drop.
//
// Thread affinity: GUI thread.
class ComponentCache : public QObject
{
    Q_OBJECT

public:
    explicit ComponentCache(QObject* parent = nullptr);

    Q_INVOKABLE void clear();
    Q_INVOKABLE bool componentsSourcedFromDisk() const { return m_loadedFromDisk; }

private:
    const bool m_loadedFromDisk = false;
};

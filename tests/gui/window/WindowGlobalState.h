#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// What the main window and its views read of the global state
// ("globalState"), set by the window tests. GUI thread.
class WindowGlobalState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
    Q_PROPERTY(int accessLevel READ accessLevel NOTIFY accessLevelChanged)
    Q_PROPERTY(int highestAccessLevel READ highestAccessLevel NOTIFY accessLevelChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(bool foundRadio READ foundRadio NOTIFY foundRadioChanged)
    Q_PROPERTY(bool hasKSKUpgrade READ hasKSKUpgrade CONSTANT)
    Q_PROPERTY(QString nameAndVersion READ nameAndVersion CONSTANT)
    Q_PROPERTY(QUrl rememberedDialogDirectory READ rememberedDialogDirectory WRITE setRememberedDialogDirectory NOTIFY
                   rememberedDialogDirectoryChanged)

public:
    int state() const { return m_state; }
    int accessLevel() const { return m_accessLevel; }
    int highestAccessLevel() const { return m_highestAccessLevel; }
    bool connected() const { return m_connected; }
    bool foundRadio() const { return m_foundRadio; }
    bool hasKSKUpgrade() const { return false; }
    QString nameAndVersion() const { return QStringLiteral("Kivo Studio 3.0"); }
    QUrl rememberedDialogDirectory() const { return m_directory; }
    Q_INVOKABLE bool isEngSample() const { return false; }
    Q_INVOKABLE bool isDebug() const { return false; }

    void setState(int state)
    {
        m_state = state;
        emit stateChanged();
    }
    // The view level and the highest level the user may take.
    void setLevels(int accessLevel, int highest)
    {
        m_accessLevel = accessLevel;
        m_highestAccessLevel = highest;
        emit accessLevelChanged();
    }
    void setConnected(bool connected)
    {
        m_connected = connected;
        emit connectedChanged(connected);
    }
    void setFoundRadio(bool found)
    {
        m_foundRadio = found;
        emit foundRadioChanged(found);
    }
    void setRememberedDialogDirectory(const QUrl& directory)
    {
        m_directory = directory;
        emit rememberedDialogDirectoryChanged();
    }

signals:
    void stateChanged();
    void accessLevelChanged();
    void connectedChanged(bool connected);
    void foundRadioChanged(bool foundRadio);
    void rememberedDialogDirectoryChanged();

private:
    int m_state = 0;
    int m_accessLevel = 16;
    int m_highestAccessLevel = 16;
    bool m_connected = false;
    bool m_foundRadio = false;
    QUrl m_directory;
};
